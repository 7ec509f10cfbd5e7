// What the worksheet view adds to its table view's panes: finding a pane by id or by a cell it
// shows, making and removing the heading panes of its layout, switching the cell-pointer
// display of a pane or of the view, the heading marks that follow the focus pane, the
// selection item under a cell, the frozen-title layout, and the split of a view: testing a
// split point, computing the split layout, going to a position and applying a saved state.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class SHcMVDS;
class SHcPane;
class SHWorksheetViewBase;
class TDcRange;

// Pane ids of the title area (the others are in shsheetview.h).
enum : uint16_t {
    kSHPaneTitleColumnHeadings = 8,  // over the left title pane
    kSHPaneTitleRowHeadings = 9,  // beside the top title pane
    kSHPaneBandColumns = 12,
    kSHPaneBandRows = 13,
};
// The pane role (the pane's kind) of cell panes that scroll both ways.
inline constexpr int32_t kSHRoleScrollsBoth = 0;
// The type flags of SHViewEnsurePane: which frame line is left out.
enum : uint32_t { kSHPaneNoRightLine = 1, kSHPaneNoBottomLine = 2 };

// SHViewFindPane: the first pane with the id, or null.
SHcPane* SHViewFindPane(SHWorksheetViewBase* view, uint16_t id);
// SHViewFindPaneAt: the first pane of the role whose visible columns and rows hold the cell.
SHcPane* SHViewFindPaneAt(SHWorksheetViewBase* view, uint32_t column, uint32_t row, int32_t role);
// SHViewFindLinkedViewAt: the first linked view whose role-0 pane holds the cell, else the view.
SHWorksheetViewBase* SHViewFindLinkedViewAt(SHWorksheetViewBase* view, uint32_t column, uint32_t row);

// Where a pane that SHViewEnsurePane makes stands, of what kind, and the block it shows.
struct SHPaneSpec {
    int32_t kind;
    int32_t x, y, width, height;
    uint32_t firstColumn, firstRow, lastColumn, lastRow;
    uint16_t zone;
};
// SHViewEnsurePane: with create set and no pane of the id, makes one (band panes for ids 12 and
// 13, else through the view's heading factory), adds it with the pane flags, gives it the frame
// lines the type flags leave in and places it over the pane record's block; answers whether it made
// one. With create clear, a pane of the id is removed and deleted (undoably unless the undo
// log replays); the paired title headings forget it.
bool SHViewEnsurePane(SHWorksheetViewBase* view, uint16_t id, bool create, const SHPaneSpec& spec,
                      uint32_t type, uint32_t paneFlags);
// Placing a pane over a block: the block becomes its visible block, a cell pointer outside it
// goes to the block's first cell.
void SHPanePlaceOver(SHcPane* pane, uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                     uint32_t lastRow);

// SHPaneShowCursor: the pane's cell-pointer display switched; a visible pointer drawn (or
// erased) at once when immediate, else its cell invalidated.
void SHPaneShowCursor(SHcPane* pane, uint32_t show, bool immediate);
// SHViewShowCursor: the same for the focus pane and the paired title headings; nothing while
// the view data holds a pending state.
void SHViewShowCursor(SHWorksheetViewBase* view, uint32_t show, bool immediate);
// The view's focus-pane change: the table view's, then the heading panes over the new pane's
// first column (row) show the cell-pointer mark and the others hide it.
void SHViewSetFocusPane(SHWorksheetViewBase* view, SHcPane* pane);

// SHViewSelectionItemAt: the range of the sheet's selection that holds the cell, with its index
// (the last member of a selection of several ranges that holds it; else the active range, 0),
// or null.
TDcRange* SHViewSelectionItemAt(SHcMVDS* sheet, uint32_t column, uint32_t row, uint32_t* index);

// SHViewLayoutTitles: the title panes, their headings and the main pane laid out again after a
// change of size, scale, titles or zoom.
void SHViewLayoutTitles(SHWorksheetViewBase* view);
// The view data's saved title limits become the current ones (undoable); the titles laid out.
void SHViewRestoreSavedTitles(SHWorksheetViewBase* view);

// Split kinds.
enum : uint32_t { kSHSplitNone = 256, kSHSplitRows = 257, kSHSplitColumns = 258, kSHSplitBoth = 259 };
// One part of a split view: its rectangle in the view, its first cell and its title limits.
struct SHSplitPart {
    WGLRECT rect;
    uint32_t firstColumn, firstRow;
    uint32_t titleStartColumn, titleStartRow, titleEndColumn, titleEndRow;
};
struct SHSplitLayout {
    uint32_t count;
    SHSplitPart parts[4];
};
// SHViewTestSplit: whether the view may be split at the point (in view units; null: at the cell
// pointer, only when the view shows the active sheet) by the kind.
bool SHViewTestSplit(SHWorksheetViewBase* view, const WGLPOINT* point, uint32_t kind);
// SHViewSplitLayout: the parts of the view split at the point's cell; kind 256 gives the whole
// view and puts every cell pane's pointer at the worksheet's.
bool SHViewSplitLayout(SHWorksheetViewBase* view, uint32_t kind, const WGLPOINT* point, SHSplitLayout* out);

// A position to go to: a first cell and distances from it in view units.
struct SHViewPosition {
    uint32_t column, row;
    int32_t dx, dy;
};
// SHViewGoToPosition: the focus pane's first cell becomes the line nearest each distance.
void SHViewGoToPosition(SHWorksheetViewBase* view, const SHViewPosition& position);
// A saved view state (the view data's pending state until it is applied).
struct SHViewState {
    uint32_t scroll;
    uint32_t x, y;
    uint32_t cell;
    uint32_t column, row;
    uint32_t titles;
    uint32_t titleStartColumn, titleStartRow, titleEndColumn, titleEndRow;
};
// SHViewApplyState: the state applied (scrolled, the cell pointer or the panes' cells, the
// titles), the titles laid out; the view data's pending state cleared and the state freed.
void SHViewApplyState(SHWorksheetViewBase* view, SHViewState* state);
