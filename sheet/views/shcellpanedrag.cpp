// The cell pane mouse machine's range drags: a press on the selection's frame or fill handle
// starts them, the block follows the pointer (a fill grows it along one axis) inside its
// inverted feedback frame, a move or copy leaving the pane is handed to the drag service, and
// a range dragged in from another view is taken as a copy.
#include "cellengine/cerange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwdrag.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkweventpos.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shdragobject.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeshow.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpanemouse.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shtracking.h"
#include "sheet/views/shviewdata.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kTrackingDrag = 3;
constexpr size_t kFillCursor = 7, kFillBackCursor = 8;  // of the shared cursor table
// For a fill, columns means the block grows to the right and rows that it grows downward. Back
// means its end is pulled in over the dragged range, and none that the pointer has not left the
// range's last cell.
enum : uint32_t { kAxisNone = 0, kAxisColumns = 1, kAxisRows = 2, kAxisBack = 3 };

// Columns and rows without the sheets, signed so that differences may go below zero.
struct Extent {
    int32_t c1, r1, c2, r2;
};

Extent DraggedExtent(SHcCellPaneMouse* m)
{
    uint16_t e[6] = {};
    SHGetRangeExtent(m->dragged, e);
    return {e[0], e[1], e[3], e[4]};
}

// The event's point in the pane: a drag event's own, else the mouse's.
void PointOf(TKEventRecord* e, int32_t* x, int32_t* y)
{
    const bool drag = e->kind == kTKEventDragEnter || e->kind == kTKEventDragOver || e->kind == kTKEventDrop;
    if (!drag) {
        TKEventGetPoint(e, x, y);
        return;
    }
    *x = e->drag.x;
    *y = e->drag.y;
    TKcWindow* w = e->target;
    // A target with a context of its own gets the point mapped; otherwise the event's values
    // stand. The old values go in by value, so writing the result over them is fine.
    if (w && (w->state & kTKStateOwnContext) && w->context) TKMapPoint(w, *x, *y, x, y, 0x8001);
}

// The block covers exactly the dragged range in its own document: the first pen, else the
// alternate; a fill always the first.
uint32_t PenOf(SHcCellPaneMouse* m, SHcMVDS* ws)
{
    if (m->dragCommand == kSHMethodDragAndFill) return 0;
    uint16_t e[6] = {};
    SHGetRangeExtent(m->dragged, e);
    // The two arrays are ordered differently: the extent has its sheets at 2 and 5, the target at
    // 4 and 5. That is why e[3] is compared with target[2] and e[2] with target[4].
    const bool own = m->dragged->Record() == ws->doc && e[0] == m->target[0] && e[1] == m->target[1] &&
                     e[3] == m->target[2] && e[4] == m->target[3] && e[2] == m->target[4] &&
                     e[5] == m->target[5];
    return own ? 0 : 1;
}

bool FrameDrawn(const SHcCellPaneMouse* m)
{
    // An empty feedback rectangle stands for no frame on the screen, so no separate flag is kept.
    return m->feedback[0] != m->feedback[2] || m->feedback[1] != m->feedback[3];
}

// The feedback frame around the target block, drawn in the pen (drawing it again takes it off).
void DrawFrame(SHcCellPaneMouse* m, SHWorksheetViewBase* view, SHcMVDS* ws)
{
    WGLRECT r{};
    // A block without a rectangle in the view leaves the feedback empty, so nothing is drawn now
    // and nothing is taken off later.
    if (!SHViewCellSpanRect(view, &r, m->target[0], m->target[1], m->target[2], m->target[3])) r = {};
    m->feedback[0] = r.x1;
    m->feedback[1] = r.y1;
    m->feedback[2] = r.x2;
    m->feedback[3] = r.y2;
    if (FrameDrawn(m)) SHViewDrawTrackFrame(view, &r, PenOf(m, ws));
}
// The pen is worked out again from the target, and only the same pen over the same rectangle takes
// the frame off. Call this before the target, the command or the dragged range changes.
void EraseFrame(SHcCellPaneMouse* m, SHWorksheetViewBase* view, SHcMVDS* ws)
{
    if (!FrameDrawn(m)) return;
    const WGLRECT r{m->feedback[0], m->feedback[1], m->feedback[2], m->feedback[3]};
    SHViewDrawTrackFrame(view, &r, PenOf(m, ws));
    // Emptying the feedback makes a second call do nothing; it would otherwise draw the frame
    // again.
    std::fill(std::begin(m->feedback), std::end(m->feedback), 0);
}

