// Showing a range in a worksheet view, the range's view-interface answers of showing and
// selection (can be shown, is selected, same document, the format painter on activation), the
// searches over the active view's selection and the hit test of the selection frame.
#include "sheet/range/shrangeshow.h"

#include "cellengine/ceids.h"
#include "cellengine/cerangeextent.h"
#include "cellengine/cerefholder.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "platform/gfx/gfxrect.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shpasteformats.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrange_internal.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

namespace {

// Stays null until SHSetRangeShowHook fills it; SHShowRangeIn still makes its checks then, but
// shows nothing.
SHRangeShowFn gShow = nullptr;
// While null, SelectInView answers false and the view part falls back on the behaviour common to
// views.
SHRangeSelectFn gSelect = nullptr;

// The report shows the message and raises.
[[noreturn]] void Report(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    // Reached only if the report returns; it keeps the noreturn promise, so callers may use what
    // they have just checked without a branch of their own.
    TKThrow(code);
}

TDcRange* WorksheetRange(TKcObject* object) { return TKCastTo<SHcRange>(object, kSHcRangeId); }

// Every line first..last of the sheets has one hidden state, and the first line is hidden on
// the worksheet's sheet.
bool UniformlyHidden(SHDimensionList* list, const uint16_t e[6], int axis, uint32_t sheet)
{
    // An extent holds first column, row and sheet, then last column, row and sheet, so axis 0
    // takes the columns and axis 1 the rows. With columns 2..5 of which only 2 is hidden, the
    // states differ and the answer is false. The value read back is not used, only whether it is
    // uniform.
    if (!list) return false;
    uint32_t value = 0;
    return SHDimUniformFlags(list, e[2], e[axis], e[5], e[axis + 3], kSHDimAnyHidden, &value) &&
           SHLineHidden(list, sheet, e[axis]);
}

// The active view when it shows ranges, with the members of its multiple selection (or null).
TKcObject* ActiveRangeView(TKcViewSetMemberPart** members)
{
    TKcObject* view = TKGetActiveView();
    // On this return the members pointer is not written, so callers set it to null beforehand. A
    // view returned with null members is itself the single selected range.
    if (!view || !view->QueryIface(kSHTraitRange)) return nullptr;
    *members = static_cast<TKcViewSetMemberPart*>(view->CastTo(kTKTraitViewSetMembers));
    return view;
}

TDcRange* MemberRange(TKcObject* member)
{
    return member && member->CastTo(kSHTraitRange) ? SHRangeOf(member) : nullptr;
}

// Whether columns a..c by rows b..d are covered by the members from index i on: a member that
// holds it covers it; one that overlaps it leaves the strips outside it to the later members.
bool Covered(TKcViewSetMemberPart* members, int32_t i, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Members before i need no second look: each either missed the rectangle, and so misses its
    // strips too, or was already cut out of it.
    for (; i < members->Count(); ++i) {
        TDcRange* m = MemberRange(members->At(i));
        uint16_t e[6];
        if (!m || SHGetRangeExtent(m, e) != 0) continue;
        const uint32_t f = e[0], g = e[1], h = e[3], l = e[4];
        if (a >= f && c <= h && b >= g && d <= l) return true;
        if (a > h || c < f || b > l || d < g) continue;
        // For columns 0..9 by rows 0..4 and a member over columns 0..5 by rows 0..9, only the
        // right strip is left: columns 6..9 by rows 0..4, which the later members must cover. Each
        // strip is asked for only when the rectangle reaches past the member on that side, so f -
        // 1 and g - 1 cannot wrap below zero.
        return (a >= f || Covered(members, i + 1, a, b, f - 1, d)) &&
               (h >= c || Covered(members, i + 1, h + 1, b, c, d)) &&
               (b >= g || Covered(members, i + 1, a, b, c, g - 1)) &&
               (l >= d || Covered(members, i + 1, a, l + 1, c, d));
    }
    // The members ran out with this rectangle or strip still uncovered; a selection without
    // members ends here too.
    return false;
}

// The first view data of the worksheet: the view that shows its ranges.
TKcViewData* SheetView(SHcMVDS* ws)
{
    TKListLink* first = ws->views.First();
    // The list is closed by its sentinel, so a first link equal to the sentinel means the
    // worksheet has no view.
    return first != &ws->views.sentinel ? static_cast<TKcViewData*>(first->object) : nullptr;
}

// A worksheet range joins or leaves the selection of its worksheet's view; false without one.
bool SelectInView(TDcRange* range, uint32_t command)
{
    // The owner sheet is looked up only with a hook registered and for the worksheet range class;
    // other ranges take the caller's fallback.
    SHcMVDS* ws = gSelect && range->GetClassId() == kSHcRangeId ? SHRangeOwnerSheet(range) : nullptr;
    TKcViewData* view = ws ? SheetView(ws) : nullptr;
    if (!view) return false;
    gSelect(view, range, command);
    return true;
}

}  // namespace

