// Window utilities: moving a window with the popup it owns, its text in the undo log,
// scrolling and validating through the system, the input state machine's current task,
// event positions in window and client units, rectangle answers to queries, lookups of the
// active frame, the frame-mode table, and objects by class up the object chain.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/windows/tkwevent.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcSysWindow;
class TKcWindow;
class TKcTask;
class TKcInputStateMachine;
class TKcMemberIface;
class TKViewState;

// The title-bar highlight of an OS/2 frame (its child 32771); nothing without one.
void TKFrameHiliteTitle(HWND frame, uint32_t on);
// Moves the window by its system window's move; a window just above it in z-order that it
// owns moves by the same offset. (A frame's own Move is this: it must not call that again.)
void TKWindowMoveWithOwned(TKcSysWindow* window, int32_t x, int32_t y, uint32_t flags);
int32_t TKWindowGetText(TKcWindow* window, int32_t size, char* buffer);
// Writes an undo record that sets the window's present text back.
void TKWindowSaveTextUndo(TKcWindow* window);
// ScrollWindowEx with the rectangles converted; the uncovered part into update and *out.
INT TKWindowScroll(HWND hwnd, int32_t dx, int32_t dy, const WGLRECT* scroll, const WGLRECT* clip, HRGN update,
                   WGLRECT* out, UINT flags);
BOOL TKWindowValidate(HWND hwnd, const WGLRECT* rect);

// The input state machine's current task: setting ends the one there is first; clearing
// leaves the slot alone when another task is current.
uint32_t TKWindowSetTask(TKcInputStateMachine* machine, TKcTask* task);
uint32_t TKWindowClearTask(TKcInputStateMachine* machine, TKcTask* task);

// A rectangle-query event's answer.
void TKViewSetRect(TKEventRecord* event, const int32_t rect[4], uintptr_t data);
// Positions of events in window units (mapped through the target's own context, if any).
void TKViewGetPosition(TKEventRecord* event, int32_t* x, int32_t* y);  // of a drag
void TKEventSetPosition(TKEventRecord* event, int32_t x, int32_t y);  // into a mouse payload
void TKEventGetClientPos(TKEventRecord* event, int32_t* x, int32_t* y);  // less the global offset
void TKEventGetSize(TKEventRecord* event, int32_t* width, int32_t* height);  // of a frame change
void TKMapPoint(TKcWindow* window, int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint32_t mode);

// The active top-level window: the active frame, else the main frame; null without either.
TKcWindow* TKGetActiveFrame();
TKViewState* TKActiveFrameState();  // the active frame's view-state record, or null
// The first word (the flags) of a mode's record in the frame-mode table; 0 past mode 24.
uint32_t TKFrameModeWord(uint32_t mode);
// A mode's record: flags, indicator id, name string id, property id, property value.
const uint32_t* TKFrameModeRecord(uint32_t mode);  // null past mode 24

// The next object up for searches: the named-root owner, or the object itself for a data set.
TKcObject* TKObjectParentForFind(TKcObject* object);
// From the object up, the first that answers the sheet trait 0x01181600, as that object.
TKcObject* TKFindSheetObjectUp(TKcObject* object);
// The serving interface of a class id: searched from an object, or the scopes 0, -1, -2, -3.
TKcMemberIface* TKFindClassObjectIn(TKcObject* scopeOrObject, uint32_t classId, TKcObject** serving,
                                    TKcObject** document);
// Whether the object's window shows (its native window visible); 0 without one.
uint32_t TKPartIsVisible(TKcObject* object);
// Whether a menu holds the input: the focus or the mouse capture is a menu window.
bool TKMenuHasInput();
// The native focus to the window, unless a menu has it.
TKcWindow* TKFocusUnlessMenu(TKcWindow* window);
// A text of the user-interface code page for the platform, at most size bytes with its zero.
void TKStrConvertForPlatform(char* buffer, const char* text, uint32_t size);
// A chiselled frame: flags 0x10 draws every line in style a; otherwise the outline is a dark
// line (none with 0x100), the light and dark lines b and c (swapped with 0x01).
void TKChiselFrame(WGLHCTX context, const WGLRECT* rect, uint16_t a, uint16_t b, uint16_t c, uint32_t flags);
inline TKcObject* TKScope(int32_t code) { return reinterpret_cast<TKcObject*>(intptr_t(code)); }
