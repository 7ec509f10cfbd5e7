// Splitting a worksheet view: whether a split point is allowed, the parts a split cuts the view
// into, going to a saved position and applying a saved view state.
#include "framework/kernel/tkundo.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewpanes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Tests and computes the splitting of a view at a cell, and moves a view to a saved position or
// state. SHViewTestSplit and SHViewSplitLayout share FindSplitCell, which turns a point or the
// focus pane's pointer into a cell and its corner. The layout function does not repeat the test's
// room checks, so a caller that needs them runs the test first. SHViewApplyState writes the cell
// and the title limits, then lays the titles out and frees the state it was given.
constexpr uint16_t kZoneUndo = 0x2000;
// The room a split must leave: below the split row, right of the split column.
constexpr int32_t kRoomBelow = 55;
constexpr int32_t kRoomRight = 111;

void SetLogged(uint32_t* field, uint32_t value)
{
    if (*field == value) return;
    TKUndoSaveLong(field, kZoneUndo);
    *field = value;
}

// The split cell and where its top-left corner lies in the view.
struct SplitCell {
    uint32_t column, row;
    int32_t x, y;
};

bool FindSplitCell(SHWorksheetViewBase* view, const WGLPOINT* point, SplitCell* out)
{
    SHcPane* pane = view->focus;
    if (!pane) return false;
    SHPaneCalcLayout(pane);
    uint32_t column = 0, row = 0;
    if (point) {
        // The point is in view units while the hit test works in the pane's, so the pane's origin
        // is taken off here and added back to the cell's corner below: a pane at x 40 with the
        // cell at 120 puts the split at 160.
        SHPaneHitTest(pane, point->x - pane->x, point->y - pane->y, &column, &row, false);
    } else {
        SHWorksheetViewBase* shows = SHViewFindLinkedViewAt(view, pane->pointerColumn, pane->pointerRow);
        if (!shows->worksheet || shows->worksheet != SHGetActiveSheet()) return false;
        column = pane->pointerColumn;
        row = pane->pointerRow;
    }
    WGLBBOX box{};
    if (!SHPaneCellRect(pane, column, row, &box)) return false;
    *out = {column, row, pane->x + box.x, pane->y + box.y};
    return true;
}

// The title limits of one direction that fall before (upper) or from (lower) the split line.
void SplitTitles(uint32_t start, uint32_t end, uint32_t split, bool before, uint32_t* outStart,
                 uint32_t* outEnd)
{
    *outStart = before ? std::min(start, split) : std::max(start, split);
    *outEnd = before ? std::min(end, split) : std::max(end, split);
}

}  // namespace

bool SHViewTestSplit(SHWorksheetViewBase* view, const WGLPOINT* point, uint32_t kind)
{
    if (kind == kSHSplitNone) return true;
    SHViewDataBase* data = view->ViewData();
    SplitCell cell{};
    if (!data || !FindSplitCell(view, point, &cell)) return false;
    // The message goes out before the position fields are read, so that what it stores there
    // counts in this test.
    data->Send(kSHMsgSavePosition, 0);
    uint32_t firstColumn = data->firstColumn, firstRow = data->firstRow;
    if (view->worksheet) SHSnapToVisibleCell(view->worksheet, &firstColumn, &firstRow);
    SHcPane* pane = view->focus;
    // The bounds are strict. In a view 400 high, a split at y 345 leaves 55 and is refused, while
    // 344 leaves 56 and passes. The cell must also lie strictly between the first and last rows,
    // so that each side keeps a row.
    bool rows = view->height - cell.y > kRoomBelow && cell.row > firstRow && cell.row < pane->lastRow;
    bool columns =
        view->width - cell.x > kRoomRight && cell.column > firstColumn && cell.column < pane->lastColumn;
    switch (kind) {
    case kSHSplitRows:
        return rows;
    case kSHSplitColumns:
        return columns;
    case kSHSplitBoth:
        return rows && columns;
    default:
        return false;
    }
}

