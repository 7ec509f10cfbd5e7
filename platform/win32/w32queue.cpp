// The per-thread message queues: posting, looking, waiting, and the paint and timer
// messages that come out of them when nothing is posted.
#include "platform/win32/w32queue.h"

#include "platform/win32/w32clock.h"
#include "platform/win32/w32clock_internal.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32paint_internal.h"
#include "platform/win32/w32thread_internal.h"
#include "platform/win32/w32window_internal.h"

#include <atomic>
#include <unordered_map>

namespace {

std::mutex registryMutex;
std::unordered_map<DWORD, std::shared_ptr<W32Queue>> registry;

struct QueueHolder;
thread_local QueueHolder* madeHolder = nullptr;  // the calling thread's holder, once made
thread_local bool makingHolder = false;  // the holder asks for the thread's id as it is made

// The thread's queue lives as long as the thread; posts to it fail afterwards.
struct QueueHolder {
    std::shared_ptr<W32Queue> queue;
    bool ended = false;
    QueueHolder()
    {
        queue = std::make_shared<W32Queue>();
        makingHolder = true;
        queue->threadId = GetCurrentThreadId();
        makingHolder = false;
        std::lock_guard<std::mutex> lock(registryMutex);
        registry.emplace(queue->threadId, queue);
        madeHolder = this;
        W32SetThreadInputCount(&queue->inputPosted);
    }
    ~QueueHolder() { End(); }
    void End()
    {
        if (ended) return;
        ended = true;
        W32SetThreadInputCount(nullptr);
        // Windows do not outlive their thread: they are destroyed while it can still
        // answer their last messages.
        for (HWND h : W32TopLevelWindows()) {
            auto w = W32WindowGet(h);
            if (w && w->threadId == queue->threadId) DestroyWindow(h);
        }
        std::lock_guard<std::mutex> lock(registryMutex);
        registry.erase(queue->threadId);
    }
};

QueueHolder& Holder()
{
    thread_local QueueHolder holder;
    return holder;
}

// Where the queues are part of the program, a thread has its queue once it knows its id, the
// test clock wakes the queues, and a thread the layer started ends its queue.
[[maybe_unused]] const bool kLent = (W32ClockSetWake(W32QueueWakeAll),
                                     W32ThreadSetQueue(
                                         [] {
                                             if (!makingHolder) (void)Holder();
                                         },
                                         W32EndCurrentQueue),
                                     true);

bool InRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (first <= message && message <= last);
}

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last)
{
    if (hwnd == W32_THREAD_MESSAGES) {
        if (m.hwnd != 0) return false;
    } else if (hwnd != 0 && m.hwnd != hwnd) {
        return false;
    }
    return InRange(m.message, first, last);
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    GetCursorPos(&m.pt);
    return m;
}

// How long the display backend lets the thread sleep before it polls it again.
thread_local DWORD pollWait = INFINITE;

// What a look at the queue saw: its wake count and the tick count it used.
struct Look {
    unsigned long long wakes = 0;
    DWORD now = 0;
};

// One look at the queue under its lock: posted messages, then WM_QUIT, then paint requests,
// then due timers.
bool TakeOnce(W32Queue& q, MSG* out, HWND hwnd, UINT first, UINT last, bool remove, bool quitAnyFilter,
              Look* seen)
{
    std::lock_guard<std::mutex> lock(q.mutex);
    DWORD now = GetTickCount();
    *seen = Look{q.wakes, now};
    q.fresh = false;
    for (auto it = q.posted.begin(); it != q.posted.end();) {
        MSG m = *it;
        if (m.hwnd == W32_INPUT_FOCUS && !W32InputAddress(&m)) {
            it = W32QueueErase(q, it);
            continue;
        }
        if (!Matches(m, hwnd, first, last)) {
            ++it;
            continue;
        }
        *out = m;
        if (remove) W32QueueErase(q, it);
        return true;
    }
    bool quitMatches = quitAnyFilter || (hwnd == 0 || hwnd == W32_THREAD_MESSAGES);
    if (q.quit && quitMatches && (quitAnyFilter || InRange(WM_QUIT, first, last))) {
        *out = MakeMsg(0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove) q.quit = false;
        return true;
    }
    if (InRange(WM_PAINT, first, last) && hwnd != W32_THREAD_MESSAGES) {
        if (HWND target = W32PaintFind(q.threadId, hwnd)) {
            *out = MakeMsg(target, WM_PAINT, 0, 0);
            if (remove) W32PaintTaken(target);
            return true;
        }
    }
    if (!InRange(WM_TIMER, first, last)) return false;
    W32Timer* t = W32TimerDue(q, hwnd, now);
    if (!t) return false;
    *out = MakeMsg(t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc));
    if (remove) W32TimerTaken(q, *t, now);
    return true;
}

