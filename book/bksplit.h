// Split panes of a book window: the split operation that every caller uses (mode, pane lists,
// pane rectangles, under undo), the layout record it hands the window, dragging the split
// bars within their minimum pane sizes, the synchronised-scrolling option and the state of the
// split menu commands.
#pragma once

#include "book/bkids.h"

#include <cstdint>

class BKcMViewDSet;
class BKcViewDSet;

// The split bars a drag moves.
enum : uint32_t { kBKBarVertical = 0, kBKBarHorizontal = 1, kBKBarCrossing = 2 };

// Minimum room of the panes beside a dragged bar (more than these).
inline constexpr int32_t kBKDragMinTop = 56;
inline constexpr int32_t kBKDragMinBottom = 72;
inline constexpr int32_t kBKDragMinLeft = 112;
inline constexpr int32_t kBKDragMinRight = 128;

// One entry per pane slot: {2, 2, bar width or 0, bar width or 0} (pane flags bits 6 and 7).
struct BKSplitLayoutRecord {
    uint16_t entries[4][4];
};

// The split-bar width: 16 for kind 1 (of kind & 3), else 0.
int32_t BKSplitBarWidth(uint32_t kind);
// The layout record of a split mode from the view's pane flags; entries the mode does not use
// stay 0.
void BKSplitLayout(BKcViewDSet* view, uint16_t mode, BKSplitLayoutRecord* layout);
// The pane lists of a change from one split mode to another: panes that open get the page of
// their neighbour, panes that close are merged into one that stays or emptied.
void BKSplitTransition(BKcViewDSet* view, uint16_t oldMode, uint16_t mode, uint16_t zone);
// The view takes the split mode (position {x, y} of the split in the pane area, or null for
// the window's own): 0, or kBKErrSplitRefused when pane 0 has no window or the window does
// not take the mode there (nothing changed). With keep, an unsplit view is not redrawn.
uint32_t BKSetSplitMode(BKcViewDSet* view, uint16_t mode, const int32_t* position, uint16_t zone, bool keep);
// The split bar (kBKBar*) dragged to (x, y) of the window: the bar moves, the split goes or a
// new split is made, as the room beside the bar allows.
void BKSplitBarDrag(BKcViewDSet* view, int32_t x, int32_t y, uint32_t bar);
// Synchronised scrolling on or off (undoable); a split view hears kBKMsgSyncScroll.
void BKSetSyncScroll(BKcViewDSet* view, bool on);
