// Sending, dispatching, translating and registering messages.
#include "platform/win32/w32message.h"

#include "platform/win32/w32clock.h"
#include "platform/win32/w32queue.h"
#include "platform/win32/w32window_internal.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Calls window procedures directly for sent and dispatched messages, numbers registered message
// names, and puts messages at the head of the calling thread's queue. The name table and its
// counter are shared by all threads under registeredMutex, while a queue is changed under its own
// lock.
std::mutex registeredMutex;
std::unordered_map<std::string, UINT> registered;
// Only goes up, and names are not removed, so a number stays bound to its name.
UINT nextRegistered = W32_FIRST_REGISTERED_MESSAGE;

}  // namespace

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return 0;
    if (w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return 0;
    }
    return W32CallWindow(w, message, wParam, lParam);
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a procedure this thread set for the timer is ever called.
        TIMERPROC proc = W32TimerProcOf(msg->hwnd, msg->wParam, msg->lParam);
        if (proc) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (msg->hwnd == 0) return 0;
    auto w = W32WindowOwn(msg->hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT RegisterWindowMessageA(LPCSTR name)
{
    if (!name || IS_INTRESOURCE(name) || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key = W32FoldName(name);
    std::lock_guard<std::mutex> lock(registeredMutex);
    auto it = registered.find(key);
    if (it != registered.end()) return it->second;
    // 0xFFFF is the last number given. After that the counter rests at 0x10000: new names fail,
    // known ones are still found above.
    if (nextRegistered > 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    registered.emplace(key, nextRegistered);
    return nextRegistered++;
}

void W32PostFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    W32Queue& q = W32CurrentQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        MSG m{hwnd, message, wParam, lParam, GetTickCount(), {0, 0}};
        // Goes ahead of messages already waiting, so a character is read before input posted after
        // its key press.
        q.posted.push_front(m);
        if (W32IsInput(message)) q.inputPosted.fetch_add(1, std::memory_order_relaxed);
        q.fresh = true;
        ++q.wakes;
    }
    q.changed.notify_all();
}
