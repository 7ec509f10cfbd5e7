// SetActiveCell and Reshape: the active view's selection found by the cell or the range, its
// current item changed or replaced through the frame manager, the cell pointer moved.
#include "sheet/range/shactivecell.h"

#include "cellengine/ceids.h"
#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeshow.h"

namespace {

// Moves a sheet's cell pointer and swaps selected ranges, working on the selection of the active
// view. SHRangeSetActiveCell takes a cell from its argument or range, searches the view's members
// for it, makes the holder current and ends in SHMoveCellPointer. SHRangeReshape finds the
// selected item equal to its range and has the frame manager replace it. Extents are six words:
// first column, row, sheet, then last column, row, sheet. Failures in the first are raised; the
// second returns silently.
SHViewsCellFn gTellViews = nullptr;

// The callers have no return after this call: they rely on the raise to leave the method, since
// the next lines use the value just found missing.
void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// The worksheet range an argument holds, or null.
TDcRange* RangeArgument(const TKValue* args, uint32_t count)
{
    if (!count || (args[0].type != kTKValObject && args[0].type != kTKValIdentity)) return nullptr;
    return SHRangeOf(reinterpret_cast<TKcObject*>(args[0].payload));
}

bool Contains(TDcRange* member, const uint16_t cell[6])
{
    return member && SHRangeContains(member, cell[2], cell[0], cell[1]);
}

bool Equals(TDcRange* member, const uint16_t cell[6])
{
    uint16_t e[6];
    if (!member || SHGetRangeExtent(member, e) != 0) return false;
    for (int i = 0; i < 6; ++i)
        if (e[i] != cell[i]) return false;
    return true;
}

TDcRange* MemberRange(TKcObject* member)
{
    return member && member->CastTo(kSHTraitRange) ? SHRangeOf(member) : nullptr;
}

}  // namespace

void SHSetViewsCellHook(SHViewsCellFn tell) { gTellViews = tell; }

void SHRangeSetActiveCell(TDcRange* range, const TKValue* args, uint32_t count)
{
    uint16_t cell[6];
    const bool given = count >= 1 && !(args[0].flags & kTKValEmpty);
    if (given) {
        TDcRange* argument = RangeArgument(args, count);
        if (!argument || SHGetRangeExtent(argument, cell) != 0) Report(kSHErrNoSuchSelection);
    } else if (SHGetRangeExtent(range, cell) != 0) {
        Report(kSHErrUnresolvable);
    }
    TKcObject* view = TKGetActiveView();
    if (!view || !view->QueryIface(kSHTraitRange)) Report(kSHErrNotInSelection);
    auto* members = static_cast<TKcViewSetMemberPart*>(view->CastTo(kTKTraitViewSetMembers));
    int32_t found = -1;
    bool exact = !given;
    if (members) {
        for (int32_t i = 0; i < members->Count(); ++i) {
            TDcRange* m = MemberRange(members->At(i));
            // The first member holding the cell wins, while the exact match may come from another
            // one. With A1:C3 and B2 selected and B2 given, item 0 becomes current and item 1
            // satisfies exact.
            if (found < 0 && Contains(m, cell)) found = i;
            if (given && !exact && Equals(m, cell)) exact = true;
        }
    } else {
        TDcRange* own = SHRangeOf(view);
        if (Contains(own, cell)) found = 0;
        if (given) exact = Equals(own, cell);
    }
    if (found < 0) Report(kSHErrNotInSelection);
    if (!exact) Report(kSHErrNoSuchSelection);
    if (members) members->SetCurrent(found, 0);
    if (SHcMVDS* ws = SHWorksheetOfSheet(range->Record(), cell[2])) SHMoveCellPointer(ws, cell[0], cell[1]);
}

void SHMoveCellPointer(SHcMVDS* ws, uint32_t column, uint32_t row)
{
    // The hook runs before SHSetCursorCell stores the new cell; with no hook lent, the cursor is
    // still set.
    if (gTellViews) gTellViews(ws, column, row);
    SHSetCursorCell(ws, column, row);
}

void SHRangeReshape(TDcRange* range, const TKValue* args, uint32_t count)
{
    int32_t index = 0;
    TKcObject* item = SHFindSelectedEqual(range, &index);
    TDcRange* reshaped = RangeArgument(args, count);
    TDcRange* old = MemberRange(item);
    if (!item || !reshaped || !old || reshaped->Record() != old->Record() || old->Record() != range->Record())
        return;
    uint16_t e[6];
    if (SHGetRangeExtent(reshaped, e) != 0) return;
    // One corner of the new range must lie inside the old. For B2:D4, A1:C3 passes through its
    // last cell C3, but A1:E5 has both corners outside and is dropped.
    if (!SHRangeContains(range, e[2], e[0], e[1]) && !SHRangeContains(range, e[5], e[3], e[4])) return;
    if (!TKFrameReplaceView(item, reshaped)) return;
    TKcObject* view = TKGetActiveView();
    if (auto* members =
            view ? static_cast<TKcViewSetMemberPart*>(view->CastTo(kTKTraitViewSetMembers)) : nullptr)
        members->SetCurrent(index, 0);
}
