// What the split asks of the book window, in one place: the window of the page that pane 0
// shows, whether the window takes a split mode at a position, and the pane rectangles it lays
// out for a mode.
#pragma once

#include "book/bksplit.h"
#include "book/bkview.h"

#include <cstdint>

class TKcWindow;

// The window of the page view data that pane 0 shows, or null.
TKcWindow* BKSplitWindow(BKcViewDSet* view);
// Whether the window takes the split mode at the position (null: its own).
bool BKSplitWindowTakes(TKcWindow* window, uint16_t mode, const int32_t* position);
// The window lays out the view's pane rectangles for the mode from the layout and the
// position; scroll gets each pane's scroll value.
void BKSplitWindowRects(TKcWindow* window, BKcViewDSet* view, uint16_t mode,
                        const BKSplitLayoutRecord& layout, const int32_t* position,
                        uint32_t scroll[kBKPaneCount]);
