// The cell pane's mouse machine (SHcCellPaneMouse): the state machine every mouse event of a
// cell pane is fed to. Group 0 selects cells and ranges with the mouse (press, drag, release,
// double click, secondary press), group 1 drags the selected range to move, copy or fill it
// and takes a range dragged in from another view, group 2 moves the dividers of frozen title
// columns and rows; group 3 (foreign drops) keeps its error list only. The tables are constant
// data; which event a press becomes is decided by the pane's press classifier.
#pragma once

#include "framework/kernel/tkstatemachine.h"
#include "sheet/views/shheadingmouse.h"  // the selection commands a press chooses (kTKCmdSelect...)

#include <cstdint>

class SHcCellPane;
class TDcRange;
class SHWorksheetViewBase;
class TKEventRecord;

// Machine events (the press classifier's answers).
enum : int32_t {
    kSHMousePress = 0,
    kSHMouseOnBorder = 1,  // a press on the selection's frame
    kSHMouseOnHandle = 3,  // a press on its fill handle
    kSHMouseMove = 4,
    kSHMouseRelease = 5,
    kSHMouseDoubleClick = 6,
    kSHMouseRegion = 7,  // a double click with Alt
    kSHMouseOnDivider = 8,  // a press by a title divider
    kSHMouseSecondary = 9,
    kSHMouseDragLeave = 10,
    kSHMouseDragIn = 14,  // a range of this application dragged in
};
// Divider kinds, and how near the divider line a press must be (view units).
enum : uint32_t { kSHDividerColumns = 1, kSHDividerRows = 2 };
inline constexpr int32_t kSHDividerReach = 3;
// States of the groups (group in the high byte).
enum : uint16_t {
    kSHMouseIdle = 0x0001,
    kSHMousePressed = 0x0002,
    kSHMouseSelecting = 0x0003,
    kSHMouseSelectingMore = 0x0004,
    kSHMouseDoubleClicked = 0x0005,
    kSHMouseDragPressed = 0x0101,
    kSHMouseDragging = 0x0102,
    kSHMouseDividerStart = 0x0201,
    kSHMouseDividerMoving = 0x0202,
};

class SHcCellPaneMouse final : public TKcStateMachine {
public:
    // The machine of the pane over its constant tables (four groups); stopped until the pane
    // starts it.
    SHcCellPaneMouse(SHcCellPane* pane, uint32_t dividersAllowed);
    // A machine deleted while it holds the mouse lets it go, or input would wait for good.
    ~SHcCellPaneMouse() override;

    SHcCellPane* pane;
    uint32_t hitColumn = 0, hitRow = 0;
    uint32_t selectionMode = 0;
    uint32_t dragCommand = 0;
    uint32_t fillAxis = 0;
    int32_t feedback[4] = {};
    uint32_t target[6] = {};
    uint32_t offsetColumn = 0, offsetRow = 0;
    TDcRange* dragged = nullptr;  // held while it is dragged
    uint32_t dragFlags = 0;
    SHcCellPane* dragPane = nullptr;
    uint32_t rangeIndex = 0;
    uint32_t dividerKind = 0;
    int32_t dividerPosition = 0;
    uint32_t inside = 0;
    uint32_t keyboardMode = 0;
    uint32_t dividersAllowed;
    uint32_t busy = 0;
    uint32_t skipDoubleClick = 0;
    // The end of the highlighted range as the machine last showed it (the pane keeps its
    // highlight with ordered corners).
    uint32_t endColumn = 0, endRow = 0;
    uint32_t dropEffects = 0;  // of the drag event last seen (kTKDropCopy...), 0 for the mouse's
};

// The press classifier: the hit cell of the event's point (scrolled by the automatic-scroll
// step outside the pane), the keyboard-extend flag, and the machine event a mapped code
// becomes: a secondary press 9, a press by a title divider 8 (its kind kept), a double click
// with Alt 7.
int32_t SHClassifyCellPress(SHcCellPaneMouse* machine, TKEventRecord* event, int32_t mapped);
// The worksheet view that acts for the pane: the host view of the pane's worksheet view.
SHWorksheetViewBase* SHCellPaneHostView(SHcCellPane* pane);

