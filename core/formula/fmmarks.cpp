// The range walk of the @functions that take ranges.
#include "core/formula/fmmarks.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmstack.h"

#include <algorithm>

namespace {

// Delivers a range's cells, in sheet, column and row order, to a visitor that takes each value off
// the stack. Within a column the walk alternates between stored cells and the gaps before, between
// and after them. The helpers push one value and call the visitor at once, and their returns add
// up to the walk's count.
constexpr uint32_t kModeBlanks = 0;
constexpr uint32_t kModeNumeric = 2048;

}  // namespace

uint32_t CMAggregateCell(const CMCellView& v, CMCellAddr a, uint32_t mode, FMRangeVisit visit)
{
    if (mode == kModeNumeric &&
        (v.kind == kCMViewLabel || v.kind == kCMViewString || (v.formula && v.kind == kCMViewBlank)))
        return 0;
    FMNStackPushCellView(v, a);
    visit();
    return 1;
}

uint32_t CMAggregateBlanks(CMCellAddr base, uint32_t from, uint32_t to, uint32_t mode, FMRangeVisit visit)
{
    if (mode != kModeBlanks || from > to) return 0;
    for (uint32_t row = from; row <= to; ++row) {
        FMNStackPushBlank();
        // base has row 0, so OR-ing the row in gives the blank's full address.
        if (FMStackValue* top = FMNStackAt(0)) top->tag |= kFMTagFromCell, top->source = base | row;
        visit();
    }
    return to - from + 1;
}

uint32_t FMRangeWalk(const CMRefRecord* range, uint32_t mode, FMRangeVisit visit)
{
    CMRefRecord r = *range;
    CMRangeOrder(&r);
    uint32_t r1 = CMAddrRow(r.first), r2 = CMAddrRow(r.last);
    uint32_t count = 0;
    for (uint32_t s = CMAddrSheet(r.first); s <= CMAddrSheet(r.last); ++s) {
        // A sheet that cannot be selected is treated as having no stored cells, so mode 0 still
        // delivers blanks for it.
        uint32_t lastColumn = CMSheetSelectCurrent(s) ? CMSheetLastColumn(s) : uint32_t(-1);
        for (uint32_t c = CMAddrColumn(r.first); c <= CMAddrColumn(r.last); ++c) {
            CMCellAddr base = CMAddrMake(c, 0, s);
            uint32_t next = r1;
            if (lastColumn != uint32_t(-1) && c <= lastColumn) {
                CMCellAddr cursor = base | r1;
                CMCellView v;
                // next is the first row not yet handled: for rows 3 to 10 with cells in 5 and 6,
                // the gap 3 to 4 comes first, then the two cells, and 7 to 10 remain for the tail.
                while (next <= r2 && CMColumnNextCell(&cursor, r2, &v)) {
                    uint32_t row = CMAddrRow(cursor);
                    if (row > next) count += CMAggregateBlanks(base, next, row - 1, mode, visit);
                    count += CMAggregateCell(v, cursor, mode, visit);
                    next = row + 1;
                    // next is now 65536, past r2, so the tail is skipped too.
                    if (row == 65535) break;
                    cursor = base | next;
                }
            }
            if (next <= r2) count += CMAggregateBlanks(base, next, r2, mode, visit);
        }
    }
    return count;
}
