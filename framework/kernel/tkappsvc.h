// The application's small services: the cursor after a wait, the help library's entry,
// starting a component program, the pop-up closer, keys waiting in the queue, the message
// pump's switches, the event task's cursor states, and forwarding helpers.
#pragma once

#include "framework/kernel/tkclass.h"

#include "platform/win32/w32types.h"

#include <cstdint>

class TKcAppl;
class TKcEventTask;
class TKcObject;
class TKcTask;

// Sets the cursor for the window under the pointer: a framework window sets its own (it is
// sent WM_SETCURSOR), another window of this thread gets its class cursor or the arrow.
void TKRefreshCursor();
// The help library's "WinHelpX" entry with the four values; 0 when it is not loaded.
uint32_t TKCallHelp(TKcAppl* app, HWND window, const char* file, uint32_t command, uintptr_t data);
// The help library's "MoveDlgForHelp" (looked up once) may move a dialog's screen rectangle out
// of the way of its window; its answer, 0 when the library is not loaded or has no such entry.
uint32_t TKHelpMoveDialog(TKcAppl* app, struct RECT* rect);
// Starts component program number (its file name from the component table) with the
// arguments, from the first folder where it starts: the alternative components folder (else
// the program's), the components folder of the install type, the host program's folder. 1
// when it started.
uint32_t TKStartComponentProgram(TKcAppl* app, uint16_t component, const char* arguments);
uint32_t TKKeyPending();  // 1 when a key message waits (it stays queued)
// Installs or removes the hook that closes pop-up windows as soon as they are shown.
void TKSetPopupCloser(TKcAppl* app, uint32_t on);
void TKActivateWhenIdle(TKcTask* task);  // ready when no message waits
// The message pump's switches.
uint32_t TKGetPumpSwitchA(TKcAppl* app);
void TKClearPumpSwitchA(TKcAppl* app);
uint32_t TKGetPumpSwitchB(TKcAppl* app);
void TKSetPumpSwitchC(TKcAppl* app);
void TKClearPumpSwitchC(TKcAppl* app);
// The event task's cursor states: the end of a wait gives keyboard (Resume) and mouse back.
void TKEventTaskEndWait(TKcEventTask* task);
void TKEventTaskResume(TKcEventTask* task);
uint32_t TKIsTopEventTask();  // 1 when the current event task is the running task
// Forwarding helpers.
uint32_t TKObjectActivateView(TKcObject* object);  // its view interface's activation
uint32_t TKFrameReplaceView(TKcObject* oldView, TKcObject* newView);  // the frame manager's replace
