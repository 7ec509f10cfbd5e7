// The worksheet view's cell-pointer moves and selection commands: what its keyboard machine's
// transitions run. A held key moves the cell pointer on the worksheet at each repeat, and its
// release makes the moved cell the active range; Shift (or an entry pointing at cells) extends
// the selection from the cell pointer instead; a typed key opens the in-cell editor.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class SHcKeyboardMachine;
class SHcMVDS;
class TKcNRoot;
class TKcObject;
class SHWorksheetViewBase;
class TKEventRecord;
struct SHViewMove;

// Parts cleared by Del and Ctrl+Del.
enum : uint32_t { kSHClearContents = 1, kSHClearEverything = 63 };
inline constexpr uint32_t kSHPointRangeFlags = 16;  // F4's start of pointing
// Scroll-bar codes of a scroll notice.
enum : uint32_t {
    kSHBarLast = 256,
    kSHBarFirst = 512,
    kSHBarLineBack = 1024,
    kSHBarLineOn = 2048,
    kSHBarPageBack = 4096,
    kSHBarPageOn = 8192,
    kSHBarThumbReleased = 0x4000,  // the thumb let go at its position
    kSHBarThumbMoving = 0x8000,  // the thumb dragged to a position
    kSHBarEnd = 0x10000,  // the bar's input ended
};