// The fill axis of this move and the change it keeps (dx, dy).
void DecideFillAxis(SHcCellPaneMouse* m, SHWorksheetViewBase* view, TKEventRecord* e, int32_t* dx,
                    int32_t* dy)
{
    const Extent s = DraggedExtent(m);
    // How far the pointer's cell lies beyond the range's last cell. These choose the axis, while
    // dx and dy are the change to the target block.
    int32_t dc = int32_t(m->hitColumn) - s.c2, dr = int32_t(m->hitRow) - s.r2;
    if (!(m->dragFlags & kSHStateOneCell)) {
        bool changed = false;
        // A chosen axis holds while the pointer stays beyond the range on it, even if it strays
        // further on the other. Take a range ending at column 2, row 3, with the block filled to
        // column 5. A pointer at column 1, row 6 gives dc -1 and dr 3, so the axis turns to rows
        // and dy becomes 3; the last step sets dx to -3, and the block ends at column 2, row 6.
        switch (m->fillAxis) {
        case kAxisColumns:
            if (dc > 0) {
                dr = 0;
            } else {
                m->fillAxis = dr > 0 ? kAxisRows : (dc < 0 || dr < 0) ? kAxisBack : kAxisNone;
                *dy = int32_t(m->hitRow) - int32_t(m->target[3]);
                changed = true;
            }
            break;
        case kAxisRows:
            if (dr > 0) {
                dc = 0;
            } else {
                m->fillAxis = dc > 0 ? kAxisColumns : (dc < 0 || dr < 0) ? kAxisBack : kAxisNone;
                *dx = int32_t(m->hitColumn) - int32_t(m->target[2]);
                changed = true;
            }
            break;
        case kAxisBack:
            // A pulled-in block first returns to the range's own end before it may grow. With the
            // range ending at column 5 and the block at 3, a pointer at column 8 gives at most 2;
            // a later move can then start a fill to the right.
            if (int32_t(m->target[2]) != s.c2 || int32_t(m->target[3]) != s.r2) {
                *dx = std::min(*dx, s.c2 - int32_t(m->target[2]));
                *dy = std::min(*dy, s.r2 - int32_t(m->target[3]));
                dc = std::min(dc, 0);
                dr = std::min(dr, 0);
            } else if (dc == 0 && dr == 0) {
                m->fillAxis = kAxisNone;
            }
            break;
        default:
            break;
        }
        if (dc > 0 && dr > 0) {
            bool columns = dc > dr;
            // On a tie the place inside the cell decides, by the diagonal from its top left to its
            // bottom right. With l 60, r 20, t 12 and b 8, h is 20 and w is 80, and 20 - 15 = 5 is
            // not above 8, so columns win. The test of w avoids a division by zero.
            if (dc == dr) {
                int32_t x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
                uint32_t column = 0, row = 0;
                PointOf(e, &x, &y);
                SHPaneHitTestOffsets(m->pane, x, y, &column, &row, &l, &t, &r, &b);
                const int32_t h = t + b, w = l + r;
                columns = w > 0 && h - l * h / w <= b;
            }
            m->fillAxis = columns ? kAxisColumns : kAxisRows;
            (columns ? *dy : *dx) = 0;
        } else if (dc > 0) {
            m->fillAxis = kAxisColumns;
            // When the axis has just changed, dy was worked out afresh above and must not be
            // cleared here.
            if (!changed) *dy = 0;
        } else if (dr > 0) {
            m->fillAxis = kAxisRows;
            if (!changed) *dx = 0;
        } else {
            m->fillAxis = (dc < 0 || dr < 0) ? kAxisBack : kAxisNone;
        }
        // The block grows from the range along its axis only.
        if (m->fillAxis == kAxisColumns) *dy = s.r2 - int32_t(m->target[3]);
        if (m->fillAxis == kAxisRows) *dx = s.c2 - int32_t(m->target[2]);
    }
    // The limits after the cursor keep at least the range's first column and row in the block: for
    // columns 2 to 5 with the target still ending at 5, a dx of -9 becomes -3.
    TKWindowSetCursor(view, SHCursorTable()[m->fillAxis == kAxisBack ? kFillBackCursor : kFillCursor]);
    *dx = std::max(*dx, s.c1 - int32_t(m->target[2]));
    *dy = std::max(*dy, s.r1 - int32_t(m->target[3]));
}

}  // namespace

