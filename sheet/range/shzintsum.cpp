// ZintSum: which way a one-click sum totals a range, from its shape and the blank cells in and
// around it, handed to the shell's cell scanner.
#include "sheet/range/shzintsum.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/ceusedarea.h"
#include "core/formula/fmcellvalue.h"
#include "framework/kernel/tknotice.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/range/shnumberformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangetext.h"
#include "shell/vrdcellscanner.h"
#include "shell/vrdzintlabel.h"

#include <string>

namespace {

bool Blank(TDcRange* range, uint16_t column, uint16_t row, uint16_t sheet)
{
    return SHCellKindInRangeFile(range->Record(), row, column, sheet, range) == kCEValueBlank;
}

// The block's last row is empty: its first cell is blank and so is the row up to the last column.
bool LastRowEmpty(TDcRange* range, const uint16_t e[6])
{
    if (!Blank(range, e[0], e[4], e[2])) return false;
    uint16_t next[3] = {};
    if (range->UsedArea(e[4], e[0], e[2], kCEUsedRight, next) != 0) return false;
    return next[0] > e[3] || Blank(range, next[0], e[4], e[2]);
}

// The block's last column is empty: its top cell is blank and so is the column down to the last row.
bool LastColumnEmpty(TDcRange* range, const uint16_t e[6])
{
    if (!Blank(range, e[3], e[1], e[2])) return false;
    uint16_t next[3] = {};
    if (range->UsedArea(e[1], e[3], e[2], kCEUsedBelow, next) != 0) return false;
    return next[1] > e[4] || Blank(range, e[3], next[1], e[2]);
}

}  // namespace

void SHRangeZintSum(TDcRange* range)
{
    PREFScanner scanner;
    PREFScanInit(&scanner, range);
    scanner.gap = PREFZintDefaultGap();
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0 || e[2] != e[5]) return;
    bool v = false, h = false;
    uint32_t fv = 0, fh = 0;
    if (SHGetRangeState(range) & kSHStateOneCell) {
        if (!Blank(range, e[0], e[1], e[2])) return;
        // The nearer block of numbers by where it begins, above on a tie.
        uint16_t above[3] = {e[0], e[1], e[2]}, left[3] = {e[0], e[1], e[2]};
        const bool up = PREFScanNumberAbove(&scanner, above) != 0;
        const bool side = PREFScanNumberLeft(&scanner, left) != 0;
        if (up && side) {
            v = e[1] - PREFScanBlockStartUp(&scanner, above) <= e[0] - PREFScanBlockStartLeft(&scanner, left);
            h = !v;
        } else {
            v = up;
            h = side;
        }
    } else {
        const bool oneRow = e[1] == e[4], oneColumn = e[0] == e[3];
        const bool er = LastRowEmpty(range, e), ec = LastColumnEmpty(range, e);
        v = er && !(oneColumn && ec);
        h = ec && !(oneRow && er);
        if (!oneRow && !oneColumn) {
            fv = fh = 1;
        } else {
            fv = oneColumn && !ec;
            fh = oneRow && !er;
        }
    }
    if (!v && !h) return;
    const std::string formula = PREFScanSumFormula();
    scanner.formula = formula.c_str();
    uint32_t inserted = 0;
    if (h) inserted |= PREFScanFillBlock(&scanner, e, 1, fh);
    if (v) inserted |= PREFScanFillBlock(&scanner, e, 0, fv);
    PREFScanDone(&scanner, 2);
    if (inserted) {
        // The number format shown for the selection may have changed.
        VRDNotifyPropertyChanged(kSHPropFormatNameSBar);
        VRDNotifyPropertyChanged(kSHPropFormatNameQBox);
    }
    if (SHcMVDS* ws = SHRangeOwnerSheet(range)) callActiveViewHelper(ws, 0);
}