bool SHViewSplitLayout(SHWorksheetViewBase* view, uint32_t kind, const WGLPOINT* point, SHSplitLayout* out)
{
    SHViewDataBase* data = view->ViewData();
    SHcPane* pane = view->focus;
    if (!data || !pane) return false;
    const WGLRECT whole{0, 0, view->width, view->height};
    const SHSplitPart first{whole,
                            pane->firstColumn,
                            pane->firstRow,
                            data->titleStartColumn,
                            data->titleStartRow,
                            data->titleEndColumn,
                            data->titleEndRow};
    *out = {1, {first}};
    if (kind == kSHSplitNone) {
        SHcMVDS* ws = view->worksheet;
        if (ws && ws->hasCellPointer)
            for (uint32_t i = 0; i < view->paneCount; ++i)
                if (view->panes[i]->id < kSHPaneRowHeadings)
                    SHPaneSetCellPointer(view->panes[i], ws->cellPointer.firstColumn,
                                         ws->cellPointer.firstRow, false);
        return true;
    }
    SplitCell cell{};
    // A failure here leaves the single whole-view part in out, while the earlier return for a
    // lacking focus pane or view data leaves out untouched.
    if (kind < kSHSplitRows || kind > kSHSplitBoth || !FindSplitCell(view, point, &cell)) return false;
    const bool rows = kind != kSHSplitColumns, columns = kind != kSHSplitRows;
    // The parts in order: top-left, then the one beside it, then those below.
    out->count = 0;
    // Rows or columns alone give two parts, both together four. In a view 600 by 400 with the
    // corner at 200, 150, the four are 200 by 150 and 400 by 150 on top, then 200 by 250 and 400
    // by 250.
    for (int lower = 0; lower < (rows ? 2 : 1); ++lower)
        for (int beside = 0; beside < (columns ? 2 : 1); ++beside) {
            SHSplitPart part = first;
            if (rows) {
                (lower ? part.rect.y1 : part.rect.y2) = cell.y;
                if (lower) part.firstRow = cell.row;
                // Limits are clamped to the split line, not dropped: titles 2 to 5 split at row 4
                // become 2 to 4 above and 4 to 5 below, and titles 0 to 2 split at 6 leave the
                // lower part with 6 and 6.
                SplitTitles(data->titleStartRow, data->titleEndRow, cell.row, !lower, &part.titleStartRow,
                            &part.titleEndRow);
            }
            if (columns) {
                (beside ? part.rect.x1 : part.rect.x2) = cell.x;
                if (beside) part.firstColumn = cell.column;
                SplitTitles(data->titleStartColumn, data->titleEndColumn, cell.column, !beside,
                            &part.titleStartColumn, &part.titleEndColumn);
            }
            out->parts[out->count++] = part;
        }
    return true;
}

void SHViewGoToPosition(SHWorksheetViewBase* view, const SHViewPosition& position)
{
    SHcPane* pane = view->focus;
    if (!pane) return;
    // Lines are stepped from the first one until the distance is passed; the nearer of the
    // last two lines wins, within the pane's lines.
    auto nearest = [](uint32_t from, int32_t distance, uint32_t home, uint32_t limit, auto size) {
        uint32_t line = from;
        int32_t at = 0;
        if (distance >= 0) {
            while (at < distance && line < limit) {
                int32_t next = at + size(line);
                if (next > distance) return distance - at <= next - distance ? line : line + 1;
                at = next;
                ++line;
            }
        } else {
            while (at > distance && line > home) {
                int32_t next = at - size(line - 1);
                if (next < distance) return at - distance <= distance - next ? line : line - 1;
                at = next;
                --line;
            }
        }
        return line;
    };
    uint32_t column = nearest(position.column, position.dx, pane->homeColumn, pane->columnLimit,
                              [&](uint32_t c) { return view->ColumnWidthIn(view->context, c); });
    uint32_t row = nearest(position.row, position.dy, pane->homeRow, pane->rowLimit,
                           [&](uint32_t r) { return view->RowHeightIn(view->context, r); });
    view->originMoving = 1;
    SHPaneSetOrigin(pane, column, row);
    view->originMoving = 0;
}

void SHViewApplyState(SHWorksheetViewBase* view, SHViewState* state)
{
    SHViewDataBase* data = view->ViewData();
    SHcMVDS* ws = view->worksheet;
    if (data && ws) {
        if (state->scroll) view->ScrollPanesTo(state->x, state->y, true);
        if (state->cell) {
            // A saved cell may lie outside the worksheet's present range, so it is clamped: column
            // 300 in a range ending at 255 becomes 255.
            uint32_t column =
                std::min(std::max(state->column, ws->ownRange.firstColumn), ws->ownRange.lastColumn);
            uint32_t row = std::min(std::max(state->row, ws->ownRange.firstRow), ws->ownRange.lastRow);
            SHSetCursorCell(ws, column, row);
            // A state's own scroll position stands; without one the views scroll to the cell.
            SHNotifyViewsCell(ws, column, row, state->scroll ? 0 : 1, 1);
        } else {
            SetLogged(&data->secondColumn, state->column);
            SetLogged(&data->secondRow, state->row);
            for (uint32_t i = 0; i < view->paneCount; ++i) {
                SHcPane* pane = view->panes[i];
                // Panes may go before an undo would come back to them: no records.
                if (pane->id >= kSHPaneRowHeadings) continue;
                pane->pointerColumn = state->column;
                pane->pointerRow = state->row;
            }
        }
        // Current and saved limits get the same values, so a later SHViewRestoreSavedTitles brings
        // back these titles.
        if (state->titles) {
            for (uint32_t* field : {&data->titleStartColumn, &data->savedStartColumn})
                SetLogged(field, state->titleStartColumn);
            for (uint32_t* field : {&data->titleStartRow, &data->savedStartRow})
                SetLogged(field, state->titleStartRow);
            for (uint32_t* field : {&data->titleEndColumn, &data->savedEndColumn})
                SetLogged(field, state->titleEndColumn);
            for (uint32_t* field : {&data->titleEndRow, &data->savedEndRow})
                SetLogged(field, state->titleEndRow);
        }
        SHViewLayoutTitles(view);
    }
    // The state belongs to this function, which frees it even when nothing could be applied. The
    // pending pointer is cleared first so that it does not outlive the state, and only if it is
    // this state, so another pending one stays. Until it is cleared, SHViewShowCursor does nothing
    // for the view.
    if (data && data->pendingState == state) data->pendingState = nullptr;
    delete state;
}
