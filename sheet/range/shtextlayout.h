// How a range's text is laid out and its edge copied across it: the Range trait's RotateData
// (0x0118151C), CenterOverColumns (0x0118151B) and CopyFill (0x01181516).
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TDcRange;

// CopyFill directions: the first or last row, column or sheet copied over the whole range.
enum : uint32_t {
    kSHCopyFillDown = 0x100,
    kSHCopyFillRight = 0x101,
    kSHCopyFillUp = 0x102,
    kSHCopyFillLeft = 0x103,
    kSHCopyFillToNextSheets = 0x104,
    kSHCopyFillToPreviousSheets = 0x105,
};

// RotateData: text turned to 45 degrees (orientation 6) unless it is turned already, then
// horizontal again with its angle kept. Refused with 0x8006C102 while the layout is locked.
void SHRangeRotateData(TDcRange* range);
// CenterOverColumns: centred, and aligned over the columns of its row.
void SHRangeCenterOverColumns(TDcRange* range);
// CopyFill: the edge the direction names copied over the whole range, contents and the first
// cell layers, then the rows fitted; a range of one row, column or sheet along that direction
// copies nothing and fits nothing; another code copies nothing but fits the rows.
void SHRangeCopyFill(TDcRange* range, uint32_t direction);