// The view that the keys act on: the host view when it is a worksheet view, else the view.
SHWorksheetViewBase* SHKeyHostView(SHWorksheetViewBase* view);
// The cell pointer's cell made the selection (the active range), as Escape makes it: for a
// character typed while no range of the view's worksheet is the application's active view, so
// that it starts an entry.
void SHSelectCellPointer(SHcKeyboardMachine* machine);
// SHQueueCellPointerMove: a move class in the ready state. Arrows and screens are left to the
// repeat group (0); Home, End, Ctrl+Home and Ctrl+End are made at once (kSHKeyStayReady);
// End leaves the next arrow a move to the end of its block; Escape makes the cell pointer the
// selection.
uint32_t SHQueueCellPointerMove(SHcKeyboardMachine* machine, int32_t moveClass, TKEventRecord* event);
// SHRepeatCellPointerMove: one step of a held key: the cell pointer moved (or, with Shift, the
// selection's far corner) by the event's repeat; a step refused at the sheet's edge beeps and
// is not counted. Always 0.
uint32_t SHRepeatCellPointerMove(SHcKeyboardMachine* machine, int32_t moveClass, TKEventRecord* event);
// SHFinishCellPointerMove: the held key went up (or another came): the moved cell or the
// extended selection becomes the active range, the repeat data cleared. Always 0.
uint32_t SHFinishCellPointerMove(SHcKeyboardMachine* machine);
// SHSelectWholeBands: the selection's columns (class 26), rows (27) or the whole sheet (28)
// over the worksheet's own range; a selection that has them already only beeps (an error).
uint32_t SHSelectWholeBands(SHcKeyboardMachine* machine, int32_t bandsClass);
// SHAnchorDot: "." in range mode moves the cell pointer, the selection's anchor, to the
// selection's next corner clockwise; the selection stays.
uint32_t SHAnchorDot(SHcKeyboardMachine* machine);
// SHStartCellEdit: the in-cell editor opened on the view's focus pane with the starting event;
// kTKErrNotSupported without a pane or while a drag runs.
uint32_t SHStartCellEdit(SHWorksheetViewBase* view, TKEventRecord* event);
// SHExecuteMove: a view command by id (MoveCellPointer, MoveOrigin, SetOrigin) executed on the
// view's worksheet with its view data as source, in a transient undo step; the command's
// answer, 0 when it was refused or could not run (the caller beeps).
uint32_t SHExecuteMove(SHWorksheetViewBase* view, uint32_t command, uint32_t code, uint32_t count);
// The views' part of the worksheet's view commands (SHSetViewMoveHook): the moved cell pointer
// shown in the source's view (scrolled to) and every view of the worksheet, or the frame turned
// to the other sheet it moved to; the panes scrolled by a move class or to a line.
uint32_t SHViewShowMove(SHcMVDS* ws, TKcObject* source, const SHViewMove& move);
// SHMarkScrolled: the worksheet's scrolled word set (the user scrolled a pane: its scroll
// ranges only shrink back) or cleared (the cell pointer moved), undo-logged.
void SHMarkScrolled(SHcMVDS* ws, bool scrolled);
// SHMoveOrigin: the view scrolled by a move class (arrows and screens) count times without
// moving the cell pointer (Scroll Lock, scroll bars); whether its origin moved.
bool SHMoveOrigin(SHWorksheetViewBase* view, int32_t moveClass, uint32_t count);
// SHSetOrigin: the view's first column (columns) or first row scrolled to a line, snapped to
// a shown one.
void SHSetOrigin(SHWorksheetViewBase* view, bool columns, uint32_t line);
// SHScrollBarAction: a scroll bar's notice (class 38 from the horizontal bar, 39 from the
// vertical one): its lines and pages scroll the view, its ends go to the sheet's first or last
// column or row; a dragged thumb shows the column or row of its position in the position tip,
// and let go scrolls the view there (the tip hidden). Always 0.
uint32_t SHScrollBarAction(SHcKeyboardMachine* machine, int32_t barClass, TKEventRecord* event);
// SHClearSelection: Del (class 15) clears the contents of the active selection, Ctrl+Del (49)
// everything, when the active view is a worksheet range that can be cleared (every block of a
// selection of several). Always 0.
uint32_t SHClearSelection(int32_t clearClass);
// SHClassicMenu: the worksheet shows the classic menu, unless the active view shows it itself.
uint32_t SHClassicMenu(SHWorksheetViewBase* view);
// SHRunKeyMacro: the macro named after a Ctrl+letter key ("\\A") runs when the worksheet's own
// document holds it; a key without one does nothing. Always 0.
uint32_t SHRunKeyMacro(SHcKeyboardMachine* machine);
// The macro of a Ctrl+letter key ("\\A") in the worksheet's own document, or null.
TKcNRoot* SHKeyMacroOf(SHcMVDS* ws, uint32_t letter);
// SHAsianCharCommand: control character 28 runs the application's command in an Asian country.
uint32_t SHAsianCharCommand();
// SHPointRange: F4 starts pointing, anchored, on the view of the worksheet's active sheet;
// kTKErrNotSupported without one.
uint32_t SHPointRange(SHWorksheetViewBase* view);
// SHViewShowCursorInPanes: the cell pointer frame shown or hidden in the view's active pane
// (its cell repainted); nothing when the pane shows it so already.
void SHViewShowCursorInPanes(SHWorksheetViewBase* view, bool show);
// SHPaneEdgeScroll: before a held key's step, whether the view's active pane will scroll (the
// cell pointer at its edge in an arrow's direction, a screen key short of the pane's limit,
// an End move always, a sheet change never); when it will, the cell pointer is hidden and the
// pane repainted at once. Only while the pane shows the cell pointer.
bool SHPaneEdgeScroll(SHWorksheetViewBase* view, int32_t moveClass, bool toEnd);
// The cell pointer that a held key's scrolling hid shown again (the key's release, a reset).
void SHShowHiddenCursor(SHcKeyboardMachine* machine);
// SHTrackingMove: the cell pointer moved inside the view's tracked object, else the active
// selection, which stays: Enter, Tab and their Shift (classes 32 to 35, the arrows while
// tracking) one cell across the range, wrapping from its last row (column) to the next column
// (row) and from its last cell to its first; Ctrl+Enter and Ctrl+Shift+Enter (36, 37) to the
// first cell of the previous or next range of a multiple selection; Home and End while
// tracking (43, 44) to the range's first and last cell. Hidden cells are stepped over.
// kTKErrNotSupported without a selection and for the sheet steps (45, 46), which a selection
// of one sheet does not make.
uint32_t SHTrackingMove(SHcKeyboardMachine* machine, int32_t trackClass);
