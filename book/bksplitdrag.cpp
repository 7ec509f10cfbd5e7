// Dragging the split bars of a book view: a bar moves while the panes beside it keep their
// minimum room, else the split goes, or a bar dragged out of an unsplit or half-split view
// makes a new split at the drag point.
#include "book/bksplit.h"
#include "book/bkview.h"
#include "framework/kernel/tkundo.h"

#include <initializer_list>

namespace {

enum : int { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

// The zone is already 0 while undo is suspended, because Move hands it straight to TKUndoSaveWord.
struct Drag {
    BKcViewDSet* view;
    int32_t x, y;
    uint16_t zone;
    int32_t area[4];

    // The edge of the pane moves by delta (saved for undo first).
    void Move(uint8_t pane, int edge, int32_t delta) const
    {
        int32_t& word = view->paneRects[pane][edge];
        TKUndoSaveWord(reinterpret_cast<uint32_t*>(&word), zone);
        word += delta;
    }
    bool RoomDown() const
    {
        // Pane 0 would end at y - 2, so the first term is its height after the drag: with its top
        // at 0, y must be at least 59 (59 - 2 = 57 > 56).
        return y - 2 - view->paneRects[0][kTop] > kBKDragMinTop && area[kBottom] - y > kBKDragMinBottom;
    }
    bool RoomAcross() const
    {
        return x - 2 - view->paneRects[0][kLeft] > kBKDragMinLeft && area[kRight] - x > kBKDragMinRight;
    }
    // BKSetSplitMode clears this zone itself while undo is suspended; keep is true, which spares
    // the redraw of the current pane.
    void Unsplit() const { BKSetSplitMode(view, kBKSplitNone, nullptr, kTKUndoMode, true); }
    // A new split at (atX, atY) of the window, made relative to the pane area.
    void Split(uint16_t mode, int32_t atX, int32_t atY) const
    {
        const int32_t position[2] = {atX - area[kLeft], atY - area[kTop]};
        BKSetSplitMode(view, mode, position, zone, true);
    }
    void MoveRowBar(int32_t dy) const
    {
        for (uint8_t pane : {0, 1}) Move(pane, kBottom, dy);
        for (uint8_t pane : {2, 3}) Move(pane, kTop, dy);
    }
    void MoveColumnBar(int32_t dx) const
    {
        for (uint8_t pane : {0, 2}) Move(pane, kRight, dx);
        for (uint8_t pane : {1, 3}) Move(pane, kLeft, dx);
    }
};

}  // namespace

void BKSplitBarDrag(BKcViewDSet* view, int32_t x, int32_t y, uint32_t bar)
{
    Drag d{view, x, y, uint16_t(TKUndoIsSuspended() ? 0 : kTKUndoMode), {}};
    BKGetPaneArea(view, d.area);
    // Pane 0's edge ends 2 short of the drag point: with its right edge at 300, x = 350 gives 48
    // and moves the edge to 348.
    const int32_t dx = x - view->paneRects[0][kRight] - 2;
    const int32_t dy = y - view->paneRects[0][kBottom] - 2;
    switch (view->splitMode) {
    case kBKSplitNone:
        if (bar == kBKBarVertical) d.Split(kBKSplitColumns, x, y);
        if (bar == kBKBarHorizontal) d.Split(kBKSplitRows, x, y);
        break;
    case kBKSplitRows:
        // The crossing counts as the row bar here, since a view split in rows has no other bar to
        // move.
        if (bar != kBKBarVertical) {
            if (!d.RoomDown()) {
                d.Unsplit();
                break;
            }
            d.Move(0, kBottom, dy);
            d.Move(2, kTop, dy);
        } else if (d.RoomAcross()) {
            // Read before Unsplit, which has the rectangles laid out anew. Passing through the
            // unsplit mode also empties pane 2, so the four panes all open with pane 0's page.
            const int32_t atY = view->paneRects[0][kBottom] + 1;
            d.Unsplit();
            d.Split(kBKSplitFour, x, atY);
        }
        break;
    case kBKSplitColumns:
        if (bar != kBKBarHorizontal) {
            if (!d.RoomAcross()) {
                d.Unsplit();
                break;
            }
            d.Move(0, kRight, dx);
            d.Move(1, kLeft, dx);
        } else if (d.RoomDown()) {
            const int32_t atX = view->paneRects[0][kRight] + 1;
            d.Unsplit();
            d.Split(kBKSplitFour, atX, y);
        }
        break;
    case kBKSplitFour: {
        const bool down = d.RoomDown();
        const bool across = d.RoomAcross();
        if (bar == kBKBarVertical) {
            if (across) {
                d.MoveColumnBar(dx);
            } else if (down) {
                // The column split goes and the rows are made again at the drag point's y, the one
                // down has tested; with no room either way the four panes stay as they are.
                d.Unsplit();
                d.Split(kBKSplitRows, x, y);
            }
        } else if (bar == kBKBarHorizontal) {
            if (down) {
                d.MoveRowBar(dy);
            } else if (across) {
                d.Unsplit();
                d.Split(kBKSplitColumns, x, y);
            }
        } else if (down && across) {
            d.MoveColumnBar(dx);
            d.MoveRowBar(dy);
        } else {
            d.Unsplit();
            // At least one direction lacks room here, so at most one of these splits is made; with
            // neither, the view stays unsplit.
            if (across) d.Split(kBKSplitColumns, x, y);
            if (down) d.Split(kBKSplitRows, x, y);
        }
        break;
    }
    default:
        break;
    }
}
