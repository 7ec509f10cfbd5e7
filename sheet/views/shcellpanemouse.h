// The cell pane's mouse machine (SHcCellPaneMouse): the state machine every mouse event of a
// cell pane is fed to. Group 0 selects cells and ranges with the mouse (press, drag, release,
// double click, secondary press); groups 1 to 3 (dragging ranges, title dividers, foreign
// drops) keep their error lists only. The tables
// are constant data; which event a press becomes is decided by the pane's press classifier.
#pragma once

#include "framework/kernel/tkstatemachine.h"

#include <cstdint>

class SHcCellPane;
class SHWorksheetViewBase;
class TKEventRecord;

// Machine events (the press classifier's answers).
enum : int32_t {
    kSHMousePress = 0,
    kSHMouseOnBorder = 1,
    kSHMouseOnFillHandle = 3,
    kSHMouseMove = 4,
    kSHMouseRelease = 5,
    kSHMouseDoubleClick = 6,
    kSHMouseRegion = 7,  // a double click with Alt
    kSHMouseOnDivider = 8,
    kSHMouseSecondary = 9,
    kSHMouseLeave = 10,
    kSHMouseDrop = 11,
    kSHMouseCellObject = 12,
};
// Selection modes: the command the release runs.
enum : uint32_t {
    kSHSelectNew = 0x01004F00,
    kSHSelectAdd = 0x01004F01,
    kSHSelectInside = 0x01004F02,  // pressed on a selected cell with the add modifier
    kSHSelectExtend = 0x0118150F,
};
// States of the groups (group in the high byte).
enum : uint16_t {
    kSHMouseIdle = 0x0001,
    kSHMousePressed = 0x0002,
    kSHMouseSelecting = 0x0003,
    kSHMouseSelectingMore = 0x0004,
    kSHMouseDoubleClicked = 0x0005,
};
class SHcCellPaneMouse final : public TKcStateMachine {
public:
    // The machine of the pane over its constant tables (four groups); stopped until the pane
    // starts it.
    SHcCellPaneMouse(SHcCellPane* pane, uint32_t dividersAllowed);

    SHcCellPane* pane;
    uint32_t hitColumn = 0, hitRow = 0;
    uint32_t selectionMode = 0;
    uint32_t dragCommand = 0;
    uint32_t fillAxis = 0;
    int32_t feedback[4] = {};
    uint32_t target[6] = {};
    uint32_t offsetColumn = 0, offsetRow = 0;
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
};

// The press classifier: the hit cell of the event's point (scrolled by the automatic-scroll
// step outside the pane), the keyboard-extend flag, and the machine event a mapped code
// becomes: a secondary press 9, a double click with Alt 7.
int32_t SHClassifyCellPress(SHcCellPaneMouse* machine, TKEventRecord* event, int32_t mapped);
// The worksheet view that acts for the pane: the host view of the pane's worksheet view.
SHWorksheetViewBase* SHCellPaneHostView(SHcCellPane* pane);

// The actions (shcellpanemouseselect.cpp); each answers 1.
// Reset with a mode (0, 1 or 2): tracking cleared, the machine's fields cleared, the mouse
// capture released.
uint16_t SHCellPaneMouseReset(SHcCellPaneMouse* machine, uint32_t mode);
uint16_t SHCellPaneMousePress(SHcCellPaneMouse* machine, TKEventRecord* event);
uint16_t SHCellPaneMouseExtend(SHcCellPaneMouse* machine);
uint16_t SHCellPaneMouseRelease(SHcCellPaneMouse* machine);
uint16_t SHCellPaneMouseDoubleClick(SHcCellPaneMouse* machine, TKEventRecord* event);
// The block of data around the cell becomes the selection; a blank cell beeps.
uint16_t SHCellPaneMouseRegion(SHcCellPaneMouse* machine);
uint16_t SHCellPaneMouseContextMenu(SHcCellPaneMouse* machine);
// The selection command of the view for a mode: the block from the cell pointer to the cell
// becomes the active range and the highlight.
void SHCellPaneRunSelection(SHcCellPaneMouse* machine, uint32_t mode, uint32_t column, uint32_t row);
