// The multiple selection of the worksheet views: a range collection of the document made the
// active view (the keyboard machine holds it as it holds the ranges its moves make), blocks
// joined to it, taken out and reshaped, and the cell panes' highlight of every member.
#include "sheet/views/shmultiselect.h"

#include "cellengine/ceids.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/kernel/tkviewiface.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewmessages.h"

#include <algorithm>

namespace {

// Null covers both a null object and one that is no collection, so callers can pass the active
// view unchecked.
TKcViewSetMemberPart* MembersOf(TKcObject* object)
{
    return object ? static_cast<TKcViewSetMemberPart*>(object->CastTo(kTKTraitViewSetMembers)) : nullptr;
}

// The member's extent normalised; false for a member that is no worksheet range.
bool ExtentOf(TKcObject* member, uint16_t e[6])
{
    TDcRange* range = member ? SHRangeOf(member) : nullptr;
    return range && SHGetRangeExtent(range, e) == 0;
}

// An extent holds column, row and sheet of the first corner, then the same of the last. Only the
// first corner's sheet, e[2], is compared, and e is meant to be read only after a true answer.
bool OnSheet(SHcMVDS* ws, TKcObject* member, uint16_t e[6])
{
    return ExtentOf(member, e) && e[2] == ws->CurrentSheet();
}

// The corners may come in any order: columns 5 and 2 give a block from 2 to 5. Coordinates are
// narrowed to 16 bits, the width of an extent.
SHcRange* BlockRange(SHcMVDS* ws, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    const uint16_t sheet = uint16_t(ws->CurrentSheet());
    const uint16_t extent[6] = {uint16_t(std::min(c1, c2)), uint16_t(std::min(r1, r2)), sheet,
                                uint16_t(std::max(c1, c2)), uint16_t(std::max(r1, r2)), sheet};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    SHItemSetPointingMark(range, false);  // one cell is named as one
    return range;
}

// Every view of the worksheet.
template <typename Fn>
void ForEachView(SHcMVDS* ws, Fn fn)
{
    // The list is circular and ends at its sentinel. The next link is read after fn returns, so fn
    // must not take the current view out of the list.
    for (TKListLink* l = ws->views.First(); l != &ws->views.sentinel; l = l->next)
        fn(static_cast<TKcViewData*>(l->object));
}

// The views repaint the block of a range that no longer stands for the selection.
void Repaint(SHcMVDS* ws, const uint16_t e[6])
{
    // The message wants the four cell coordinates first and the sheets last: extent {1, 2, 0, 4,
    // 6, 0} is sent as 1, 2, 4, 6, 0, 0, 0.
    SHSheetSpanMessage invalid{e[0], e[1], e[3], e[4], 0, e[2], e[5]};
    ForEachView(ws, [&](TKcViewData* view) {
        TKSendToParts(0, view, kSHMsgInvalidateRange, reinterpret_cast<uintptr_t>(&invalid));
    });
}

// Moves the cell pointer alone; callers set the selection and the highlight themselves.
void PointerTo(SHcMVDS* ws, uint32_t column, uint32_t row)
{
    SHNotifyViewsCell(ws, column, row, 0, 1);
    SHSetCursorCell(ws, column, row);
}

}  // namespace

// Only the first member is checked against the worksheet's document, and no sheet is checked.
// Members may therefore lie on other sheets, which is why callers test each one with OnSheet.
TKcViewSetMemberPart* SHSelectionMembers(SHcMVDS* ws)
{
    TKcObject* view = TKGetActiveView();
    TKcViewSetMemberPart* members = MembersOf(view);
    if (!members || !ws || !view->QueryIface(kSHTraitRange)) return nullptr;
    TDcRange* first = SHRangeOf(members->At(0));
    return first && first->Record() == ws->doc ? members : nullptr;
}

// The index counts members on the current sheet, not positions in the collection, so it can't be
// handed to SHSelectionMakeCurrent as it is.
bool SHSelectionBlock(SHcMVDS* ws, uint32_t index, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2)
{
    TKcViewSetMemberPart* members = SHSelectionMembers(ws);
    if (!members) return false;
    for (int32_t i = 0, n = members->Count(); i < n; ++i) {
        uint16_t e[6];
        // The index is counted down only for members on the sheet, because the first test
        // short-circuits. With members on sheets 0, 1, 0 and sheet 0 current, index 1 skips the
        // first, passes over the second uncounted and finds the third.
        if (!OnSheet(ws, members->At(i), e) || index-- != 0) continue;
        *c1 = e[0];
        *r1 = e[1];
        *c2 = e[3];
        *r2 = e[4];
        return true;
    }
    return false;
}

