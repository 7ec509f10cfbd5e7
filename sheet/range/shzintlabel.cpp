// The block a label governs, found with the ends of blank and data runs around it, and the
// label's entry applied there by the shell's cell scanner.
#include "sheet/range/shzintlabel.h"

#include "cellengine/cecellvalue.h"
#include "framework/kernel/tknotice.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shnumberformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "shell/vrdcellscanner.h"
#include "shell/vrdzintlabel.h"

#include <algorithm>

namespace {

constexpr uint32_t kReach = 10;  // the data may start this many lines away from the label

struct Cells {
    SHcMVDS* ws;
    CEDocument* doc;
    uint32_t sheet;

    uint8_t Kind(uint32_t column, uint32_t row) const
    {
        CECellValue raw{};
        CEGetCellValue(doc, uint16_t(row), uint16_t(column), uint16_t(sheet), &raw);
        return raw.kind;
    }
    bool Blank(uint32_t column, uint32_t row) const { return Kind(column, row) == kCEValueBlank; }
    // Neither blank nor a label.
    bool Data(uint32_t column, uint32_t row) const
    {
        const uint8_t kind = Kind(column, row);
        return kind != kCEValueBlank && kind != kCEValueString;
    }
    // Where the run of blank or non-blank cells from the cell ends in the direction.
    void Edge(uint32_t* column, uint32_t* row, uint32_t direction) const
    {
        uint32_t s = sheet;
        SHDataEdge(ws, column, row, &s, direction);
    }
};

// The last line of the block: the end of the data run from the first cell (only when the next
// cell holds something and the end is not blank), at most one line before the end of the blank
// run beside the label (the line past the grid when that run reaches the edge).
uint32_t LastLine(const Cells& cells, uint32_t fc, uint32_t fr, uint32_t bc, uint32_t br, bool across)
{
    const uint32_t first = across ? fc : fr;
    const uint32_t lastIndex = across ? kSHLastColumn : kSHLastRow;
    uint32_t last = first;
    if (first != lastIndex && !cells.Blank(across ? fc + 1 : fc, across ? fr : fr + 1)) {
        uint32_t c = fc, r = fr;
        cells.Edge(&c, &r, across ? kSHEdgeRight : kSHEdgeDown);
        if (!cells.Blank(c, r)) last = across ? c : r;
    }
    uint32_t c = bc, r = br;
    cells.Edge(&c, &r, across ? kSHEdgeRight : kSHEdgeDown);
    uint32_t end = across ? c : r;
    if (end == lastIndex && cells.Blank(c, r)) end = lastIndex + 1;
    return std::min(last, end - 1);
}

// The row case: the cells right of the label under data up to ten rows above them.
bool RowBlock(const Cells& cells, uint32_t c, uint32_t r, uint16_t block[6])
{
    if (c == kSHLastColumn || !cells.Blank(c + 1, r)) return false;
    uint32_t fc = c + 1, fr = r;
    cells.Edge(&fc, &fr, kSHEdgeUp);
    if (fr + kReach < r || !cells.Data(fc, fr)) return false;
    const uint32_t last = LastLine(cells, fc, fr, c + 1, r, true);
    const uint16_t s = uint16_t(cells.sheet);
    const uint16_t out[6] = {uint16_t(fc), uint16_t(r), s, uint16_t(last), uint16_t(r), s};
    std::copy(out, out + 6, block);
    return true;
}

// The column case: the cells below the label beside data up to ten columns left of them.
bool ColumnBlock(const Cells& cells, uint32_t c, uint32_t r, uint16_t block[6])
{
    if (r == kSHLastRow || !cells.Blank(c, r + 1)) return false;
    uint32_t fc = c, fr = r + 1;
    cells.Edge(&fc, &fr, kSHEdgeLeft);
    if (fc + kReach < c || !cells.Data(fc, fr)) return false;
    const uint32_t last = LastLine(cells, fc, fr, c, r + 1, false);
    const uint16_t s = uint16_t(cells.sheet);
    const uint16_t out[6] = {uint16_t(c), uint16_t(fr), s, uint16_t(c), uint16_t(last), s};
    std::copy(out, out + 6, block);
    return true;
}

}  // namespace

uint32_t SHRangeApplyZintLabel(TDcRange* range)
{
    uint16_t e[6];
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || SHGetRangeExtent(range, e) != 0) return 0;
    const Cells cells{ws, range->Record(), e[2]};
    CECellValue label{};
    CEGetCellValue(cells.doc, e[1], e[0], e[2], &label);
    if (label.kind != kCEValueString || !label.payload.text) return 0;
    PREFScanner scanner;
    PREFScanInit(&scanner, range);
    uint16_t block[6];
    bool row = false;
    const bool found = PREFZintLabelLookup(PREFAppZintLabel(), label.payload.text, &scanner) &&
                       ((row = RowBlock(cells, e[0], e[1], block)) || ColumnBlock(cells, e[0], e[1], block));
    const uint32_t changed = found ? PREFScanFillBlock(&scanner, block, row ? 0 : 1, 0) : 0;
    PREFScanDone(&scanner, 2);
    if (changed) {
        VRDNotifyPropertyChanged(kSHPropFormatNameSBar);
        VRDNotifyPropertyChanged(kSHPropFormatNameQBox);
    }
    return found ? 1 : 0;
}
