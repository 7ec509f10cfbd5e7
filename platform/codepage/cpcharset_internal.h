// Inside the code-page library: the character sets it knows, the QMBCS groups, the byte
// maps of the code pages behind them, and the coding of one character to and from Unicode.
#pragma once

#include "platform/codepage/cplibrary.h"

#include <cstddef>
#include <cstdint>

enum class CPLKind : uint8_t { Single, Double, Unit16, Utf8, Qmbcs };

struct CPLCharset {
    uint16_t id;
    uint32_t codePage;
    const char* name;
    const char* converter;  // ICU converter name, null where the library codes it itself
    uint8_t group;  // the QMBCS group its records get
    CPLKind kind;
};

// The character set of an id or of a code page number, null when unknown.
const CPLCharset* CPLCharsetById(uint16_t id);
const CPLCharset* CPLCharsetByCodePage(uint32_t codePage);
// All character sets, in the order of the installed list.
const CPLCharset* CPLCharsets(size_t* count);

// The character set behind a QMBCS group (1 to 31), null when the group has none.
const CPLCharset* CPLGroupCharset(uint8_t group);
// The QMBCS groups in the order the encoder tries them.
const uint8_t* CPLGroupOrder(size_t* count);
// The QMBCS lead-byte test of a group (0x10 to 0x17).
bool CPLQmbcsIsLead(uint8_t group, uint8_t byte);

// The map between the codes of a single- or double-byte code page and Unicode.
// Codes are the byte, or lead << 8 | trail. Bytes below 128 are ASCII in every code page.
class CPLByteMap {
public:
    virtual ~CPLByteMap() = default;
    virtual bool IsLead(uint8_t byte) const = 0;
    // The character of a code, or kCPLNoChar.
    virtual char32_t Decode(uint32_t code) const = 0;
    // The code of a character, or kCPLNoCode.
    virtual uint32_t Encode(char32_t c) const = 0;
};
constexpr char32_t kCPLNoChar = 0xFFFFFFFF;
constexpr uint32_t kCPLNoCode = 0xFFFFFFFF;

// The map of a single- or double-byte character set, built on first use; null when the
// converter is missing.
const CPLByteMap* CPLMapOf(const CPLCharset* charset);
void CPLFreeMaps();
void CPLFreeCollators();

// Decodes the character at p (avail bytes, at least 1) of a record's character set.
// Returns the bytes it takes; *c becomes the character, or kCPLNoChar when the bytes are
// invalid or have no mapping.
size_t CPLDecodeChar(const uint8_t* p, size_t avail, const CPLRecord& record, const CPLCharset& charset,
                     char32_t* c);
// Encodes one character into out (room for 4 bytes). Returns the bytes written, 0 when
// the character set has no form for it.
size_t CPLEncodeChar(char32_t c, const CPLRecord& record, const CPLCharset& charset, uint8_t* out);
// The bytes of the terminator of a character set (2 for 16-bit units).
size_t CPLTerminatorSize(const CPLCharset& charset);
// The substitution character of a character set.
char32_t CPLSubstitute(const CPLCharset& charset);

// Scratch memory through the allocator set by CPLSetAllocator.
void* CPLScratchAlloc(size_t bytes);
void CPLScratchFree(void* block);

// Decodes a whole text into scratch memory. Returns kCPLOk, kCPLNoMemory or
// kCPLUnknownSet; *out is null-terminated and must go to CPLScratchFree.
uint16_t CPLDecodeText(const char* text, int32_t length, const CPLRecord& record, char32_t** out,
                       size_t* count, bool* substituted);

// The tables that the build generates from the table files.
struct CPLBuiltinTableInfo {
    const char* label;
    uint8_t type;  // table type 1 to 18
    const uint16_t* sets;  // the table sets that hold it
    size_t setCount;
    const uint8_t* data;
};
extern const CPLBuiltinTableInfo kCPLBuiltinTables[];
extern const size_t kCPLBuiltinTableCount;
