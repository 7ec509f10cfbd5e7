// The code-page library: table sets loaded into code-page records, the current code page,
// conversion and collation of texts between code pages, and the list of installed code
// pages. Conversion and collation run through Unicode (ICU); the system's own multibyte
// set (QMBCS, id 256) is coded here from the code pages of its groups.
// UTF-8 (id 0xF100) and UTF-16 (id 160) serve conversion at the system's boundary; the
// kernel's characters stay within 3 bytes. Call from the user-interface thread; the
// library keeps lazily built maps.
#pragma once

#include <cstddef>
#include <cstdint>

// A code-page record. The kernel owns the records; the library fills them.
struct CPLRecord {
    uint16_t id = 0;  // character-set id (CPLCharsetId)
    uint8_t group = 0;  // QMBCS group of the bytes 128 to 255; 0: the system's lead-byte test
    uintptr_t handle = 0;  // the library's handle of the loaded table set (0: none)
    const void* resource = nullptr;  // the framework's code-page resource, set by the kernel
    const uint8_t* tables[18] = {};  // by slot; CPLTableSlot gives the slot of a table type
};

// Character-set ids with a meaning of their own.
constexpr uint16_t kCPLQmbcs = 256;
constexpr uint16_t kCPLPseudoByte = 0xFFFC;
constexpr uint16_t kCPLPseudoUnit = 0xFFFD;

// Statuses of the library (0 = done).
constexpr uint16_t kCPLOk = 0;
constexpr uint16_t kCPLCut = 40960;  // the target was too small; cut at a character
constexpr uint16_t kCPLUnknownSet = 40966;  // no such code page or table set
constexpr uint16_t kCPLBadArgument = 43949;
constexpr uint16_t kCPLNoMemory = 43950;  // the scratch allocator failed; nothing was written
// Secondary status of a conversion: characters without a mapping were replaced.
constexpr uint16_t kCPLSubstituted = 1;

// Conversion options (the kernel adds its own bits; the others are ignored).
constexpr uint32_t kCPLTerminate = 0x0002;  // write a terminator and count it in the size
constexpr uint32_t kCPLCountOnly = 0x4000;  // give the size the output needs, write nothing

// Collation options.
constexpr uint32_t kCPLIgnoreCase = 0x01;
constexpr uint32_t kCPLIgnoreAccents = 0x02;
constexpr uint32_t kCPLIgnoreWidth = 0x04;  // full- and half-width forms are equal
constexpr uint32_t kCPLIgnorePunct = 0x08;  // spaces and punctuation are skipped
constexpr uint32_t kCPLIgnoreKana = 0x20;  // hiragana and katakana are equal

// The slot of a table type 1 to 18 in CPLRecord::tables, or -1.
int CPLTableSlot(unsigned type);

// The scratch allocator that conversion and collation use (malloc and free until set).
struct CPLAllocator {
    void* (*alloc)(size_t bytes, void* context) = nullptr;  // null when out of memory
    void (*free)(void* block, void* context) = nullptr;
    void* context;
};
void CPLSetAllocator(const CPLAllocator* allocator);  // null restores the default

// The character-set id of a code page number (932 -> 18), 0 for an unknown one.
uint16_t CPLCharsetId(uint32_t codePage);
// The code page number of a character-set id, 0 for an unknown one.
uint32_t CPLCodePageOf(uint16_t id);

// The code page that the system reports (from the locale: 932 for Japanese, 1252 otherwise).
uint32_t CPLSystemCodePage();
// Test API: the code page the system reports from now on (0: from the locale again).
void CPLSetSystemCodePage(uint32_t codePage);
// The current code page, as told by CPLSetCurrentCodePage (the system's until then).
uint32_t CPLCurrentCodePage();
// Tells the library the current code page; kCPLUnknownSet for one it does not have.
uint16_t CPLSetCurrentCodePage(uint32_t codePage);
// Whether the byte begins a double-byte character in the current code page.
bool CPLIsLeadByte(uint8_t byte);
// Whether the byte begins a double-byte character in the code page of an id.
bool CPLIsLeadByteOf(uint16_t id, uint8_t byte);

// Fills the record with the table set: 256 QMBCS, 82 plain bytes, or a character-set id.
// Country and language choose among variants (none differ yet). Returns a status.
uint16_t CPLLoadTableSet(CPLRecord* record, uint32_t country, const char* language, uint16_t set);
// Releases the record's table set and clears its handle. Returns a status.
uint16_t CPLReleaseTableSet(CPLRecord* record);
// A built-in table by its label ("T4QMBCS Lead Byte Table", ...), null when unknown.
const uint8_t* CPLBuiltinTable(const char* label);

// Converts a text. Lengths are in bytes; -1 for a terminated source. *targetSize holds the
// room on entry and the bytes written (or needed, kCPLCountOnly) on return. A source byte
// sequence that is invalid or has no mapping in the target becomes the target's
// substitution character and sets *secondary (when given) to kCPLSubstituted.
uint16_t CPLConvert(const char* source, int32_t sourceLength, const CPLRecord* sourceRecord, char* target,
                    uint32_t* targetSize, uint32_t options, const CPLRecord* targetRecord,
                    uint16_t* secondary);

// Collates two texts of one code page: *sign becomes negative, 0 or positive.
uint16_t CPLCollate(const char* a, int32_t aLength, const char* b, int32_t bLength, uint32_t options,
                    const CPLRecord* record, int* sign);

// One installed code page.
struct CPLCodePageInfo {
    uint32_t codePage;
    uint16_t id;
    const char* name;
};
// The installed code pages; *count gets their number. The array is the library's.
const CPLCodePageInfo* CPLInstalledCodePages(size_t* count);
// The code page whose name is exactly the text, 0 when none.
uint32_t CPLFindCodePage(const char* name);

// Frees the library's maps and collators; they are built again on next use.
void CPLTerminate();
