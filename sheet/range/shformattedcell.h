// A cell's value as formatted text of a given width (the Range trait's GetFormattedCell,
// 0x0118151D), with the label text that spills into a blank cell from the left; and the
// worksheet's formatting of a cell's text to a width in characters (SHFormatCellText).
#pragma once

#include "cellengine/cedoc.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class SHcCADB;
class TDcRange;

inline constexpr uint32_t kSHFormatOwn = 0xFFFFFFFF;  // the cell's own format
inline constexpr uint32_t kSHFormattedWidthLimit = 512;  // characters

// The arguments of GetFormattedCell, each of which may be omitted.
enum : uint32_t {
    kSHFormattedArgFormat = 0,
    kSHFormattedArgDecimals = 1,  // replaces the format's low four bits
    kSHFormattedArgWidth = 2,  // characters, at most 512
    kSHFormattedArgLayout = 3,  // a layout choice; the layout in characters has none
    kSHFormattedArgSpill = 4,  // non-zero: a blank cell gives the label text running into it
    kSHFormattedArgCount = 5,
};

// SHFormatCellText: the text of the cell's value in the format (kSHFormatOwn: the cell's own)
// laid into width characters: from character offset on (the part of a label that runs into a
// cell further right) up to width; a label cut at width; a number or error text that does not
// fit filled with "*". Written into out (room bytes, NUL-terminated); its length.
uint32_t SHFormatCellText(SHcCADB* cadb, const CEDocument* doc, uint16_t sheet, uint16_t column, uint16_t row,
                          uint32_t format, uint32_t offset, uint32_t width, char* out, uint32_t room);

// GetFormattedCell: the formatted text of the range's first cell into result (an owned text).
void SHRangeGetFormattedCell(TDcRange* range, TKValue* result, const TKValue* args, uint32_t count);