int32_t SHCellPaneFrameAt(SHcCellPaneMouse* m, int32_t x, int32_t y)
{
    SHcCellPane* pane = m->pane;
    TDcRange* range = SHRangeOf(TKGetActiveView());
    uint16_t e[6] = {};
    // The active view's selection counts only if it lies in this pane's document and its extent
    // can be read; a nonzero result means it could not.
    if (!range || !pane->worksheet || range->Record() != pane->worksheet->doc ||
        SHGetRangeExtent(range, e) != 0)
        return -1;
    WGLRECT selection{}, last{};
    WGLBBOX box{};
    if (!SHPaneRangeRect(pane, &selection, e[0], e[1], e[3], e[4])) return -1;
    // The last cell can be out of view while part of the selection shows; its rectangle then stays
    // empty.
    if (SHPaneCellRect(pane, e[3], e[4], &box)) last = {box.x, box.y, box.x + box.width, box.y + box.height};
    uint32_t handle = 0;
    if (!SHHitSelectionFrame(&selection, &last, x, y, &handle)) return -1;
    return handle ? kSHMouseOnHandle : kSHMouseOnBorder;
}

int32_t SHCellPaneDragPoint(SHcCellPaneMouse* m, TKEventRecord* e, int32_t mapped)
{
    int32_t x = 0, y = 0;
    PointOf(e, &x, &y);
    m->dragPane = m->pane;
    // The layout is brought up to date first because the hit test turns the point into a cell by
    // it.
    SHPaneCalcLayout(m->pane);
    m->inside = SHPaneHitTest(m->pane, x, y, &m->hitColumn, &m->hitRow, true);
    if (e->kind == kTKEventDrop) m->dropEffects = e->drag.dropKind;
    // The mapped value passes through unchanged; the call is made for the hit cell, pane and drop
    // kind it leaves in the machine.
    return mapped;
}

bool SHCellPaneDragsRange()
{
    auto* object = dynamic_cast<SHcDragObject*>(TKDragCurrentObject());
    // False for no drag, for a drag object of another class and for one whose range is not a sheet
    // range.
    return object && SHRangeOf(object->range);
}

