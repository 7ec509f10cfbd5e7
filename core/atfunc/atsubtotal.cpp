// Subtotals: the subtotal sum, whose calls mark the cells that hold subtotals, the total of
// those cells alone, and the part of a row or column after its last subtotal.
#include "core/atfunc/ataggregate.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstat.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

void AtSubtotalSum(int32_t count) { AtListSum(count); }

void AtSumOfSubtotals(int32_t count)
{
    if (count < 1 || uint32_t(count) > FMNStackDepth() || !FMNStackRoom()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    long double sum = 0;
    bool err = false, na = false;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t depth = n - 1 - i;
        const CMRefRecord* r =
            NStackClassifyAt(depth) == kFMTagRange ? CMRefGet(FMNStackAt(depth)->ref) : nullptr;
        if (!r) {
            AtCheckArgCount(count, 0);
            return;
        }
        // A linked file that is not loaded holds no subtotals here.
        if (CMRefIsUnresolved(r)) continue;
        CMRangeIter it;
        if (!CMRangeIterInit(r, kCMIterSkipBlanks, 1, &it)) {
            AtCheckArgCount(count, 0);
            return;
        }
        while (CMRangeIterNext(&it)) {
            if (!it.view.formula || !ATCellCallsExtended(it.current, kATSubtotalNumber)) continue;
            FMNStackPushCellView(it.view, it.current);
            uint8_t kind = NStackClassifyAt(0);
            err |= kind == kFMTagErr;
            na |= kind == kFMTagNA;
            sum += FMNStackAt(0)->number;  // a text result holds 0
            FMNStackDrop();
        }
    }
    ATReplaceArgsBy(n, err ? FMErrValue() : na ? FMNAValue() : double(sum));
}

uint32_t AtRangeAfterSubtotals(const CMRefRecord* reference, CMRefRecord* out)
{
    CMRefRecord range;
    if (!reference || CMRefResolve(reference, &range, 0)) return 0;
    CMRangeOrder(&range);
    bool column = CMAddrColumn(range.first) == CMAddrColumn(range.last);
    if (!column && CMAddrRow(range.first) != CMAddrRow(range.last)) return 0;
    CMRangeIter it;
    if (!CMRangeIterInit(&range, kCMIterSkipBlanks, 0, &it)) return 0;
    CMCellAddr start = range.first;
    while (CMRangeIterNext(&it)) {
        if (!ATCellCallsExtended(it.current, kATSubtotalNumber)) continue;
        if (it.current == range.last) return 0;
        // The cell after it: down the column or along the row, else the first of the next sheet.
        uint32_t c = CMAddrColumn(it.current), r = CMAddrRow(it.current), s = CMAddrSheet(it.current);
        if (column ? r < CMAddrRow(range.last) : c < CMAddrColumn(range.last))
            start = column ? CMAddrMake(c, r + 1, s) : CMAddrMake(c + 1, r, s);
        else
            start = CMAddrMake(CMAddrColumn(range.first), CMAddrRow(range.first), s + 1);
    }
    int16_t file = CMRefRangeFile(&range);
    uint32_t lastSheet;
    uint32_t firstSheet = CMFileSheetRange(file, &lastSheet);
    if (file < 0 || CMAddrSheet(start) < firstSheet || CMAddrSheet(range.last) > lastSheet) return 0;
    CMRefMakeRange(out, start, range.last);
    CMRangeMakeFileRelative(out, file);
    return 1;
}