void SHSetRangeShowHook(SHRangeShowFn show) { gShow = show; }
void SHSetRangeSelectHook(SHRangeSelectFn select) { gSelect = select; }

uint32_t TDcRange::ViewPart::ActivateByRecord(const uintptr_t*)
{
    return SelectInView(range_, kTKCmdSelect) ? 1 : Activate(range_, 1, 1);
}

uint32_t TDcRange::ViewPart::ActivateInFrameNow()
{
    // The base is named explicitly, since a plain call would come back to this override.
    return SelectInView(range_, kTKCmdSelectAdd) ? 1 : TKcViewIface::ActivateInFrameNow();
}

void TDcRange::ViewPart::Deselect1()
{
    if (!SelectInView(range_, kTKCmdSelectDrop)) TKcViewIface::Deselect1();
}

void SHShowRange(TDcRange* range, uint32_t mode) { SHShowRangeIn(range, mode, nullptr); }

void SHShowRangeIn(TDcRange* range, uint32_t mode, TKcViewData* view)
{
    // The order of the checks decides which error is raised when several apply: unresolvable, then
    // columns, rows and the hidden worksheet.
    if (!CERefHolderIsResolvable(&range->holder)) Report(kSHErrUnresolvable);
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) Report(kSHErrUnresolvable);
    const uint32_t sheet = ws->CurrentSheet();
    if (UniformlyHidden(ws->columnList, e, 0, sheet)) Report(kSHErrColumnsHidden);
    if (UniformlyHidden(ws->rowList, e, 1, sheet)) Report(kSHErrRowsHidden);
    if (ws->hidden) Report(kSHErrSheetHidden);
    // The view is chosen only after the checks, so a range that is refused raises even when the
    // caller names a view.
    if (!view) view = SheetView(ws);
    if (view && gShow) gShow(view, range, mode);
}

void SHShowRangeDefault(TDcRange* range) { SHShowRange(range, 0); }

uint32_t SHRangeCanBeShown(TDcRange* range)
{
    uint16_t e[6];
    SHGetRangeExtentEx(range, e);
    // An extent given last sheet first is seen from its first sheet's worksheet.
    SHcMVDS* ws = e[5] < e[2] ? SHWorksheetOfSheet(range->Record(), e[2]) : SHRangeOwnerSheet(range);
    if (!ws) return 1;
    if (ws->hidden) Report(kSHErrSheetHidden);
    // Whole columns or rows pass without the line checks below, but not past the hidden worksheet
    // check above.
    if (SHGetRangeState(range) & (kSHStateWholeColumns | kSHStateWholeRows)) return 1;
    SHGetRangeExtent(range, e);
    const uint32_t sheet = ws->CurrentSheet();
    // Only the first line counts here: columns 2..5 with just 2 hidden are refused, while
    // SHShowRangeIn would show them.
    if (SHLineHidden(ws->columnList, sheet, e[0])) Report(kSHErrColumnsHidden);
    if (SHLineHidden(ws->rowList, sheet, e[1])) Report(kSHErrRowsHidden);
    return 1;
}

uint32_t SHRangeIsSelected(TDcRange* range)
{
    if (range->view.active) return 1;
    TKcViewSetMemberPart* members = nullptr;
    TKcObject* view = ActiveRangeView(&members);
    uint16_t e[6];
    if (!view || SHGetRangeExtent(range, e) != 0) return 0;
    if (members) return Covered(members, 0, e[0], e[1], e[3], e[4]) ? 1 : 0;
    TDcRange* current = SHRangeOf(view);
    // Holding both the first and the last corner is enough, as a block that contains two opposite
    // corners contains all between them.
    return current && SHRangeContains(current, e[2], e[0], e[1]) && SHRangeContains(current, e[5], e[3], e[4])
               ? 1
               : 0;
}

uint32_t SHRangeInMultipleSelection(TDcRange* range)
{
    TKcViewSetMemberPart* members = nullptr;
    uint16_t e[6];
    // ActiveRangeView must run first, as it fills the members tested next; a single selected range
    // gives 0 even when it covers this one.
    if (!ActiveRangeView(&members) || !members || SHGetRangeExtent(range, e) != 0) return 0;
    return Covered(members, 0, e[0], e[1], e[3], e[4]) ? 1 : 0;
}