// Turns a single active range into a collection with that range as its first member. It does
// nothing when a collection is already selected or no range is active, so it can be called before
// every addition.
void SHSelectionBeginAdd(SHWorksheetViewBase* view, SHcMVDS* ws)
{
    if (!view->keyboard || SHSelectionMembers(ws)) return;
    TDcRange* range = SHGetActiveRange(ws, true);
    if (!range) return;
    TKcObject* made = range->view.NewViewSet(0);
    auto* set = TKCastTo<TKcViewDSet>(made, kTKViewDSetId);
    if (!set) return;
    set->memberPart.Add(range, 0);  // its cell keeps the range past the machine's use
    // As at the other SetMadeRange calls here, a reference is added before the object is handed to
    // the keyboard machine.
    set->AddRef(0);
    view->keyboard->SetMadeRange(set);
}

void SHSelectionMarkHighlight(SHcMVDS* ws, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    SHRangeMessage message{c1, r1, c2, r2, 0};
    ForEachView(ws, [&](TKcViewData* view) {
        TKSendToParts(0, view, kSHMsgMoveHighlight, reinterpret_cast<uintptr_t>(&message));
    });
}

void SHSelectionAdd(SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t c1, uint32_t r1, uint32_t c2,
                    uint32_t r2)
{
    TKcViewSetMemberPart* members = SHSelectionMembers(ws);
    if (!members) {
        SHSelectionBeginAdd(view, ws);
        // The members are asked for again because the collection is found through the active view;
        // it is there only if the step above made it so.
        members = SHSelectionMembers(ws);
        if (!members) return;
    }
    members->Add(BlockRange(ws, c1, r1, c2, r2), 0);
    // The new block was added at the end, so the last index is the one that later reshaping and
    // removal act on.
    members->SetCurrent(members->Count() - 1, 0);
    if (SheetToolBase* tool = SHGetSheetTool()) tool->PostNotice(kSHNoticeConsoleRefresh, 0);
}

// The index is a position in the whole collection. A member on another sheet is refused, since the
// cell pointer could not be put on it here.
void SHSelectionMakeCurrent(SHWorksheetViewBase*, SHcMVDS* ws, uint32_t index)
{
    TKcViewSetMemberPart* members = SHSelectionMembers(ws);
    uint16_t e[6];
    if (!members || int32_t(index) >= members->Count() || !OnSheet(ws, members->At(int32_t(index)), e))
        return;
    // The pointer and highlight below are renewed even when the member was current already.
    if (members->GetCurrent() != int32_t(index)) members->SetCurrent(int32_t(index), 0);
    PointerTo(ws, e[0], e[1]);
    SHSelectionMarkHighlight(ws, e[0], e[1], e[3], e[4]);
    if (SheetToolBase* tool = SHGetSheetTool()) tool->PostNotice(kSHNoticeConsoleRefresh, 0);
}

// Needs at least two members, so that a selection always remains.
void SHSelectionRemoveCurrent(SHWorksheetViewBase* view, SHcMVDS* ws)
{
    TKcViewSetMemberPart* members = SHSelectionMembers(ws);
    if (!members || !view->keyboard || members->Count() < 2) return;
    const int32_t current = std::clamp(members->GetCurrent(), 0, members->Count() - 1);
    uint16_t e[6];
    // The extent must be read and repainted before RemoveAt, while the member can still be
    // reached.
    if (OnSheet(ws, members->At(current), e)) Repaint(ws, e);
    members->RemoveAt(current);
    if (members->Count() > 1) {
        // Whichever member was removed, the last one becomes current: taking the first of three
        // leaves two, and index 1 is chosen.
        SHSelectionMakeCurrent(view, ws, uint32_t(members->Count() - 1));
        return;
    }
    // The member left is the selection alone; the collection goes with the machine's use.
    TKcObject* last = members->At(0);
    TKcSafeObj* alone = TKCastTo<TKcSafeObj>(last, kTKcSafeObjId);
    if (!alone) return;
    // The reference is taken first because the collection, which also holds this range, may go
    // once the machine takes the range in its place.
    alone->AddRef(0);
    view->keyboard->SetMadeRange(alone);
    if (!OnSheet(ws, last, e)) return;
    PointerTo(ws, e[0], e[1]);
    SHSelectionMarkHighlight(ws, e[0], e[1], e[3], e[4]);
}

// Keeps the current member as the single selection and drops the others. The cell pointer and
// highlight are left alone.
void SHSelectionEndMultiple(SHWorksheetViewBase* view, SHcMVDS* ws)
{
    TKcViewSetMemberPart* members = SHSelectionMembers(ws);
    if (!members || !view->keyboard) return;
    TKcSafeObj* current = TKCastTo<TKcSafeObj>(
        members->At(std::clamp(members->GetCurrent(), 0, members->Count() - 1)), kTKcSafeObjId);
    if (!current) return;
    current->AddRef(0);
    view->keyboard->SetMadeRange(current);
}

