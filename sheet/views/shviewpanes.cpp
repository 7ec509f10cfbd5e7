// The worksheet view's pane services: finding panes, making and removing heading panes, the
// cell-pointer display of a pane and of the view, the heading marks that follow the focus pane
// and the selection item under a cell.
#include "sheet/views/shviewpanes.h"

#include "framework/kernel/tknew.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewdset.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shmultiselect.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shviewdata.h"

#include <algorithm>

namespace {

// Looks up a view's panes, creates and deletes its heading and band panes, and switches the
// inverted cell-pointer frame on and off in them. The functions share the view's pane list, its
// focus pane and titleHeadings, a pair of pointers with columns at 0 and rows at 1.
// SHViewSetFocusPane fills that pair, SHViewShowCursor switches the marks through it, and
// SHViewEnsurePane takes a pane out of it before deleting that pane. Lookups by cell compute a
// pane's layout before they read its visible block.
bool Holds(SHcPane* pane, uint32_t column, uint32_t row)
{
    SHPaneCalcLayout(pane);
    return column >= std::min(pane->firstColumn, pane->lastColumn) &&
           column <= std::max(pane->firstColumn, pane->lastColumn) &&
           row >= std::min(pane->firstRow, pane->lastRow) && row <= std::max(pane->firstRow, pane->lastRow);
}

// The id picks just the class here; the caller sets it on the pane afterwards. Band panes also
// need the view data and the column and row limits, which SHTableViewData fills in.
SHcPane* NewPane(SHWorksheetViewBase* view, uint16_t id, const SHPaneSpec& s)
{
    if (id != kSHPaneBandColumns && id != kSHPaneBandRows)
        return view->CreateHeadingPane(uint32_t(s.kind), s.x, s.y, s.width, s.height, s.zone);
    uint32_t columnLimit = 0, rowLimit = 0;
    TKcViewData* data = SHTableViewData(view, &columnLimit, &rowLimit);
    return new (TKAllocType(s.zone), kTKGeneralPool)
        SHcBandPane(view, kTKStyleVisible, view, s.x, s.y, s.width, s.height, data, 0, 0, columnLimit,
                    rowLimit, s.zone, s.kind);
}

// The heading mark of a heading pane follows whether it starts where the focus pane does; the
// pane that shows it becomes the paired heading of its direction.
void MarkFollows(SHWorksheetViewBase* view, uint16_t id, bool columns)
{
    SHcPane* heading = view->FindPane(id);
    SHcPane* focus = view->focus;
    if (!heading || !focus) return;
    // A mismatch hides the mark but leaves titleHeadings alone, so the pair must be cleared before
    // a round of calls. When two headings of one direction match, the later call takes the slot.
    bool same = columns ? heading->firstColumn == focus->firstColumn : heading->firstRow == focus->firstRow;
    SHPaneShowCursor(heading, same ? 1 : 0, false);
    if (same) view->titleHeadings[columns ? 0 : 1] = heading;
}

}  // namespace

SHcPane* SHViewFindPane(SHWorksheetViewBase* view, uint16_t id) { return view->FindPane(id); }

SHcPane* SHViewFindPaneAt(SHWorksheetViewBase* view, uint32_t column, uint32_t row, int32_t role)
{
    for (uint32_t i = 0; i < view->paneCount; ++i)
        if (view->panes[i]->kind == role && Holds(view->panes[i], column, row)) return view->panes[i];
    return nullptr;
}

SHWorksheetViewBase* SHViewFindLinkedViewAt(SHWorksheetViewBase* view, uint32_t column, uint32_t row)
{
    if (TKcPtrArray* linked = view->linkedViews)
        for (uint32_t i = 0; i < linked->Count(); ++i) {
            SHWorksheetViewBase* other = SHWorksheetViewOf(linked->At(int32_t(i)));
            if (other && SHViewFindPaneAt(other, column, row, kSHRoleScrollsBoth)) return other;
        }
    return view;
}

void SHPanePlaceOver(SHcPane* pane, uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                     uint32_t lastRow)
{
    pane->firstColumn = firstColumn;
    pane->firstRow = firstRow;
    pane->lastColumn = lastColumn;
    pane->lastRow = lastRow;
    // Both coordinates move even if one alone is outside: with columns 2 to 5 and rows 1 to 9, a
    // pointer at column 7, row 3 goes to column 2, row 1.
    if (pane->pointerColumn < firstColumn || pane->pointerColumn > lastColumn ||
        pane->pointerRow < firstRow || pane->pointerRow > lastRow) {
        pane->pointerColumn = firstColumn;
        pane->pointerRow = firstRow;
    }
    pane->SetOrigin(firstColumn, firstRow, 1, 0, 0);
}

