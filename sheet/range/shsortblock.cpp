// The sort block finder: the table around a range walked out to its first blank cells, its blank
// edge rows dropped, and its rows of bold labels at the top counted as headers.
#include "sheet/range/shsortblock.h"

#include "core/formula/fmcellvalue.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangemove.h"
#include "sheet/range/shrangetext.h"

namespace {

// The sort walks stop at the first blank cell.
constexpr uint32_t kSortGrowth = 1;
constexpr intptr_t kFaceBold = 0x1;
constexpr uint32_t kMostHeaders = 3;

uint32_t KindOf(TDcRange* range, uint16_t column, uint16_t row, uint16_t sheet)
{
    return SHCellKindInRangeFile(range->Record(), row, column, sheet, range);
}

// Every cell of the row within the block's columns is blank (labelsToo: blank or a label).
bool RowHolds(TDcRange* range, const uint16_t b[6], uint32_t row, bool labelsToo)
{
    for (uint32_t c = b[0]; c <= b[3]; ++c) {
        const uint32_t kind = KindOf(range, uint16_t(c), uint16_t(row), b[2]);
        if (kind != kCEValueBlank && !(labelsToo && kind == kCEValueString)) return false;
    }
    return true;
}

// The text face of the block's last cell in the row is bold.
bool Bold(TDcRange* range, const uint16_t b[6], uint32_t row)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || !ws->cadb || row > b[4]) return false;
    return SHCellStyleElement(ws->cadb->styleLayer, b[2], b[3], row, kWsmFontStyle) & kFaceBold;
}

}  // namespace

void SHFindSortBlock(TDcRange* range, uint16_t block[6], uint32_t* headers)
{
    *headers = 0;
    if (SHGetRangeExtent(range, block) != 0) return;
    uint16_t* b = block;
    const uint16_t sheet = b[2];
    if (SHGetRangeState(range) & kSHStateOneCell) {
        const uint16_t first = SHTableWalk(range, sheet, b[0], b[1], true, true, kSortGrowth);
        b[4] = SHTableWalk(range, sheet, b[3], b[4], true, false, kSortGrowth);
        b[1] = first;
    }
    const uint16_t firstColumn = SHTableWalk(range, sheet, b[1], b[0], false, true, kSortGrowth);
    b[3] = SHTableWalk(range, sheet, b[4], b[3], false, false, kSortGrowth);
    b[0] = firstColumn;
    if (b[1] < b[4] && RowHolds(range, b, b[1], false)) ++b[1];
    if (b[4] > b[1] && RowHolds(range, b, b[4], false)) --b[4];
    // Up to three rows of labels whose last cell is bold are headers, each test on the next row.
    const uint32_t a = b[1];
    uint32_t top = a;
    if (RowHolds(range, b, a, true) && Bold(range, b, a)) {
        top = a + 1;
        if (Bold(range, b, a + 1) && a + 2 <= b[4] && RowHolds(range, b, a + 2, true)) {
            top = a + 2;
            if (Bold(range, b, a + 2)) top = a + kMostHeaders;
        }
    }
    *headers = top - a;
    b[1] = uint16_t(top);
}
