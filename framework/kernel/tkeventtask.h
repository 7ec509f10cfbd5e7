// The event task: window messages reach the application through a task of priority 63 that
// takes at most one message a run from the Win32 queue, by class of message, and translates
// and dispatches it. The application always has one current event task; a modal loop pushes
// one with restricted pump flags, waits for its end and gets the previous one back.
#pragma once

#include "framework/kernel/tktask.h"

#include "platform/win32/w32message.h"

#include <cstdint>

class TKcAppl;

// Modes.
enum : uint8_t { kTKPumpMain = 0, kTKPumpOne = 1, kTKPumpUntilEmpty = 2, kTKPumpModal = 3 };
// Pump flags.
enum : uint16_t { kTKPumpNoKeyboard = 0x1, kTKPumpNoMouse = 0x2, kTKPumpWaitCursor = 0x4 };
// Results of TKPumpPeekMessage.
enum : uint32_t {
    kTKPumpQuit = 0,  // WM_QUIT was taken
    kTKPumpNothing = 1,
    kTKPumpDropped = 2,  // a message was dropped, or only the wait cursor was shown
    kTKPumpBreak = 3,  // user break
    kTKPumpTaken = 4,  // a message to dispatch
};

class TKcEventTask : public TKcTask {
public:
    TKcEventTask(TKcAppl* app, uint8_t mode, TKcEventTask* previous, uint16_t objectMode);
    // The previous task becomes current again; without one the main loop ends.
    ~TKcEventTask() override;
    void Run() override;  // TKEventTaskRun
    void* CastTo(TKClassId id) override;  // only 0

    TKcAppl* app;
    TKcEventTask* previous;
    uint8_t mode;
    uint16_t pumpFlags = 0;
};

// A new current event task of the mode; the old one is held until it comes back.
TKcEventTask* TKNewEventTask(TKcAppl* app, uint8_t mode);
// Restricts the pump to neither keyboard nor mouse; periodic also shows the wait cursor on
// mouse moves and (for the application's current task) switches periodic painting on.
void TKEventTaskSetMode(TKcEventTask* task, uint32_t periodic);
// Waiting mode, while a script waits for the user: the pump takes keys and clicks again, and
// periodic painting, when it was on, goes off.
void TKEventTaskSetWait(TKcEventTask* task);
// While the application waits (documents closing): a nested event task that pumps until the
// queue is empty runs at priority 61, then the keys and clicks typed meanwhile are dropped.
// Nothing without a current event task.
void TKRunNestedEventLoop(TKcAppl* app);
// The poll callback: makes the task ready when a message waits (answers 1).
uint32_t TKEventTaskPoll(TKcTask* task);
// Takes at most one message by the classes that the pump flags allow; a result code.
uint32_t TKPumpPeekMessage(MSG* message, uint16_t flags);
// A modal event task stored in *holder; the running task waits until it ends.
void TKRunModalEventTask(TKcEventTask** holder);
// Removes the pending keyboard (0x100..0x108) and mouse (0x200..0x209) messages asked for.
void TKFlushInput(int keyboard, int mouse);
// Whether the window system's own quit message is pending (the queue holds WM_QUIT).
int TKNativeQuitPending();
// 1 when Ctrl+Break is down and the application's active window is the foreground window.
uint32_t TKUserBreakDown();
// 1 when the window's class is the dialog container "TVSDLGContainer40" (case ignored).
uint32_t TKIsDialogContainer(HWND window);
