// The kernel's seven code pages, code-page records and their tables, the text status
// values, and conversion of texts between code pages. Every text operation takes a
// code-page argument last: 1 to 7 name the kernel's records, any other non-zero value is
// the address of a record (TKCodePageOf). Records belong to the kernel or to their caller.
#pragma once

#include "platform/codepage/cplibrary.h"

#include <cstddef>
#include <cstdint>

using TKCharsetRecord = CPLRecord;
using TKCodePage = uintptr_t;  // 1 to 7, or the address of a record

inline TKCodePage TKCodePageOf(const TKCharsetRecord* record) { return reinterpret_cast<TKCodePage>(record); }

// Text status values: X(name, value).
#define TK_TEXT_STATUSES(X) \
    X(kTKTextDone, 0) \
    X(kTKTextEnd, 4097) \
    X(kTKTextFalse, 4099) \
    X(kTKTextStart, 4100) \
    X(kTKTextNotFound, 4101) \
    X(kTKTextEmptyChar, 4102) \
    X(kTKTextCut, 40960) \
    X(kTKTextNoTable, 40966) \
    X(kTKTextBadArgument, 43949) \
    X(kTKTextNoMemory, 43950)

enum TKTextStatus : uint16_t {
#define TK_TEXT_STATUS_ENUM(name, value) name = value,
    TK_TEXT_STATUSES(TK_TEXT_STATUS_ENUM)
#undef TK_TEXT_STATUS_ENUM
};

// Character-set ids of the records.
constexpr uint16_t kTKQmbcs = kCPLQmbcs;
constexpr bool TKIsUnit16Id(uint16_t id) { return id >= 160 && id <= 207; }
constexpr bool TKIsDoubleByteId(uint16_t id)
{
    return id == 18 || id == 24 || id == 26 || id == 27 || id == 97 || (id >= 0xF001 && id <= 0xF006);
}

// The longest character of the kernel's code pages; UTF-8 at the boundary takes up to 4.
constexpr size_t kTKMaxCharBytes = 3;
constexpr size_t kTKMaxConvertedCharBytes = 4;

// --- Set-up (user-interface thread, before any text operation) ---

// Fills the seven records: QMBCS of the group in 1 and 4, the code page in 2, 3, 5 and 6,
// table set 82 in 7; record 1 of groups 16 to 19 gets its to-full-pitch table; records 1,
// 2, 3 and 5 point to the resource text (copied into a 20-byte kernel buffer). country and
// language come from the "intl" profile section. Returns 0 or the library's status; the
// records loaded before a failure stay.
uint16_t TKSetUpCodePages(uint8_t group, uint32_t country, const char* language, uint32_t codePage,
                          const char* resource);
// The start-up entry: country and language from the "intl" profile section, the window
// system's code page (TKQueryCodePage) and the resource text 0x3F0136, then
// TKSetUpCodePages with the character-set kind of the language as the group (16 Japanese,
// 17 Korean, 18 Traditional and 19 Simplified Chinese get their to-full-pitch table).
uint16_t TKLoadFullPitchTables(uint16_t kind);
// The code page of the message queue, as the window system reports it.
uint32_t TKQueryCodePage();
// Releases the table sets of records 1, 2, 3, 6 and 7; the first non-zero answer stops.
uint16_t TKReleaseCodePages();
// The pool of the scratch memory of conversion and collation (made by the set-up).
uint32_t TKTextScratchPool();

// The record of a code-page argument, null for 0.
TKCharsetRecord* TKResolveCodePage(TKCodePage cp);
// Record n + 1; n = 3 and 4 first refresh records 4 and 5 from records 1 and 2.
TKCharsetRecord* TKGetCodePage(uint16_t n);
size_t TKCharsetRecordSize();
// The table of a type 1 to 18 (null when absent) and 0; another type: 43949 and null.
uint16_t TKCharsetGetTable(TKCodePage cp, unsigned type, const uint8_t** table);
uint16_t TKCharsetGetInfo(TKCodePage cp, uint16_t* id, uint8_t* group);
uint16_t TKCharsetSetInfo(TKCodePage cp, uint16_t id, uint8_t group);

// --- Conversion between code pages (lengths in bytes; -1 for a terminated source) ---

// Through the library with options flags | 0x2000; *targetSize: room in, converted length
// out (without the terminator when flags has bit 0x02). Returns the library's status.
uint16_t TKCharConvert(const char* source, int32_t sourceLength, TKCodePage sourceCp, char* target,
                       uint32_t* targetSize, uint32_t flags, TKCodePage targetCp, uint16_t* secondary);
// The same with options flags | 0x4000: *targetSize becomes the size the output needs.
uint16_t TKCharConvertCount(const char* source, int32_t sourceLength, TKCodePage sourceCp, char* target,
                            uint32_t* targetSize, uint32_t flags, TKCodePage targetCp, uint16_t* secondary);
struct TKConvertRecord {
    const char* source;
    int32_t sourceLength;
    TKCodePage sourceCp;
    char* target;
    uint32_t* targetSize;
    TKCodePage targetCp;
};
uint16_t TKCharConvertRec(const TKConvertRecord* record);  // option word 2
// From code page 1 into code page 2, terminated; size is the target's room.
uint16_t TKStrToSecondCodePage(const char* source, char* target, uint16_t size);