// The actions (shcellpanemouseselect.cpp); each answers 1.
// Reset with a mode (0, 1 or 2): tracking cleared (a drag's feedback frame taken off first),
// the machine's fields cleared, the dragged range let go and the drag service's drag ended,
// a divider line still drawn erased, the mouse capture released.
uint16_t SHCellPaneMouseReset(SHcCellPaneMouse* machine, uint32_t mode);
uint16_t SHCellPaneMousePress(SHcCellPaneMouse* machine, TKEventRecord* event);
uint16_t SHCellPaneMouseExtend(SHcCellPaneMouse* machine);
uint16_t SHCellPaneMouseRelease(SHcCellPaneMouse* machine);
uint16_t SHCellPaneMouseDoubleClick(SHcCellPaneMouse* machine, TKEventRecord* event);
// The block of data around the cell becomes the selection; a blank cell beeps.
uint16_t SHCellPaneMouseRegion(SHcCellPaneMouse* machine);
uint16_t SHCellPaneMouseContextMenu(SHcCellPaneMouse* machine);
// The title dividers (shcellpanemousedivider.cpp): the divider kind a press lies by (0: none);
// the start captures the mouse and draws the line where the titles end, a move draws it at
// the far edge of the cell under the pointer, the end freezes the titles before that cell
// (none when it is the first title line); a line still drawn is erased.
uint32_t SHCellPaneDividerAt(SHcCellPaneMouse* machine, TKEventRecord* event);
uint16_t SHCellPaneDividerStart(SHcCellPaneMouse* machine);
uint16_t SHCellPaneDividerMove(SHcCellPaneMouse* machine, TKEventRecord* event);
uint16_t SHCellPaneDividerEnd(SHcCellPaneMouse* machine, TKEventRecord* event);
void SHCellPaneEraseDivider(SHcCellPaneMouse* machine);
// The selection command of the view for a mode: the block from the cell pointer to the cell
// becomes the active range and the highlight (kTKCmdSelect), joins the selection
// (kTKCmdSelectAdd), or becomes the current block of a selection of several (kSHMethodReshape;
// without one, the active range as for a new selection).
void SHCellPaneRunSelection(SHcCellPaneMouse* machine, uint32_t column, uint32_t row, uint32_t mode);
// The block becomes the view's selection, as the selection command makes it.
void SHCellPaneSelectBlock(SHcCellPaneMouse* machine, uint32_t firstColumn, uint32_t firstRow,
                           uint32_t lastColumn, uint32_t lastRow);

// Dragging ranges (shcellpanedrag.cpp). The press classifier's answer for a press on the
// selection's frame (kSHMouseOnBorder, kSHMouseOnHandle) or none (-1).
int32_t SHCellPaneFrameAt(SHcCellPaneMouse* machine, int32_t x, int32_t y);
// The drag events' hit cell, drag pane and effects (the pointer update of group 1).
int32_t SHCellPaneDragPoint(SHcCellPaneMouse* machine, TKEventRecord* event, int32_t mapped);
// Whether the drag service drags a range of this application (the drag-in test).
bool SHCellPaneDragsRange();
// Start drag: the selection is the dragged range, its block framed; a move (a copy with Ctrl)
// from the frame, a fill from the handle.
uint16_t SHCellPaneDragStart(SHcCellPaneMouse* machine, TKEventRecord* event, int32_t kind);
// Drag out: the first move from the frame moves the block, then a move or copy is handed to
// the drag service with the worksheet's drag object.
uint16_t SHCellPaneDragOut(SHcCellPaneMouse* machine);
// Drag move: the block follows the pointer (a fill grows it along one axis), framed anew.
uint16_t SHCellPaneDragMove(SHcCellPaneMouse* machine, TKEventRecord* event);
// Drag enter: a range dragged in from another view is copied to where the pointer is.
uint16_t SHCellPaneDragEnter(SHcCellPaneMouse* machine, TKEventRecord* event);
uint16_t SHCellPaneDragLeave(SHcCellPaneMouse* machine);
// The feedback frame of a drag taken off the screen (the reset's first step).
void SHCellPaneEraseDragFrame(SHcCellPaneMouse* machine);
// The drop (shcellpanedrop.cpp); place 0 is a release before the block moved.
uint16_t SHCellPaneDrop(SHcCellPaneMouse* machine, uint32_t placed);
