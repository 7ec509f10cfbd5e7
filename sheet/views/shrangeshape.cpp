// The shape word of a selection: what each of its ranges spans, read from the range states.
#include "sheet/views/shrangeshape.h"

#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shentry.h"

#include <algorithm>

namespace {

// The shape of one range state; kSHShapeNone for none or an invalid one.
uint32_t StateShape(uint16_t s)
{
    // The tests below go from the widest span to the narrowest, and the first that matches
    // decides. Testing whole columns together with whole rows first keeps a whole sheet from being
    // reported as columns.
    if (s == 0 || s == kSHStateInvalid) return kSHShapeNone;
    uint32_t word = (s & kSHStateSheets) ? uint32_t(kSHShapeSheets) : 0u;
    const bool columns = s & kSHStateWholeColumns, rows = s & kSHStateWholeRows;
    const bool across = s & kSHStateColumns, down = s & kSHStateRows;
    if (columns && rows) return word | kSHShapeSheet;
    if (columns) return word | kSHShapeColumns | (across ? uint32_t(kSHShapeColumnsSpan) : 0u);
    if (rows) return word | kSHShapeRows | (down ? uint32_t(kSHShapeRowsSpan) : 0u);
    if (down && !across) return word | kSHShapeColumnCells;
    if (across && !down) return word | kSHShapeRowCells;
    if (s & kSHStateOneCell) return word | kSHShapeOneCell;
    // A block must have no state bit besides columns, rows and sheets. Columns, rows and sheets
    // together give the sheets and block bits; with one further bit set, just the sheets part is
    // returned.
    if (across && down && !(s & ~uint16_t(kSHStateColumns | kSHStateRows | kSHStateSheets)))
        return word | kSHShapeBlock;
    return word;
}

bool Contains(TDcRange* range, uint32_t sheet, uint32_t column, uint32_t row)
{
    // The extent holds first column, row and sheet, then last column, row and sheet, both ends
    // inclusive.
    uint16_t e[6] = {};
    if (SHGetRangeExtent(range, e) != 0) return false;
    return column >= e[0] && column <= e[3] && row >= e[1] && row <= e[4] && sheet >= e[2] && sheet <= e[5];
}

}  // namespace

uint32_t SHRangeShapeFlags(SHcMVDS* ws, uint32_t column, uint32_t row, uint32_t, TKcObject* selection)
{
    if (!selection) selection = TKGetActiveView();
    if (!selection || !ws) return kSHShapeNone;
    auto* members = static_cast<TKcViewSetMemberPart*>(selection->CastTo(kTKTraitViewSetMembers));
    const int32_t count = members ? members->Count() : 1;
    uint32_t word = 0;
    for (int32_t i = 0; i < count; ++i) {
        TDcRange* range = SHRangeOf(members ? members->At(i) : selection);
        // One range of another document voids the whole answer, including bits already gathered
        // from earlier members.
        if (!range || range->Record() != ws->doc) return kSHShapeNone;
        const uint32_t shape = StateShape(SHGetRangeState(range));
        word |= shape;
        // A member without a shape ends the loop, but the earlier shapes stay in the word and the
        // multiple bit is still added.
        if (shape == kSHShapeNone) break;
        if (Contains(range, ws->CurrentSheet(), column, row)) word |= kSHShapeHasCell;
    }
    if (members) word |= kSHShapeMultiple;
    return word;
}
