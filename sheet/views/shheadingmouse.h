// The mouse in the heading panes: a state machine per column heading, row heading and corner
// box pane that selects whole columns, rows or the sheet, resizes columns and rows by dragging
// their borders (a border dragged to zero hides the band, an unhide border shows it again),
// fits them by double-clicking a border, and opens the context menu on a right press; the
// size tip shows the new size while a border is dragged.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkstatemachine.h"

#include <array>
#include <cstdint>
#include <string>

class SHcHeadingPane;
class SHcPane;
class SHWorksheetViewBase;
class TDcRange;
class TKEventRecord;

// Event classes of the heading machine.
enum : int32_t {
    kSHHeadPressCell = 0,
    kSHHeadPressBorder = 1,
    kSHHeadMove = 2,
    kSHHeadRelease = 3,
    kSHHeadDoubleClick = 4,  // the corner box's, which no transition takes
    kSHHeadFit = 5,
    kSHHeadFitShift = 6,  // Shift with a double click on a column border
    kSHHeadRightPress = 7,
};
// States: group 0 selects, group 1 resizes.
enum : uint16_t {
    kSHHeadIdle = 0x0001,
    kSHHeadPressed = 0x0002,
    kSHHeadDragging = 0x0003,
    kSHHeadDraggingOn = 0x0004,
    kSHHeadArmed = 0x0101,
    kSHHeadResizing = 0x0102,
};
// How near a border a point must be: 4 units for columns, 2 for rows; at most 240 characters
// wide and 255 points high by dragging.
inline constexpr int32_t kSHColumnBorderReach = 4;
inline constexpr int32_t kSHRowBorderReach = 2;
inline constexpr int32_t kSHMaxDragWidth = 240;
inline constexpr int32_t kSHMaxDragHeight = 255;

class SHcHeadingMachine final : public TKcStateMachine {
public:
    // The machine of a heading pane over its constant tables, started in its idle state.
    explicit SHcHeadingMachine(SHcHeadingPane* pane);
    ~SHcHeadingMachine() override;  // lets the selection it made go

    SHcHeadingPane* pane;
    uint32_t hitColumn = 0, hitRow = 0;
    uint32_t command = 0;
    SHcPane* target = nullptr;
    uint32_t rangeIndex = 0;
    uint32_t unchanged = 0;
    uint32_t notify = 0;
    uint32_t unhide = 0;
    uint32_t drag = 0;
    int32_t resizeStart = 0, resizeEnd = 0;  // owner coordinates: the fixed and the moving edge
    int32_t resizeUnit = 0;
    // Where the selection began and where it is (the pane's own anchor follows the cell pointer).
    uint32_t anchorColumn = 0, anchorRow = 0, currentColumn = 0, currentRow = 0;
    TDcRange* made = nullptr;  // the selection the machine made, held until the next one
    std::array<uint32_t, 4> added{};  // the bands a Ctrl press drags out, added on the release
};

// The hit test of a heading pane (the classifier of presses, releases, moves and double
// clicks in the select group): the hit cell, the border flags, the cursor, and the class.
int32_t SHHeadingHitTest(SHcHeadingMachine* machine, TKEventRecord* event);
// The resize group's actions (shheadingresize).
void SHHeadingStartResize(SHcHeadingMachine* machine, TKEventRecord* event);
void SHHeadingTrackResize(SHcHeadingMachine* machine, TKEventRecord* event);
void SHHeadingEndResize(SHcHeadingMachine* machine);
void SHHeadingCancelResize(SHcHeadingMachine* machine);
// Fit: the whole selected band holding the hit column (row), else that one line, fitted to its
// contents.
void SHHeadingFit(SHcHeadingMachine* machine);
// The whole-column (kind 1) or whole-row (kind 2) selection of the worksheet that holds the
// line, as first and last line: false when there is none.
bool SHHeadingSelectedBand(SHcHeadingPane* pane, uint32_t line, uint32_t* first, uint32_t* last);
// The worksheet view the heading pane lies in, or null.
SHWorksheetViewBase* SHHeadingView(SHcHeadingPane* pane);

// The size tip of the worksheet view: type 1 a column label, 2 a row label, 3 a width, 4 a
// height, placed by its type; hidden again.
enum : uint32_t { kSHTipColumn = 1, kSHTipRow = 2, kSHTipWidth = 3, kSHTipHeight = 4 };
void SHViewShowSizeTip(SHWorksheetViewBase* view, uint32_t type, int32_t value);
void SHViewHideSizeTip(SHWorksheetViewBase* view);
// The text the size tip shows (empty before it first showed).
std::string SHSizeTipText(SHWorksheetViewBase* view);