uint16_t SHCellPaneDragStart(SHcCellPaneMouse* m, TKEventRecord* e, int32_t kind)
{
    SHcCellPane* pane = m->pane;
    SHWorksheetViewBase* view = SHCellPaneHostView(pane);
    TDcRange* range = SHRangeOf(TKGetActiveView());
    uint16_t x[6] = {};
    if (!view || !view->worksheet || !range || SHGetRangeExtent(range, x) != 0) return 1;
    // With the capture the pane goes on getting mouse events after the pointer leaves it; DragOut
    // gives it up.
    TKSetCaptureWindow(pane);
    m->skipDoubleClick = 1;
    SHSetTrackingFlag(view, kTrackingDrag);
    // The new reference is taken before the old one is released, since both may be the same range
    // and releasing first could destroy it.
    range->AddRef(0);
    if (m->dragged) m->dragged->Release(0);
    m->dragged = range;
    m->dragFlags = SHGetRangeState(range) & (kSHStateOneCell | kSHStateWholeColumns | kSHStateWholeRows);
    // The command has to be set before DrawFrame, because the choice of pen depends on it.
    m->dragCommand = kind == kSHMouseOnHandle      ? kSHMethodDragAndFill
                     : (e->modifiers & kTKModCtrl) ? kRGCmdCopyTo
                                                   : kRGCmdMoveTo;
    m->fillAxis = kAxisNone;
    // Reordered from the extent: both corners come first, then the two sheets.
    const uint32_t target[6] = {x[0], x[1], x[3], x[4], x[2], x[5]};
    std::copy(std::begin(target), std::end(target), m->target);
    DrawFrame(m, view, view->worksheet);
    // The cell of the range under the pointer: a press just outside its edge counts as on it.
    m->offsetColumn = std::clamp<uint32_t>(m->hitColumn, x[0], x[3]);
    m->offsetRow = std::clamp<uint32_t>(m->hitRow, x[1], x[4]);
    return 1;
}

uint16_t SHCellPaneDragOut(SHcCellPaneMouse* m)
{
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    // A fill is never handed over; it stays within the pane's own tracking.
    if (!m->dragged || !view || !view->worksheet || m->dragCommand == kSHMethodDragAndFill) return 1;
    const Extent s = DraggedExtent(m);
    SHcDragObject* object = SHWorksheetDragObject(view->worksheet);
    // The offset cell has travelled with the block, so it is brought back into the dragged range:
    // with columns 2 to 5, an offset of 13 goes in as 5.
    object->Fill(m->dragged, view, m->dragFlags, std::clamp<uint32_t>(m->offsetColumn, s.c1, s.c2),
                 std::clamp<uint32_t>(m->offsetRow, s.r1, s.r2), view->worksheet->CurrentSheet());
    // The capture is given up before the drag service takes over the mouse.
    TKSetCaptureWindow(nullptr);
    TKDragPerform(object, kTKDropAllEffects, m->pane);
    return 1;
}