TKcObject* SHFindSelectedWithin(TDcRange* range, bool byColumns, uint32_t* inCollection, int32_t* index)
{
    TKcViewSetMemberPart* members = nullptr;
    TKcObject* view = ActiveRangeView(&members);
    uint16_t e[6];
    if (!view || SHGetRangeExtent(range, e) != 0) return nullptr;
    const int axis = byColumns ? 0 : 1;
    // Only the sheets and the chosen axis are compared: by columns, a member over columns 3..4
    // lies within columns 2..5 whatever its rows. The outputs are written only on a match, so
    // callers test the result for null before reading them.
    auto within = [&](TKcObject* object) {
        TDcRange* m = MemberRange(object);
        uint16_t me[6];
        return m && SHGetRangeExtent(m, me) == 0 && me[2] >= e[2] && me[5] <= e[5] && me[axis] >= e[axis] &&
               me[axis + 3] <= e[axis + 3];
    };
    if (!members) {
        if (!within(view)) return nullptr;
        *inCollection = 0;
        *index = 0;
        return view;
    }
    for (int32_t i = 0; i < members->Count(); ++i) {
        if (!within(members->At(i))) continue;
        *inCollection = 1;
        *index = i;
        return members->At(i);
    }
    return nullptr;
}

TKcObject* SHFindSelectedEqual(TDcRange* range, int32_t* index)
{
    TKcViewSetMemberPart* members = nullptr;
    TKcObject* view = ActiveRangeView(&members);
    uint16_t e[6];
    if (!view || SHGetRangeExtent(range, e) != 0) return nullptr;
    auto equal = [&](TKcObject* object) {
        TDcRange* m = MemberRange(object);
        return m && CERangeEquals(m, e);
    };
    // For a single range the index is 0 even when null is returned; with members it is written
    // only on a match.
    if (!members) {
        *index = 0;
        return equal(view) ? view : nullptr;
    }
    for (int32_t i = 0; i < members->Count(); ++i) {
        if (!equal(members->At(i))) continue;
        *index = i;
        return members->At(i);
    }
    return nullptr;
}

uint32_t SHHitSelectionFrame(const WGLRECT* selection, const WGLRECT* lastCell, int32_t x, int32_t y,
                             uint32_t* onHandle)
{
    *onHandle = 0;
    TKcViewSetMemberPart* members = nullptr;
    if (!ActiveRangeView(&members) || members) return 0;
    const WGLRECT& r = *selection;
    const WGLRECT outer{r.x1 - 2, r.y1 - 2, r.x2 + 2, r.y2 + 2};
    const WGLRECT inner{r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2};
    // The frame is the band between the two rectangles: with x1 = 10 and x2 = 50, a point at x =
    // 11 halfway down is on it, while x = 30 there is inside and gives 0.
    if (!WGLPtInRect(&outer, x, y) || WGLPtInRect(&inner, x, y)) return 0;
    const WGLRECT& c = *lastCell;
    // For a last cell with x1 = 40, x2 = 60 and y2 = 30 this spans x from 50 to 62 and y from 28
    // to 32.
    const WGLRECT bottom{c.x2 - ((c.x2 - c.x1) >> 1), c.y2 - 2, c.x2 + 2, c.y2 + 2};
    const WGLRECT right{c.x2 - 2, c.y2 - ((c.y2 - c.y1) >> 1), c.x2 + 2, c.y2 + 2};
    *onHandle = WGLPtInRect(&bottom, x, y) || WGLPtInRect(&right, x, y) ? 1 : 0;
    return 1;
}

uint32_t TDcRange::ViewPart::IsActive() { return SHRangeIsSelected(range_); }

void TDcRange::ViewPart::SetActive(uint32_t flag)
{
    // The base takes the flag before the format painter runs; switching the range off paints
    // nothing.
    TKcViewIface::SetActive(flag);
    if (flag) SHRangePaintSelected(range_);
}

uint32_t TDcRange::ViewPart::IsSelectable()
{
    // A worksheet range that cannot be shown raises from here instead of answering 0.
    return range_->GetClassId() == kSHcRangeId ? SHRangeCanBeShown(range_) : 1;
}

uint32_t TDcRange::ViewPart::ShowsSame(TKcViewIface* other)
{
    if (!other) return 0;
    // A range's view part names the range's document, not the range.
    auto* part = dynamic_cast<TDcRange::ViewPart*>(other);
    TKcObject* object = part ? nullptr : other->GetNamedObject();
    TDcRange* shown = part ? WorksheetRange(part->Range()) : WorksheetRange(object);
    // The object may be a multiple selection instead of a range; its first member then stands for
    // the whole selection.
    if (!shown && object) {
        auto* members = static_cast<TKcViewSetMemberPart*>(object->CastTo(kTKTraitViewSetMembers));
        shown = WorksheetRange(members ? members->At(0) : nullptr);
    }
    // The documents are compared, not the blocks, so two different ranges of one document count as
    // the same.
    return shown && shown->Record() == range_->Record() ? 1 : 0;
}
