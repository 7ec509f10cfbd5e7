// Inside the kernel's text operations: the character-length rule, the character converter
// that applies a record's tables, and the folding shared by comparison and search.
#pragma once

#include "framework/kernel/tkcodepage.h"

#include <cstddef>
#include <cstdint>

// Table types by role.
enum : unsigned {
    kTKTableLeadBytes = 2,
    kTKTableCombining = 3,
    kTKTableCharNames = 6,
    kTKTableBaseLetters = 7,
    kTKTableFullPitch = 8,
    kTKTableUpper = 9,
    kTKTableLower = 10,
    kTKTableClass = 13,
    kTKTableWidth = 15,
};

// Results of the character converter.
enum : uint16_t {
    kTKConvOk = 0,
    kTKConvRoom = 6,  // the output room is too small (or the lead-byte answer alone)
    kTKConvBadTable = 7,  // an entry of unknown kind
    kTKConvNoMatch = 0xFFFF,
};

// Converter flags.
enum : uint32_t {
    kTKConvTableSet = 0x100,  // the table is a set; the entry list is chosen by the record id
    kTKConvLowHalf = 0x200,  // 16-bit code pages: a second unit becomes the code's low half
};

struct TKConvResult {
    uint16_t result = kTKConvOk;
    uint16_t length = 0;  // bytes written; with kTKConvRoom the room needed or the lead answer
};

// Converts the character at *cursor through table: moves the cursor past it and writes
// the output. limit is the bytes left in the source (-1: up to the terminator). Returns the
// bytes consumed (0 with the cursor restored when nothing matched and the table fails).
size_t TKTableConvertChar(const char** cursor, int32_t limit, const uint8_t* table, char* out, size_t room,
                          TKConvResult* result, const TKCharsetRecord* record, uint32_t flags);
// Looks a code up in a table and writes the element (no default rule). Returns false when
// no entry holds the code; *bad is set for an entry of unknown kind.
bool TKTableLookup(const uint8_t* table, uint32_t code, const TKCharsetRecord* record, uint32_t flags,
                   char* out, size_t room, TKConvResult* result);

// The record of a code-page argument (record 1 for 0, so that ASCII text works anywhere).
const TKCharsetRecord* TKRecordOf(TKCodePage cp);
const uint8_t* TKTableOf(const TKCharsetRecord* record, unsigned type);

// The built-in QMBCS lead-byte test of a group (0x10 to 0x17).
bool TKQmbcsLeadByte(uint8_t group, uint8_t byte);
// Whether the byte begins a double-byte character of the record: its lead-byte table
// decides, else the built-in table of its group, else the system. byId: a record of a
// double-byte id without a double-byte group takes the group of its id.
bool TKIsLeadByte(const TKCharsetRecord* record, uint8_t byte, bool byId = false);
// The double-byte group that a record id stands for (0 for others).
uint8_t TKGroupOfId(uint16_t id);

constexpr bool TKIsOneByte(uint8_t b) { return b == 9 || b == 10 || b == 13 || (b >= 32 && b < 128); }

// The byte length of the character at p by the rule of the record: 0 for the terminator
// (counted texts: 1). A character cut short by a terminator gives 0 as well: it is the end.
size_t TKCharLength(const uint8_t* p, const TKCharsetRecord* record, bool counted);
// The same with the range test of one-byte characters first, as every stepping loop does.
inline size_t TKCharLengthAt(const char* p, const TKCharsetRecord* record, bool counted)
{
    const uint8_t* u = reinterpret_cast<const uint8_t*>(p);
    return TKIsOneByte(u[0]) && !TKIsUnit16Id(record->id) ? 1 : TKCharLength(u, record, counted);
}

// The bytes of the first n characters (-1: all) of a text, without the terminator.
// *chars gets the characters passed; a character cut by maxBytes is not passed.
size_t TKBytesOfChars(const char* text, int32_t n, const TKCharsetRecord* record, size_t* chars,
                      size_t maxBytes = SIZE_MAX);

// Maps one character through one table; the output replaces the character in buf.
// Returns 0, 40966 when the table is missing or the character is over 3 bytes.
uint16_t TKMapThrough(char* buf, size_t* len, size_t cap, unsigned type, const TKCharsetRecord* record);

// Folds one character for comparison (folding bits of TKStrCompareByChar and TKStrFind).
uint16_t TKFoldChar(const char* p, size_t len, const TKCharsetRecord* record, uint32_t flags, char* out,
                    size_t* outLen);

// The run-time classification of the character at p (bits 0x01 upper, 0x02 digit, 0x04
// lower, 0x08 white space, 0x10 punctuation, 0x20 control, 0x40 hexadecimal digit,
// 0x100 letter, 0x800 kana).
uint32_t TKCharTypeBits(const char* p, const TKCharsetRecord* record);
// The class of table 13; 40966 without the table, 4102 at a terminator.
uint16_t TKCharClassOf(const char* p, const TKCharsetRecord* record, uint16_t* cls);
