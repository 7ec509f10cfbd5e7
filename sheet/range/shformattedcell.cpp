// GetFormattedCell: a cell's text formatted to a width, with the label that spills into a blank
// cell from the left; and the worksheet's formatting of a cell's text in characters.
#include "sheet/range/shformattedcell.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/ceformat.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrange_internal.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangetext.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// An argument counts as given only if it lies inside count, carries neither the missing nor the
// empty flag and has a type. Word indexes args unchecked, so each call to it comes after this
// test.
bool Given(const TKValue* args, uint32_t count, uint32_t i)
{
    return i < count && !(args[i].flags & (kTKValMissing | kTKValEmpty)) && args[i].type != kTKValNone;
}

// Reads an argument as 32 bits. A real is clamped first, because converting a double outside the
// int32_t range is undefined; a negative one keeps its bit pattern, so -1.0 gives 0xFFFFFFFF. NaN
// fails x == x and gives 0.
uint32_t Word(const TKValue* args, uint32_t i)
{
    if (args[i].type != kTKValReal) return uint32_t(args[i].payload);
    const double x = TKValueReal(&args[i]);
    return x == x ? uint32_t(int32_t(std::clamp(x, -2147483648.0, 2147483647.0))) : 0;
}

// The label that runs into a blank cell from the nearest shown cell on its left.
struct Spill {
    bool found = false;
    uint16_t column = 0;
    // Both count characters from the start of the label: offset is what the columns before the
    // blank cell take up, end adds the blank cell's own width.
    uint32_t offset = 0, end = 0;
};

Spill FindSpill(TDcRange* range, SHcMVDS* ws, uint16_t column, uint16_t row, uint16_t sheet)
{
    Spill spill;
    CEDocument* doc = range->Record();
    if (SHCellKindInRangeFile(doc, row, column, sheet, range) != kCEValueBlank || column == 0) return spill;
    if (SHLineHidden(ws->rowList, sheet, row)) return spill;
    CECellValue value{};
    uint16_t at = column;
    do {
        // Each pass resumes from the cell found last, so cells in hidden columns are stepped over
        // until a shown one turns up, none is left or column 0 is reached.
        at = SHFindCellInRow(doc, row, at, sheet, 0, &value);
    } while (at != kSHInvalidWord && at > 0 && SHLineHidden(ws->columnList, sheet, at));
    // The loop can also stop at column 0 while that column is hidden, so it is tested again. Only
    // a plain text value spills; a number or a formula's text does not.
    if (at == kSHInvalidWord || SHLineHidden(ws->columnList, sheet, at) || value.kind != kCEValueString)
        return spill;
    uint32_t sum = 0;
    for (uint32_t c = at; c < column; ++c) sum += uint32_t(std::max(0, SHColumnWidthChars(ws, c)));
    // Example: a label of 25 characters in column 1, widths 10 and 8 before a blank column 3 of
    // width 9. The sum is 18, so offset is 18 and end 27, and the blank cell shows the last 7
    // characters.
    if (std::strlen(value.payload.text) < sum) return spill;
    spill.found = true;
    spill.column = at;
    spill.offset = sum;
    spill.end = sum + uint32_t(std::max(0, SHColumnWidthChars(ws, column)));
    return spill;
}

}  // namespace

uint32_t SHFormatCellText(SHcCADB* cadb, const CEDocument* doc, uint16_t sheet, uint16_t column, uint16_t row,
                          uint32_t format, uint32_t offset, uint32_t width, char* out, uint32_t room)
{
    if (room == 0) return 0;
    out[0] = '\0';
    CECellValue value{};
    CEGetCellValueRecord(doc, row, column, sheet, nullptr, &value, kCEReadRecalc);
    if (format == kSHFormatOwn) {
        auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb->formatLayer, sheet, column, row));
        format = SHCellFormatCode(cadb->formatLayer, cell, sheet);
    }
    std::string text;
    char work[kCETextRoom + 1] = "";
    // With the formula flag removed, a formula's result takes the same case as a typed value.
    const uint8_t kind = value.kind & ~kCEValueFromFormula;
    switch (kind) {
    case kCEValueString: {
        const std::string label = value.payload.text;
        // Both tests are needed: width - offset is unsigned and would wrap, and substr throws when
        // offset is past the end of the label.
        if (offset < width && offset < label.size()) text = label.substr(offset, width - offset);
        break;
    }
    case kCEValueNumber:
    case kCEValuePacked:
        text.assign(work, CEFormatValueText(work, kCETextRoom, &value, format, nullptr));
        break;
    case kCEValueErr:
    case kCEValueNA:
        text.assign(work, CESpecialValueText(work, kind));
        break;
    default:
        break;
    }
    // A number that does not fit shows the overflow marks over the whole width.
    if (kind != kCEValueString && text.size() > width) text.assign(width, '*');
    const size_t n = std::min<size_t>(text.size(), room - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return uint32_t(n);
}

void SHRangeGetFormattedCell(TDcRange* range, TKValue* result, const TKValue* args, uint32_t count)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0)
        TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
    const uint16_t column = e[0], row = e[1], sheet = e[2];
    const bool spilling = Given(args, count, kSHFormattedArgSpill) && Word(args, kSHFormattedArgSpill) != 0;
    const Spill spill = spilling ? FindSpill(range, ws, column, row, sheet) : Spill{};
    uint32_t width = 0;
    // A given width is cut to 16 bits before the limit applies: 600 becomes 512, but 65546 becomes
    // 10. With a spill the width runs from the label's start, hence end and not the column's
    // width.
    if (Given(args, count, kSHFormattedArgWidth))
        width = std::min<uint32_t>(Word(args, kSHFormattedArgWidth) & 0xFFFF, kSHFormattedWidthLimit);
    else if (spill.found)
        width = spill.end;
    else
        width = uint32_t(std::max(0, SHColumnWidthChars(ws, column)));
    uint32_t format = kSHFormatOwn;
    if (Given(args, count, kSHFormattedArgFormat)) {
        format = Word(args, kSHFormattedArgFormat);
        // Decimals count only together with a given format: 0x25 with 2 decimals becomes 0x22.
        if (Given(args, count, kSHFormattedArgDecimals))
            format = (format & ~0xFu) | (Word(args, kSHFormattedArgDecimals) & 0xF);
    }
    char text[kCETextRoom + 1];
    SHFormatCellText(ws->cadb, range->Record(), sheet, spill.found ? spill.column : column, row, format,
                     spill.offset, width, text, sizeof text);
    if (!result) return;
    TKValueClear(result);
    TKValueSetString(result, text, 0);
}
