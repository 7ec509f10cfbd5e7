// What a worksheet view and its panes lend the model: the pane's scroll bounds, first visible
// cell, cell pointer, content extent and point-to-cell conversion, and the view's docking
// frame, worksheet, current pane and the cache of what its two scroll bars were last given.
// On them: the hit test of cells that carry a marker, and the scroll bars kept in step with
// the current pane.
#pragma once

#include <cstdint>

class SHcMVDS;
class TKcScrollBar;
class TKcWindow;
struct SHWorksheetViewFields;

// The fewest columns and rows a view's scroll bars count: their ranges reach them, and their
// pages are at least as long.
inline constexpr uint32_t kSHScrollLeastColumns = 10, kSHScrollLeastRows = 20;

// A pane of a worksheet view (the views keep it).
class SHViewPane {
public:
    // The end of the sheet's active area for a cell pane; 0 and 0 for panes without cells.
    virtual void ContentExtent(uint32_t* column, uint32_t* row) = 0;
    // The column and row under a point of the pane.
    virtual void PointToCell(int32_t x, int32_t y, uint32_t* column, uint32_t* row) = 0;

    SHWorksheetViewFields* view = nullptr;  // the pane's parent view
    uint32_t lowColumn = 0, lowRow = 0;  // the lowest column and row of its scroll ranges
    uint32_t firstColumn = 0, firstRow = 0;  // the first visible cell
    uint32_t cursorColumn = 0, cursorRow = 0;  // the cell pointer

protected:
    ~SHViewPane() = default;
};

// What one scroll bar of a view was last given: range and position.
struct SHScrollBarCache {
    TKcScrollBar* bar = nullptr;  // null until first found
    uint32_t low = 0, high = 0, position = 0;
};

// The fields of a worksheet view that the model reads (the views keep them).
struct SHWorksheetViewFields {
    TKcWindow* dockingFrame = nullptr;  // the frame whose sides hold the scroll bars
    SHcMVDS* worksheet = nullptr;  // the owner of the view's view data
    SHViewPane* currentPane = nullptr;
    SHScrollBarCache horizontal;  // the part of side 2 (bottom) of the docking frame
    SHScrollBarCache vertical;  // the part of side 1 (right)
};

// 1 with the cell under (x, y) in the outs when it carries a marker (an attachment of kind 2
// whose first word is not 256); else 0 and the outs untouched.
uint32_t SHPaneMarkedCellAt(SHViewPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row);
// The view's scroll bars follow its current pane for the column and row (with usePane, the
// pane's first visible cell): ranges from the pane's lowest column and row to the content
// extent, the cell pointer and at least 10 columns and 20 rows; only changed values reach the
// bars.
void SHViewSyncScrollBars(SHWorksheetViewFields* view, uint32_t column, uint32_t row, uint32_t usePane);
