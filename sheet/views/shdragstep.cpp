// The drag tracker's stepping: the cell under the pointer, a step past the pane's edges over
// hidden columns and rows within the worksheet's own range, and the pane that shows the cell.
#include "sheet/views/shdragstep.h"

#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shviewdata.h"

namespace {

// Gives null when the view has no view part or the part's owner isn't worksheet view data, so
// callers must be ready to go on without a worksheet.
SHcMVDS* WorksheetOf(SHTableView* view)
{
    TKcViewData* data = view && view->viewPart ? view->viewPart->owner : nullptr;
    auto* viewData = TKCastTo<SHViewDataBase>(data, kSHcViewDataId);
    return viewData ? viewData->Worksheet() : nullptr;
}

// A sheet or index past what the list holds counts as visible, as does everything in a list that
// shows its hidden lines; that also ends the skipping in StepLine.
bool Hidden(SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    if (!list || list->showHidden || sheet >= list->Extent(0) || index >= list->Count()) return false;
    return list->EntryAt(sheet, index)->flags & kSHDimAnyHidden;
}

// One line back (down) or on (up) from at, then on over hidden lines while the bound allows.
uint32_t StepLine(SHDimensionList* list, uint32_t sheet, uint32_t at, bool forward, uint32_t bound)
{
    // The first move is made without checking the bound, so the caller must know that at lies
    // short of it; the index is unsigned and would wrap below 0. From 4 going on with 5 and 6
    // hidden the result is 7, but with a bound of 6 it is 6, hidden or not.
    at = forward ? at + 1 : at - 1;
    while (Hidden(list, sheet, at) && (forward ? at < bound : at > bound)) at = forward ? at + 1 : at - 1;
    return at;
}

}  // namespace

uint32_t SHPaneCellAtPoint(SHcPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row, uint32_t)
{
    if (!SHPaneHitTest(pane, x, y, column, row, false)) {
        // A point off a corner gets two bits: x = -3, y = -2 gives 0x2 | 0x8 = 0xA.
        uint32_t hit = 0;
        if (x < 0) hit |= kSHHitLeft;
        if (x > pane->width) hit |= kSHHitRight;
        if (y < 0) hit |= kSHHitAbove;
        if (y > pane->height) hit |= kSHHitBelow;
        return hit;
    }
    return kSHHitInside;
}

SHcPane* SHViewPaneForCell(SHTableView* view, uint32_t column, uint32_t row, uint32_t)
{
    for (uint32_t i = 0; i < view->paneCount; i++) {
        SHcPane* pane = view->panes[i];
        if (!pane || pane->kind != 0) continue;
        // The layout must be current before the comparison, since it sets the block's first and
        // last lines.
        SHPaneCalcLayout(pane);
        if (column >= pane->firstColumn && column <= pane->lastColumn && row >= pane->firstRow &&
            row <= pane->lastRow)
            return pane;
    }
    return nullptr;
}

SHDragTracker* SHDragStepCell(SHDragTracker* tracker, int32_t x, int32_t y)
{
    if (!tracker->currentPane) tracker->currentPane = tracker->eventPane;
    SHcPane* pane = tracker->currentPane;
    if (tracker->eventPane && tracker->eventPane != pane) {
        // Through the device: both panes' contexts know where they lie on it.
        WGLPOINT p{x, y};
        if (tracker->eventPane->context && pane->context) {
            WGLMapLogPt2LogPt(tracker->eventPane->context, pane->context, &p);
        } else {
            // Without both contexts the panes' origins stand in: with the event pane at x 100 and
            // the drag's pane at 300, an x of 10 becomes -190, left of the drag's pane.
            p.x += tracker->eventPane->x - pane->x;
            p.y += tracker->eventPane->y - pane->y;
        }
        x = p.x;
        y = p.y;
    }
    SHPaneCalcLastRow(pane);
    SHPaneCalcLastCol(pane);
    uint32_t c = 0, r = 0;
    tracker->hit = SHPaneCellAtPoint(pane, x, y, &c, &r, 0);
    SHcMVDS* ws = WorksheetOf(tracker->view);
    if (ws) SHSnapToVisibleCell(ws, &c, &r);
    const int32_t w = pane->width, h = pane->height;

    int32_t zone = 0;
    if (ws && (tracker->view->options & kSHViewEdgeZone)) zone = 2 * SHMapStdUnit(ws, pane->context);

    SHCellRange bounds{0, 0, 0, kSHLastColumn, kSHLastRow, 0};
    if (ws && ws->hasOwnRange) bounds = ws->ownRange;
    uint32_t sheet = bounds.firstSheet;
    SHDimensionList* columns = ws ? ws->columnList : nullptr;
    SHDimensionList* rows = ws ? ws->rowList : nullptr;

    const uint32_t c0 = c, r0 = r;
    // Within the edge zone the cell moves only while it is short of the pane's first column; once
    // the pointer is really outside, it may go on to the worksheet's bound. With a zone of 20 and
    // the pane starting at column 3, x = 5 leaves column 3 alone and x = -1 steps back from it.
    if ((x < zone && pane->firstColumn < c) || (x < 0 && bounds.firstColumn < c))
        c = StepLine(columns, sheet, c, false, bounds.firstColumn);
    if ((w < x + zone && c < pane->lastColumn) || (w < x && c < bounds.lastColumn))
        c = StepLine(columns, sheet, c, true, bounds.lastColumn);
    if ((y < zone && pane->firstRow < r) || (y < 0 && bounds.firstRow < r))
        r = StepLine(rows, sheet, r, false, bounds.firstRow);
    if ((h < y + zone && r < pane->lastRow) || (h < y && r < bounds.lastRow))
        r = StepLine(rows, sheet, r, true, bounds.lastRow);

    if (c != c0 || r != r0) {
        // The hit word described the cell under the pointer, which is no longer the tracker's
        // cell. When no pane shows the new cell the drag stays in its present pane.
        tracker->hit = 0;
        SHcPane* shows = SHViewPaneForCell(tracker->view, c, r, 0);
        if (shows) tracker->currentPane = shows;
    }
    tracker->column = c;
    tracker->row = r;
    return tracker;
}
