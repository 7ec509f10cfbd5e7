// The corners of a worksheet range as the whole system reads them (six words: first column,
// row, sheet, last column, row, sheet; all 0xFFFF for a range that cannot be resolved), its
// owner worksheet, its shape word and the containment test; the exported accessors of the
// sibling libraries.
#pragma once

#include <cstdint>

class SHcMVDS;
class TDcRange;

inline constexpr uint16_t kSHInvalidWord = 0xFFFF;

// Shape word of SHGetRangeState.
enum : uint16_t {
    kSHStateOneCell = 0x01,
    kSHStateWholeColumns = 0x02,
    kSHStateWholeRows = 0x04,
    kSHStateSheets = 0x100,
    kSHStateColumns = 0x200,
    kSHStateRows = 0x400,
    kSHStateInvalid = 0x8000,
};

// SHGetRangeExtent (ordinal 137): the normalised extent; SHGetRangeExtentEx (1349): the corners
// as stored. 0, or the resolution's code with the six words 0xFFFF.
uint32_t SHGetRangeExtent(TDcRange* range, uint16_t out[6]);
uint32_t SHGetRangeExtentEx(TDcRange* range, uint16_t out[6]);
// One word of the extent, read into the range's cached extent (ordinals 410-412, 402-404, 1361).
uint16_t SHRangeStartCol(TDcRange* range);
uint16_t SHRangeStartRow(TDcRange* range);
uint16_t SHRangeStartSheet(TDcRange* range);
uint16_t SHRangeEndCol(TDcRange* range);
uint16_t SHRangeEndRow(TDcRange* range);
uint16_t SHRangeEndSheet(TDcRange* range);
uint16_t SHRangeStartSheetEx(TDcRange* range);
// SHRangeOwnerSheet (ordinals 136 and 1359): the worksheet of the first sheet, found and kept on
// first use (undoably in zone 0x2000); null while the reference cannot be resolved.
SHcMVDS* SHRangeOwnerSheet(TDcRange* range);
// SHGetRangeState (1356): one cell, whole columns or rows of the owner's own range, and which
// axes span more than one index; 0x8000 for an invalid extent.
uint16_t SHGetRangeState(TDcRange* range);
// SHRangeContains (2443): 1 when the cell lies in the normalised extent.
uint32_t SHRangeContains(TDcRange* range, uint16_t sheet, uint16_t column, uint16_t row);