bool Take(MSG* out, HWND hwnd, UINT first, UINT last, bool remove, bool quitAnyFilter, Look* seen)
{
    W32Queue& q = W32CurrentQueue();
    pollWait = W32DisplayPoll();
    for (;;) {
        if (!TakeOnce(q, out, hwnd, first, last, remove, quitAnyFilter, seen)) return false;
        // A key a keyboard hook discarded is gone; look for the next message.
        if (!W32HooksOnTaken(out, remove)) break;
    }
    if (remove) W32KeysTaken(*out);
    return true;
}

// Sleeps until a post or a clock step after `seen`, or until the next timer is due.
void WaitForChange(W32Queue& q, std::unique_lock<std::mutex>& lock, unsigned long long seen)
{
    DWORD wait = W32ClockIsTest() ? INFINITE : W32TimerWait(q, GetTickCount());
    if (pollWait < wait) wait = pollWait;
    auto changed = [&] { return q.wakes != seen; };
    if (wait == INFINITE) {
        q.changed.wait(lock, changed);
    } else {
        q.changed.wait_for(lock, std::chrono::milliseconds(wait), changed);
    }
}

}  // namespace

W32Queue& W32CurrentQueue() { return *Holder().queue; }

void W32EndCurrentQueue()
{
    if (madeHolder) madeHolder->End();
}

std::shared_ptr<W32Queue> W32QueueOf(DWORD threadId)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry.find(threadId);
    return it == registry.end() ? nullptr : it->second;
}

bool W32IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

std::deque<MSG>::iterator W32QueueErase(W32Queue& q, std::deque<MSG>::iterator it)
{
    if (W32IsInput(it->message)) q.inputPosted.fetch_sub(1, std::memory_order_relaxed);
    return q.posted.erase(it);
}

void W32QueuePost(W32Queue& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.posted.push_back(MakeMsg(hwnd, message, wParam, lParam));
        if (W32IsInput(message)) q.inputPosted.fetch_add(1, std::memory_order_relaxed);
        q.fresh = true;
        ++q.wakes;
    }
    q.changed.notify_all();
    W32KeysPosted(message, wParam);
}

void W32QueueWakeAll()
{
    std::vector<std::shared_ptr<W32Queue>> queues;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        for (auto& [id, q] : registry) queues.push_back(q);
    }
    for (auto& q : queues) {
        std::lock_guard<std::mutex> lock(q->mutex);
        ++q->wakes;
        q->changed.notify_all();
    }
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == 0) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
    auto w = W32WindowGet(hwnd);
    if (!w) return FALSE;
    auto q = W32QueueOf(w->threadId);
    if (!q) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    W32QueuePost(*q, hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto q = threadId == GetCurrentThreadId() ? Holder().queue : W32QueueOf(threadId);
    if (!q) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    W32QueuePost(*q, 0, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(INT exitCode)
{
    W32Queue& q = W32CurrentQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.quit = true;
        q.quitCode = exitCode;
        q.fresh = true;
        ++q.wakes;
    }
    q.changed.notify_all();
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Look seen;
    if (Take(msg, hwnd, first, last, (remove & PM_REMOVE) != 0, false, &seen)) return TRUE;
    W32PresentPending();
    return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg || (hwnd != 0 && hwnd != W32_THREAD_MESSAGES && !W32WindowOwn(hwnd))) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    W32Queue& q = W32CurrentQueue();
    for (;;) {
        Look seen;
        if (Take(msg, hwnd, first, last, true, true, &seen)) return msg->message == WM_QUIT ? 0 : 1;
        W32PresentPending();
        std::unique_lock<std::mutex> lock(q.mutex);
        // Timers that were due at the look but outside the filter must not cut every wait
        // short; one falling due since then still ends the wait.
        W32TimerAnnounce(q, seen.now);
        WaitForChange(q, lock, seen.wakes);
    }
}

BOOL WaitMessage()
{
    W32Queue& q = W32CurrentQueue();
    for (;;) {
        pollWait = W32DisplayPoll();
        W32PresentPending();
        std::unique_lock<std::mutex> lock(q.mutex);
        unsigned long long seen = q.wakes;
        if (q.fresh) {
            q.fresh = false;
            return TRUE;
        }
        if (W32TimerAnnounce(q, GetTickCount())) return TRUE;
        WaitForChange(q, lock, seen);
    }
}
