// The event task: its life as the application's current pump, the pump's classes of
// messages, and one message a run handed to the filter, the hook or the window.
#include "framework/kernel/tkeventtask.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkperiodicpaint.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkwait.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32window.h"

#include <strings.h>

namespace {

// Feeds window messages to the application from a scheduled task, handling at most one per run.
// The poll callback makes the task ready when a message waits; a run then fetches one through the
// pump, offers it to the filter and the pre-translate hook, and otherwise dispatches it. Event
// tasks form a stack through their previous links, with the application's current task on top.
// Creating one holds the task below, and destroying it gives that task back its pump role. The
// pump flags decide whether messages are fetched freely or class by class.
constexpr uint16_t kEventTaskFlags = kTKTaskReady | kTKTaskPump;
constexpr uint8_t kEventTaskPriority = 63;
constexpr uint8_t kNestedPriority = 61;
constexpr UINT kDdeFirst = 0x3E0;
constexpr UINT kDdeLast = 0x3E8;
constexpr WPARAM kHitSystemMenu = 3;
constexpr WPARAM kHitMenu = 5;
constexpr WPARAM kHitClose = 20;

bool Peek(MSG* m, UINT first, UINT last, UINT remove)
{
    return PeekMessageA(m, 0, first, last, remove) != FALSE;
}
bool Take(MSG* m, UINT first, UINT last) { return Peek(m, first, last, PM_REMOVE); }

// The restricted pump: one class of messages after the other, in this order.
uint32_t PeekRestricted(MSG* m, uint16_t flags)
{
    // The quit check must come first: WM_QUIT (0x12) lies in the range peeked next and would be
    // taken as an ordinary message. Here it stays queued.
    if (Peek(m, WM_QUIT, WM_QUIT, PM_NOREMOVE) && TKNativeQuitPending()) return kTKPumpNothing;
    if (Peek(m, 0x0000, 0x00FF, PM_NOREMOVE)) {
        // The message is peeked before it is removed, so that a close request for a dialog
        // container can stay in the queue.
        if (m->message == WM_CLOSE && TKIsDialogContainer(m->hwnd)) return kTKPumpNothing;
        Take(m, m->message, m->message);
        return kTKPumpTaken;
    }
    if (Take(m, 0x0109, 0x01FF)) return kTKPumpTaken;
    // This test must precede the wider range below, which would otherwise remove registered
    // messages too.
    if (Peek(m, W32_FIRST_REGISTERED_MESSAGE, 0xFFFF, PM_NOREMOVE)) return kTKPumpNothing;
    if (Peek(m, 0x020A, 0xFFFF, PM_NOREMOVE)) {
        if (m->message >= WM_USER && TKIsDialogContainer(m->hwnd)) return kTKPumpNothing;
        Take(m, m->message, m->message);
        return kTKPumpTaken;
    }
    if (!(flags & kTKPumpNoKeyboard) && Take(m, WM_KEYFIRST, WM_KEYLAST)) return kTKPumpTaken;
    // Mouse moves are consumed here just to show the wait cursor, so they never reach a window.
    if ((flags & kTKPumpWaitCursor) && Take(m, WM_MOUSEMOVE, WM_MOUSEMOVE)) {
        static HCURSOR wait = LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT));
        SetCursor(wait);
        return kTKPumpDropped;
    }
    if (!(flags & kTKPumpNoMouse) && Take(m, WM_MOUSEFIRST, 0x0209)) return kTKPumpTaken;
    return kTKPumpNothing;
}

// A click on the system menu, a menu or the close box of a window a restricted pump took.
bool NonClientDrop(const MSG* m)
{
    // Non-client mouse messages arrive through the low range 0x0000..0x00FF, which ignores the
    // no-mouse flag, so these clicks have to be filtered out separately.
    if (m->message < 0xA0 || m->message > 0xA9) return false;
    return m->wParam == kHitSystemMenu || m->wParam == kHitMenu || m->wParam == kHitClose;
}

void AnnounceUpdate(TKcAppl* app)
{
    // Clearing the flag after posting gives one notice for each time it is set, although a run
    // calls this twice.
    if (!(app->flags & kTKApplUpdatePending)) return;
    app->PostNotice(kTKNoticeUpdatePending, 0);
    TKAppSetUpdatePending(app, 0);
}

}  // namespace

