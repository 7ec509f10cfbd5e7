// Modal loops: taking their messages and the queued test actions.
#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32modal_internal.h"
#include "platform/win32/w32msgbox_internal.h"

#include <deque>
#include <mutex>

namespace {

// Feeds modal loops with the calling thread's messages first and queued test actions second. The
// action queue is shared by all threads; an action is taken once, oldest first, by whichever loop
// asks next, and gets that loop's window. actionsMutex is released before an action runs, so the
// action may itself queue more or enter another modal loop.
std::mutex actionsMutex;
std::deque<std::function<void(HWND)>> queued;

// Actions no modal loop ran are reported with the unexpected prompts.
std::vector<std::string> DrainActions()
{
    std::lock_guard<std::mutex> lock(actionsMutex);
    std::vector<std::string> lines;
    if (!queued.empty()) lines.push_back(std::to_string(queued.size()) + " modal action(s) never run");
    queued.clear();
    return lines;
}

}  // namespace

void W32QueueModalAction(std::function<void(HWND window)> action)
{
    // A static initializer runs once, so the drain is registered with the first queued action and
    // not again.
    static bool drainRegistered = (W32RegisterPromptDrain(DrainActions), true);
    (void)drainRegistered;
    std::lock_guard<std::mutex> lock(actionsMutex);
    queued.push_back(std::move(action));
}

void W32QueueDialogPress(INT id)
{
    W32QueueModalAction([id](HWND dialog) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); });
}

bool W32RunQueuedModalAction(HWND window)
{
    std::function<void(HWND)> next;
    {
        std::lock_guard<std::mutex> lock(actionsMutex);
        if (queued.empty()) return false;
        next = std::move(queued.front());
        queued.pop_front();
    }
    next(window);
    return true;
}

W32ModalTake W32ModalTakeMessage(MSG* msg, HWND window, bool actions)
{
    for (;;) {
        if (PeekMessageA(msg, 0, 0, 0, PM_REMOVE)) {
            if (msg->message != WM_QUIT) return W32ModalTake::Message;
            // Taking WM_QUIT used it up; posting it again lets the enclosing loop end too.
            PostQuitMessage(static_cast<INT>(msg->wParam));
            return W32ModalTake::Quit;
        }
        std::function<void(HWND)> next;
        if (actions) {
            std::lock_guard<std::mutex> lock(actionsMutex);
            if (!queued.empty()) {
                next = std::move(queued.front());
                queued.pop_front();
            }
        }
        if (next) {
            next(window);
            // Returns without a message so the caller can check whether the action ended its loop.
            return W32ModalTake::Again;
        }
        // Answers instead of waiting, since without interactive input the wait might never end.
        if (!W32InteractiveInput()) return W32ModalTake::NoInput;
        WaitMessage();
    }
}