bool SHViewEnsurePane(SHWorksheetViewBase* view, uint16_t id, bool create, const SHPaneSpec& spec,
                      uint32_t type, uint32_t paneFlags)
{
    SHcPane* pane = view->FindPane(id);
    // This branch answers false whether or not there was a pane, since the answer tells creation
    // alone.
    if (!create) {
        if (!pane) return false;
        const bool undoable = !TKUndoIsSuspended();
        if (undoable) {
            // An undo puts the pane back into the tree: the pane list takes it back too.
            auto* from = reinterpret_cast<char*>(&view->focus);
            // The saved block runs from the focus member through paneCount, its end being one past
            // paneCount. It relies on how the members between them are laid out, so moving members
            // in the class changes what an undo restores.
            auto* to = reinterpret_cast<char*>(&view->paneCount + 1);
            TKUndoSaveBlock(from, size_t(to - from), false);
            // Saved before the loop below clears them, so an undo brings back the old pairing.
            for (SHcPane*& paired : view->titleHeadings) TKUndoSaveWord(&paired, kTKUndoMode);
        }
        SHTableRemovePane(view, pane, false);
        for (SHcPane*& paired : view->titleHeadings)
            if (paired == pane) paired = nullptr;
        if (undoable)
            pane->UndoableDelete();
        else
            delete pane;
        return false;
    }
    bool made = false;
    if (!pane) {
        pane = NewPane(view, id, spec);
        pane->SetId(id);
        SHTableAddPane(view, pane, paneFlags, false);
        if (!(type & kSHPaneNoRightLine)) SHPaneSetRightLine(pane, 1);
        if (!(type & kSHPaneNoBottomLine)) SHPaneSetBottomLine(pane, 1);
        made = true;
    }
    // An existing pane gets just the new block; the position, size, kind, type and paneFlags count
    // only when a pane is made.
    SHPanePlaceOver(pane, spec.firstColumn, spec.firstRow, spec.lastColumn, spec.lastRow);
    return made;
}

void SHPaneShowCursor(SHcPane* pane, uint32_t show, bool immediate)
{
    // Reduced to 0 or 1 so that the comparison with pointerShown works for any nonzero value. The
    // early return matters because a second inverted drawing would undo the first.
    show = show ? 1 : 0;
    if (pane->pointerShown == show) return;
    WGLBBOX box{};
    if (SHPaneCellRect(pane, pane->pointerColumn, pane->pointerRow, &box)) {
        WGLHCTX ctx = immediate ? pane->GetRenderContext() : 0;
        if (ctx) {
            // The frame is inverted: drawn once more it is gone again.
            pane->pointerShown = 1;
            SHPaneDrawCellPointer(pane, ctx, true, true);
            pane->ReleaseRenderContext(ctx);
        } else {
            SHPaneInvalidateRangeFrame(pane, pane->pointerColumn, pane->pointerRow, pane->pointerColumn,
                                       pane->pointerRow);
        }
    }
    pane->pointerShown = show;
}

void SHViewShowCursor(SHWorksheetViewBase* view, uint32_t show, bool immediate)
{
    SHViewDataBase* data = view->ViewData();
    if (data && data->pendingState) return;
    if (SHcPane* focus = view->focus) {
        SHPaneCalcLayout(focus);
        SHPaneShowCursor(focus, show, immediate);
    }
    for (SHcPane* heading : view->titleHeadings)
        if (heading) SHPaneShowCursor(heading, show, immediate);
}

void SHViewSetFocusPane(SHWorksheetViewBase* view, SHcPane* pane)
{
    SHTableSetFocusPane(view, pane);
    // The table view's change comes first because MarkFollows reads view->focus. In each direction
    // the title heading is tried after the ordinary one, so it wins the slot when both match.
    view->titleHeadings[0] = view->titleHeadings[1] = nullptr;
    MarkFollows(view, kSHPaneColumnHeadings, true);
    MarkFollows(view, kSHPaneTitleColumnHeadings, true);
    MarkFollows(view, kSHPaneRowHeadings, false);
    MarkFollows(view, kSHPaneTitleRowHeadings, false);
}

TDcRange* SHViewSelectionItemAt(SHcMVDS* sheet, uint32_t column, uint32_t row, uint32_t* index)
{
    if (TKcViewSetMemberPart* members = SHSelectionMembers(sheet)) {
        // The last member that holds it: the one added last lies on top.
        for (int32_t i = members->Count() - 1; i >= 0; --i) {
            TDcRange* member = SHRangeOf(members->At(i));
            if (!member ||
                !SHRangeContains(member, uint16_t(sheet->CurrentSheet()), uint16_t(column), uint16_t(row)))
                continue;
            if (index) *index = uint32_t(i);
            return member;
        }
        // With members present the active range is not consulted, and index stays unwritten
        // whenever the answer is null.
        return nullptr;
    }
    TDcRange* range = sheet ? SHGetActiveRange(sheet, true) : nullptr;
    if (!range || !SHRangeContains(range, uint16_t(sheet->CurrentSheet()), uint16_t(column), uint16_t(row)))
        return nullptr;
    if (index) *index = 0;
    return range;
}