TKcEventTask::TKcEventTask(TKcAppl* application, uint8_t pumpMode, TKcEventTask* before, uint16_t objectMode)
    : TKcTask("TESK Event Task", TKEventTaskPoll, kEventTaskPriority, 0, kEventTaskFlags, kTKModeBase),
      app(application),
      previous(before),
      mode(pumpMode)
{
    TKConstructed(this, objectMode);
}

// A current task hands its role back to the previous one and sets periodic painting from that
// task's keyboard flag. A task deeper in the stack is just unlinked: with C above B above A,
// destroying B makes A the previous of C, and A stays held until C ends.
TKcEventTask::~TKcEventTask()
{
    if (app->eventTask == this) {
        app->eventTask = previous;
        if (previous) {
            previous->state |= kTKTaskPump;
            TKTaskRelease(previous);
            TKSetPeriodicPaint(app, previous->pumpFlags & kTKPumpNoKeyboard);
        } else if (app->scheduler) {
            app->scheduler->idle = nullptr;
        }
    } else {
        for (TKcEventTask* t = app->eventTask; t; t = t->previous) {
            if (t->previous != this) continue;
            t->previous = previous;
            break;
        }
    }
    if (pumpFlags & kTKPumpWaitCursor) {
        pumpFlags &= ~kTKPumpWaitCursor;
        SetCursor(app->currentCursor);
    }
}

void* TKcEventTask::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

uint32_t TKPumpPeekMessage(MSG* m, uint16_t flags)
{
    if (!Peek(m, 0, 0, PM_NOREMOVE)) return kTKPumpNothing;
    if (TKUserBreakDown()) {
        // Only the input classes that the flags block are flushed; permitted input stays queued.
        TKFlushInput(flags & kTKPumpNoKeyboard, flags & kTKPumpNoMouse);
        return kTKPumpBreak;
    }
    uint32_t result;
    if (!(flags & (kTKPumpNoKeyboard | kTKPumpNoMouse))) {
        // The peek above found a message, so this call is not expected to wait. GetMessageA
        // returns 0 for WM_QUIT.
        result = GetMessageA(m, 0, 0, 0) == 0 ? kTKPumpQuit : kTKPumpTaken;
    } else {
        result = PeekRestricted(m, flags);
        if (result == kTKPumpTaken && NonClientDrop(m)) result = kTKPumpDropped;
    }
    TKcAppl* app = TKGetApp();
    // The message has already left the queue, so changing the result to dropped discards it.
    if (result == kTKPumpTaken && app && app->pumpSwitch[2] && (app->pumpSwitch[0] || app->pumpSwitch[1]) &&
        m->message >= kDdeFirst && m->message <= kDdeLast)
        result = kTKPumpDropped;
    return result;
}

void TKcEventTask::Run()
{
    AnnounceUpdate(app);
    MSG m{};
    uint32_t r = TKPumpPeekMessage(&m, pumpFlags);
    bool end = false;
    switch (r) {
    case kTKPumpTaken: {
        if (mode == kTKPumpOne)
            end = true;
        else
            TKTaskActivate(this);
        // The first taker wins: the hook is asked only if the filter declined, and the window gets
        // the message only if both did.
        bool taken = app->messageFilter && app->messageFilter->Filter(&m);
        if (!taken && app->preTranslate) taken = app->preTranslate(app->preTranslateArgument, &m);
        if (!taken) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        break;
    }
    case kTKPumpQuit:
        // A nested pump ends with the quit; the task below it gets the quit again.
        end = true;
        // Fetching the quit removed it from the queue, so it is posted again with the same exit
        // code for the task below.
        if (previous) PostQuitMessage(INT(m.wParam));
        break;
    case kTKPumpBreak:
        app->PostNotice(kTKNoticeUserBreak, 0);
        TKTaskActivate(this);
        break;
    case kTKPumpDropped:
        TKTaskActivate(this);
        break;
    default:
        // With nothing to fetch, the main and modal modes live on without being activated here;
        // the poll callback wakes them.
        end = mode == kTKPumpOne || mode == kTKPumpUntilEmpty;
        break;
    }
    // Handling the message may have set the pending flag, so it is checked again.
    AnnounceUpdate(app);
    if (app->followUpTask) TKTaskActivate(app->followUpTask);
    // Destruction comes last because the steps before it still use the task's members.
    if (end) TKTaskDestroy(this);
}

