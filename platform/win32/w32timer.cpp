// Window timers: setting, killing, falling due and waiting.
#include "platform/win32/w32timer.h"

#include "platform/win32/w32clock.h"
#include "platform/win32/w32queue.h"
#include "platform/win32/w32window_internal.h"

#include <algorithm>

namespace {

// Due when the tick count has reached `due`, across the wrap.
bool IsDue(DWORD due, DWORD now) { return static_cast<int32_t>(now - due) >= 0; }

// Thread timers (no window) get ids from here, clear of small window timer ids.
constexpr UINT_PTR kFirstThreadTimerId = 0x7FF0;

}  // namespace

// Picks among the thread's own timers for W32_THREAD_MESSAGES, among all for 0, else among those
// of one window. At tick 1000 a timer due at 900 beats one due at 950, being 100 overdue against
// 50; equal ones go by order. The answer points into q.timers, so adding or erasing timers can
// invalidate it.
W32Timer* W32TimerDue(W32Queue& q, HWND hwnd, DWORD now)
{
    W32Timer* best = nullptr;
    for (auto& t : q.timers) {
        if (hwnd == W32_THREAD_MESSAGES ? t.hwnd != 0 : (hwnd != 0 && t.hwnd != hwnd)) continue;
        if (!IsDue(t.due, now)) continue;
        // Earlier due first: compare how long each is overdue.
        if (!best || now - t.due > now - best->due ||
            (now - t.due == now - best->due && t.order < best->order)) {
            best = &t;
        }
    }
    return best;
}

// Timers due at 1015 and 1040 give 15 at tick 1000. A due timer that is already announced does not
// shorten the wait, or a waiter would spin until it is taken. INFINITE means nothing to wait for.
DWORD W32TimerWait(W32Queue& q, DWORD now)
{
    DWORD wait = INFINITE;
    for (auto& t : q.timers) {
        if (IsDue(t.due, now)) {
            if (!t.announced) wait = 0;
        } else {
            wait = std::min(wait, t.due - now);
        }
    }
    return wait;
}

bool W32TimerAnnounce(W32Queue& q, DWORD now)
{
    bool any = false;
    for (auto& t : q.timers) {
        if (t.announced || !IsDue(t.due, now)) continue;
        t.announced = true;
        any = true;
    }
    return any;
}

void W32TimerTaken(W32Queue& q, W32Timer& t, DWORD now)
{
    // Counted from now, not from the old due time, so missed periods are dropped: period 100, due
    // at 1000 and taken at 1250, is next due at 1350.
    t.due = now + t.period;
    t.announced = false;
    t.order = ++q.timerOrder;
}

// Answers a procedure only while a timer with that window, id and procedure is still set, so a
// message left over from a killed or changed timer yields null.
TIMERPROC W32TimerProcOf(HWND hwnd, UINT_PTR id, LPARAM claimed)
{
    W32Queue& q = W32CurrentQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    for (auto& t : q.timers) {
        if (t.hwnd == hwnd && t.id == id && reinterpret_cast<LPARAM>(t.proc) == claimed) return t.proc;
    }
    return nullptr;
}

void W32TimerForgetWindow(HWND hwnd)
{
    W32Queue& q = W32CurrentQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    std::erase_if(q.timers, [hwnd](const W32Timer& t) { return t.hwnd == hwnd; });
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd != 0 && !W32WindowOwn(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The upper bound also keeps a fresh due time within the signed comparison of IsDue.
    DWORD period = std::clamp<DWORD>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    DWORD now = GetTickCount();
    W32Queue& q = W32CurrentQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        auto same = [&](const W32Timer& t) { return t.hwnd == hwnd && t.id == id; };
        auto it = std::find_if(q.timers.begin(), q.timers.end(), same);
        if (hwnd == 0 && it == q.timers.end()) {
            // same reads id by reference, so each step tests the new value: with 0x7FF0 taken, the
            // answer is 0x7FF1.
            id = kFirstThreadTimerId;
            while (std::any_of(q.timers.begin(), q.timers.end(), same)) ++id;
        }
        if (it == q.timers.end()) {
            q.timers.push_back(W32Timer{});
            it = q.timers.end() - 1;
        }
        it->hwnd = hwnd;
        it->id = id;
        it->period = period;
        it->due = now + period;
        it->proc = proc;
        it->announced = false;
        it->order = ++q.timerOrder;
        ++q.wakes;
    }
    // Waiters wake to reckon their wait again, as the new timer may fall due sooner.
    q.changed.notify_all();
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    W32Queue& q = W32CurrentQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    auto n = std::erase_if(q.timers, [&](const W32Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (n == 0) SetLastError(ERROR_INVALID_PARAMETER);
    return n ? TRUE : FALSE;
}