// The current member is replaced by a new range object, not altered in place. False means that no
// collection is selected and nothing was changed.
bool SHSelectionReshapeCurrent(SHcMVDS* ws, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    TKcViewSetMemberPart* members = SHSelectionMembers(ws);
    if (!members) return false;
    const int32_t current = std::clamp(members->GetCurrent(), 0, members->Count() - 1);
    TKcSafeObj* old = TKCastTo<TKcSafeObj>(members->At(current), kTKcSafeObjId);
    if (!old) return false;
    members->Replace(old, BlockRange(ws, c1, r1, c2, r2), 0);
    if (SheetToolBase* tool = SHGetSheetTool()) tool->PostNotice(kSHNoticeConsoleRefresh, 0);
    return true;
}

// Works on the selection passed in, not on the active view, and repaints each member in the
// worksheet that owns it.
void SHSelectionForget(TKcObject* selection)
{
    TKcViewSetMemberPart* members = MembersOf(selection);
    if (!members || !selection->QueryIface(kSHTraitRange)) return;
    for (int32_t i = 0, n = members->Count(); i < n; ++i) {
        TDcRange* range = SHRangeOf(members->At(i));
        uint16_t e[6];
        SHcMVDS* ws = range ? SHRangeOwnerSheet(range) : nullptr;
        if (ws && SHGetRangeExtent(range, e) == 0) Repaint(ws, e);
    }
}

void SHSelectionById(TKcViewData* data, TDcRange* range, uint32_t command)
{
    SHWorksheetViewBase* view = nullptr;
    for (TKcViewPart* part : data->parts)
        if (!view && part) view = SHWorksheetViewOf(TKCastTo<TKcObject>(part, kTKcWindowId));
    SHcMVDS* ws = view ? view->worksheet : nullptr;
    uint16_t e[6];
    if (!ws || !ws->hasCellPointer || !view->keyboard || SHGetRangeExtent(range, e) != 0 ||
        e[2] != ws->CurrentSheet())
        return;
    if (command == kTKCmdSelectDrop) {
        TKcViewSetMemberPart* members = SHSelectionMembers(ws);
        for (int32_t i = 0, n = members ? members->Count() : 0; i < n; ++i) {
            uint16_t m[6];
            // A member matches only when all six extent values agree; a block merely inside a
            // member drops nothing.
            if (!ExtentOf(members->At(i), m) || !std::equal(m, m + 6, e)) continue;
            // Removal acts on the current member, so the match is made current first.
            SHSelectionMakeCurrent(view, ws, uint32_t(i));
            SHSelectionRemoveCurrent(view, ws);
            return;
        }
        return;
    }
    if (command == kTKCmdSelect) {
        // The range alone is the selection, the cell pointer on its first cell.
        range->AddRef(0);
        view->keyboard->SetMadeRange(range);
    } else if (SHGetActiveRange(ws, true)) {
        SHSelectionAdd(view, ws, e[0], e[1], e[3], e[4]);
    } else {
        // Nothing selected yet: the range is the selection alone.
        range->AddRef(0);
        view->keyboard->SetMadeRange(range);
    }
    PointerTo(ws, e[0], e[1]);
    SHSelectionMarkHighlight(ws, e[0], e[1], e[3], e[4]);
    Repaint(ws, e);
}

// Indexes run over the members first, then one extra for the moving highlight. With two members, 0
// and 1 give them, 2 gives the highlight if it differs from both, and 3 gives false. Without a
// collection, index 0 is the base pane's own range.
bool SHcCellPane::GetSelectionRange(uint32_t index, uint32_t* c1, uint32_t* r1, uint32_t* c2, uint32_t* r2)
{
    // The members of a multiple selection on the pane's sheet, then the block the highlight
    // moves unless a member stands for it (a block being added or reshaped).
    uint32_t blocks = 0, a = 0, b = 0, c = 0, d = 0;
    while (worksheet && SHSelectionBlock(worksheet, blocks, &a, &b, &c, &d)) {
        if (blocks++ != index) continue;
        *c1 = a;
        *r1 = b;
        *c2 = c;
        *r2 = d;
        return true;
    }
    if (index != blocks || !SHcPane::GetSelectionRange(0, c1, r1, c2, r2)) return false;
    // The highlight's corners may be in any order, so they are sorted for the comparison. The
    // caller gets them unsorted, and on a false answer from the loop below the outputs have
    // already been overwritten.
    const uint32_t h1 = std::min(*c1, *c2), h2 = std::max(*c1, *c2), v1 = std::min(*r1, *r2),
                   v2 = std::max(*r1, *r2);
    for (uint32_t i = 0; i < blocks && SHSelectionBlock(worksheet, i, &a, &b, &c, &d); ++i)
        if (a == h1 && c == h2 && b == v1 && d == v2) return false;
    return true;
}
