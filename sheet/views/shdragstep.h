// Stepping the cell a drag across a worksheet view has reached: the cell under the pointer in
// the pane the drag is in, one column or row further while the pointer is at or beyond an edge
// of the pane (past hidden columns and rows, never outside the worksheet's own range), and the
// drag moved to the pane that shows the new cell.
#pragma once

#include <cstdint>

class SHcPane;
class SHTableView;

// Where a point lies against a pane (SHPaneCellAtPoint): inside, or outside on its sides.
enum : uint32_t {
    kSHHitInside = 0x1,
    kSHHitLeft = 0x2,
    kSHHitRight = 0x4,
    kSHHitAbove = 0x8,
    kSHHitBelow = 0x10,
};
// The view's option that gives its panes an edge zone of two standard units while dragging.
inline constexpr uint32_t kSHViewEdgeZone = 0x1;

// The part of the worksheet view's drag tracker that stepping reads and sets.
struct SHDragTracker {
    SHTableView* view;
    SHcPane* eventPane = nullptr;  // the pane the event arrived in
    SHcPane* currentPane = nullptr;  // the drag's pane; null until the first event
    uint32_t hit = 0;  // the hit word, 0 once the cell was stepped
    uint32_t column = 0, row = 0;  // the cell reached
};

// The cell under a point of the pane (the nearest visible one for a point outside) and the
// hit word of the point; flags is 0.
uint32_t SHPaneCellAtPoint(SHcPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row,
                           uint32_t flags);
// The cell pane of the view whose visible block (brought up to date) holds the cell, or null;
// flags is 0.
SHcPane* SHViewPaneForCell(SHTableView* view, uint32_t column, uint32_t row, uint32_t flags);
// SHDragStepCell: the tracker's cell for a point in the coordinates of its event pane.
SHDragTracker* SHDragStepCell(SHDragTracker* tracker, int32_t x, int32_t y);
