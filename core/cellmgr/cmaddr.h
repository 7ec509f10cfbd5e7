// Packed cell addresses: column in bits 24-31, sheet in 16-23, row in 0-15. Compared as
// unsigned words they order by column, sheet, row.
#pragma once

#include <cstddef>
#include <cstdint>

using CMCellAddr = uint32_t;

inline constexpr CMCellAddr CMAddrMake(uint32_t column, uint32_t row, uint32_t sheet)
{
    return ((column & 0xFF) << 24) | ((sheet & 0xFF) << 16) | (row & 0xFFFF);
}
inline constexpr uint32_t CMAddrColumn(CMCellAddr a) { return a >> 24; }
inline constexpr uint32_t CMAddrSheet(CMCellAddr a) { return (a >> 16) & 0xFF; }
inline constexpr uint32_t CMAddrRow(CMCellAddr a) { return a & 0xFFFF; }

void CMAddrUnpack(CMCellAddr a, uint16_t* column, uint16_t* row, uint16_t* sheet);
// 1 when column <= 255, row <= 65535 and sheet <= 255.
uint32_t CMAddrIsValid(uint32_t column, uint32_t row, uint32_t sheet);
// 1 when every component of a lies within first..last (bounds included).
uint32_t CMAddrInRange(CMCellAddr a, CMCellAddr first, CMCellAddr last);

// Marks byte of a range: bits 0-2 column, row, sheet of the first corner relative, bits
// 3-5 the same of the last corner; a clear bit is absolute and written with "$".
// Writer flags.
enum : uint32_t {
    kCMTextAllSheets = 0x01,  // the sheet part of every corner
    kCMTextRangeForm = 0x02,  // ".." and the last corner even when the corners are equal
    kCMTextAbsolute = 0x04,  // every part absolute; "$" before a name
    kCMTextRangeNames = 0x08,  // range names (of this and other files) by their range
    kCMTextFilePart = 0x20,  // the "<<file>>" part
    kCMTextDistances = 0x40,  // relative parts as distances from the base cell
    kCMTextSheetNames = 0x100,  // a local sheet's name instead of its letters where it has one
    kCMTextKeepForm = 0x200,  // a range of another file keeps its one-corner form
};

// The letters of a column or sheet number (0 "A", 25 "Z", 26 "AA", 255 "IV"), advancing
// the cursor; no NUL. The text needs room for 2 bytes.
void CMAppendLetters(char** cursor, uint32_t n);
// Writes one range of local sheets seen from the base cell: sheet parts when asked or
// when a corner lies off the base cell's sheet, "$" for absolute parts, ".." and the last
// corner when the corners differ or the flags ask. Ends with a NUL on which the cursor is
// left. capacity is the room at the cursor; a text that does not fit gives false with an
// empty text. The range record is not changed.
bool CMLocalRangeToText(CMCellAddr first, CMCellAddr last, uint8_t marks, CMCellAddr base, char** cursor,
                        size_t capacity, uint32_t flags);
// Both corners with their marks, context sheet 0. The writers of reference records and names,
// with file parts, are in cmref.h.
bool CMRangeCornersToText(CMCellAddr first, CMCellAddr last, uint8_t marks, char** cursor, size_t capacity,
                          uint32_t flags);