uint16_t SHCellPaneDragMove(SHcCellPaneMouse* m, TKEventRecord* e)
{
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    SHcMVDS* ws = view ? view->worksheet : nullptr;
    if (!m->dragged || !ws) return 1;
    int32_t dx = int32_t(m->hitColumn) - int32_t(m->offsetColumn);
    int32_t dy = int32_t(m->hitRow) - int32_t(m->offsetRow);
    // While the pointer stays in the same cell the frame is left alone, which avoids flicker.
    if (dx == 0 && dy == 0) return 1;
    const uint32_t lines = m->dragFlags & (kSHStateWholeColumns | kSHStateWholeRows);
    // A diagonal step of whole columns keeps only its sideways part, and one of whole rows only
    // its vertical part. With both bits set neither test applies.
    if (dx && dy && lines == kSHStateWholeColumns) dy = 0;
    if (dx && dy && lines == kSHStateWholeRows) dx = 0;
    const int32_t lastColumn = int32_t(ws->ownRange.lastColumn), lastRow = int32_t(ws->ownRange.lastRow);
    uint32_t* t = m->target;
    if (m->dragCommand == kSHMethodDragAndFill) {
        DecideFillAxis(m, view, e, &dx, &dy);
    } else {
        // Not in front of frozen titles.
        SHViewDataBase* data = view->ViewData();
        const bool columns = data && data->titleStartColumn < data->titleEndColumn;
        const bool rows = data && data->titleStartRow < data->titleEndRow;
        const int32_t left = columns ? int32_t(data->titleStartColumn) : 0;
        const int32_t top = rows ? int32_t(data->titleStartRow) : 0;
        dx = std::max(dx, left - int32_t(t[0]));
        dy = std::max(dy, top - int32_t(t[1]));
    }
    // The block's end stays within the worksheet's range: with last column 255 and the block
    // ending at 253, a dx of 10 becomes 2.
    dx = std::min(dx, lastColumn - int32_t(t[2]));
    dy = std::min(dy, lastRow - int32_t(t[3]));
    // The offset advances by the accepted change, not to the pointer. A block stopped at an edge
    // therefore waits there until the pointer comes back past the cell it was grabbed by.
    m->offsetColumn = uint32_t(int32_t(m->offsetColumn) + dx);
    m->offsetRow = uint32_t(int32_t(m->offsetRow) + dy);
    if (dx == 0 && dy == 0) return 1;
    // The old frame goes before scrolling and before the target changes, because its stored
    // rectangle and its pen belong to the state in which it was drawn.
    EraseFrame(m, view, ws);
    if (!m->inside) {
        SHcPane* scrolled = m->dragPane ? m->dragPane : view->primary;
        if (scrolled) SHFitVisibleRange(scrolled, m->hitColumn, m->hitRow);
    }
    // A move or copy shifts both corners; a fill keeps its first corner and moves only the last.
    if (m->dragCommand != kSHMethodDragAndFill) {
        t[0] = uint32_t(int32_t(t[0]) + dx);
        t[1] = uint32_t(int32_t(t[1]) + dy);
    }
    t[2] = uint32_t(int32_t(t[2]) + dx);
    t[3] = uint32_t(int32_t(t[3]) + dy);
    DrawFrame(m, view, ws);
    return 1;
}

uint16_t SHCellPaneDragEnter(SHcCellPaneMouse* m, TKEventRecord* e)
{
    auto* object = dynamic_cast<SHcDragObject*>(TKDragCurrentObject());
    TDcRange* range = object ? SHRangeOf(object->range) : nullptr;
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    SHcMVDS* ws = view ? view->worksheet : nullptr;
    uint16_t x[6] = {};
    if (!range || !ws || SHGetRangeExtent(range, x) != 0) return 1;
    range->AddRef(0);
    if (m->dragged) m->dragged->Release(0);
    m->dragged = range;
    m->dragFlags = object->flags;
    m->dragPane = m->pane;
    SHPaneCalcLayout(m->pane);
    SHSetTrackingFlag(view, kTrackingDrag);
    int32_t px = 0, py = 0;
    PointOf(e, &px, &py);
    m->inside = SHPaneHitTest(m->pane, px, py, &m->hitColumn, &m->hitRow, false);
    SHSnapToVisibleCell(ws, &m->hitColumn, &m->hitRow);
    const uint32_t sheet = ws->CurrentSheet();
    // The block lands on the current sheet with as many sheets as its source: sheets 3 to 5
    // dropped on sheet 1 become 1 to 3.
    const uint32_t target[6] = {x[0], x[1], x[3], x[4], sheet, sheet + (x[5] - x[2])};
    std::copy(std::begin(target), std::end(target), m->target);
    // The block starts at its source position with the source's grab cell, so the first DragMove
    // carries it to the pointer and draws the frame; none is drawn here.
    m->offsetColumn = object->grabColumn;
    m->offsetRow = object->grabRow;
    m->dragCommand = kRGCmdCopyTo;
    return 1;
}

uint16_t SHCellPaneDragLeave(SHcCellPaneMouse* m)
{
    return SHCellPaneMouseReset(m, m->dragCommand == kSHMethodDragAndFill ? 2 : 1);
}

void SHCellPaneEraseDragFrame(SHcCellPaneMouse* m)
{
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    // The dragged range must still be held, since the pen of a move or copy is found by comparing
    // the target with it.
    if (view && view->worksheet && m->dragged) EraseFrame(m, view, view->worksheet);
}