// The old task loses its pump flag and is held before the new one takes over; the new task's
// destructor undoes both. The new pump starts unrestricted, hence periodic painting goes off.
TKcEventTask* TKNewEventTask(TKcAppl* app, uint8_t mode)
{
    TKcEventTask* old = app->eventTask;
    if (old) {
        old->state &= ~kTKTaskPump;
        old->state |= kTKTaskHeld;
    }
    auto* task = new (kTKAllocUnmanaged, kTKGeneralPool) TKcEventTask(app, mode, old, 0);
    app->eventTask = task;
    TKSetPeriodicPaint(app, 0);
    return task;
}

// The pump flags become 0x7 with periodic set and 0x3 without. Passing 0 leaves periodic painting
// as it was.
void TKEventTaskSetMode(TKcEventTask* task, uint32_t periodic)
{
    task->pumpFlags |= kTKPumpNoKeyboard | kTKPumpNoMouse;
    if (periodic) {
        task->pumpFlags |= kTKPumpWaitCursor;
        if (task->app->eventTask == task) TKSetPeriodicPaint(task->app, 1);
    } else {
        task->pumpFlags &= ~kTKPumpWaitCursor;
    }
}

void TKEventTaskSetWait(TKcEventTask* task)
{
    // With both bits clear the pump takes the unrestricted path, where a wait-cursor bit still set
    // has no effect on mouse moves.
    task->pumpFlags &= ~(kTKPumpNoKeyboard | kTKPumpNoMouse);
    if (task->app->flags & kTKApplPeriodicPaint) TKSetPeriodicPaint(task->app, 0);
}

uint32_t TKEventTaskPoll(TKcTask* task)
{
    MSG m;
    // The message stays in the queue for the run that follows.
    if (!Peek(&m, 0, 0, PM_NOREMOVE)) return 0;
    TKTaskActivate(task);
    return 1;
}

void TKRunModalEventTask(TKcEventTask** holder)
{
    TKcAppl* app = TKGetApp();
    if (!app) return;
    TKcEventTask* task = TKNewEventTask(app, kTKPumpModal);
    *holder = task;
    // The holder is filled before the wait, so code running during the modal loop can already
    // reach the task.
    TKTaskWaitFor(task, task, 0);
}

void TKRunNestedEventLoop(TKcAppl* app)
{
    if (!app || !app->eventTask) return;
    TKcEventTask* waiting = app->eventTask;
    TKcEventTask* nested = TKNewEventTask(app, kTKPumpUntilEmpty);
    TKTaskSetPriority(nested, kNestedPriority);
    // With keyboard and mouse blocked, the pump reports nothing even if keys or clicks are still
    // queued. The nested task therefore ends with them pending, and the flush after the wait
    // removes them.
    TKEventTaskSetMode(nested, 0);
    TKTaskWaitFor(waiting, nested, 0);
    TKFlushInput(1, 1);
}

void TKFlushInput(int keyboard, int mouse)
{
    MSG m;
    if (keyboard)
        while (Take(&m, WM_KEYFIRST, WM_KEYLAST)) {}
    if (mouse)
        while (Take(&m, WM_MOUSEFIRST, 0x0209)) {}
}

int TKNativeQuitPending()
{
    MSG m;
    return Peek(&m, WM_QUIT, WM_QUIT, PM_NOREMOVE) && m.message == WM_QUIT;
}

uint32_t TKUserBreakDown()
{
    return (GetKeyState(VK_CANCEL) & 0x8000) && GetActiveWindow() == GetForegroundWindow() ? 1 : 0;
}

uint32_t TKIsDialogContainer(HWND window)
{
    // The buffer keeps up to 32 characters of the class name. The name compared has 17, so a
    // longer one cut off here cannot match by accident.
    char name[33] = {};
    if (!window || GetClassNameA(window, name, sizeof name) <= 0) return 0;
    return strcasecmp(name, "TVSDLGContainer40") == 0 ? 1 : 0;
}
