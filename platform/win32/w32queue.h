// The per-thread message queue behind the message functions (internal to the layer).
#pragma once

#include "platform/win32/w32message.h"
#include "platform/win32/w32timer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct W32Timer {
    HWND hwnd = 0;
    UINT_PTR id = 0;
    DWORD period = 0;
    DWORD due = 0;  // tick count; compared unsigned across the wrap
    TIMERPROC proc = nullptr;
    unsigned long long order = 0;  // ties of equal due times go in setting order
    bool announced = false;  // a waiter was already woken for this due time
};

struct W32Queue {
    DWORD threadId = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<MSG> posted;
    std::atomic<unsigned> inputPosted{0};  // keyboard and mouse messages among the posted
    bool quit = false;
    INT quitCode = 0;
    bool fresh = false;  // something arrived since the thread last looked
    unsigned long long wakes = 0;  // bumped on every post and clock step
    std::vector<W32Timer> timers;
    unsigned long long timerOrder = 0;
};

// The calling thread's queue, made on first use and dropped when the thread ends.
W32Queue& W32CurrentQueue();
// Ends the calling thread's queue (its windows destroyed, posts to it refused) while the
// thread still runs, so that a thread waited for leaves nothing for the process's exit to
// tear down at the same time.
void W32EndCurrentQueue();
// The queue of a thread, or null when the thread has none (never made or ended).
std::shared_ptr<W32Queue> W32QueueOf(DWORD threadId);
// The address of keyboard input in a queue: the window that has the focus when it is taken.
inline constexpr HWND W32_INPUT_FOCUS = 0xFFFFFFFEu;
// Addresses a key message of the input to the focus window (or, as a system key, to the
// active window); false when the thread has neither, and the key is dropped.
bool W32InputAddress(MSG* msg);
// Keyboard and mouse messages, which GetInputState counts.
bool W32IsInput(UINT message);
// The input count that GetInputState reads for the calling thread (null: it has no queue).
void W32SetThreadInputCount(std::atomic<unsigned>* count);
// Under q.mutex: removes a posted message, keeping the input count.
std::deque<MSG>::iterator W32QueueErase(W32Queue& q, std::deque<MSG>::iterator it);
// Appends a message to a queue and wakes its thread.
void W32QueuePost(W32Queue& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Wakes every waiting thread to look at its timers again (the test clock moved).
void W32QueueWakeAll();
// Under q.mutex: the timer that is due now and matches the filter, earliest first.
W32Timer* W32TimerDue(W32Queue& q, HWND hwnd, DWORD now);
// Under q.mutex: milliseconds until the next timer falls due (0: one is due that no
// waiter was woken for), or INFINITE without such timers.
DWORD W32TimerWait(W32Queue& q, DWORD now);
// Under q.mutex: whether a timer is due that no waiter was woken for yet; marks it.
bool W32TimerAnnounce(W32Queue& q, DWORD now);
// Under q.mutex: re-arms a timer whose WM_TIMER was taken.
void W32TimerTaken(W32Queue& q, W32Timer& t, DWORD now);
// The registered procedure of a timer of the calling thread, or null.
TIMERPROC W32TimerProcOf(HWND hwnd, UINT_PTR id, LPARAM claimed);
// Key state kept as key messages are taken (thread) or posted (async).
void W32KeysTaken(const MSG& msg);
void W32KeysPosted(UINT message, WPARAM wParam);
// The virtual key of the last key-down message the thread took (0 before any).
WPARAM W32LastKeyDown();
// The key that types a character on the US keyboard, and whether Shift goes with it.
bool W32KeyForChar(char c, int* virtualKey, bool* shift);
// Hooks run when a message is taken or peeked: WH_GETMESSAGE may change the message,
// WH_KEYBOARD may discard a key message (answers true).
bool W32HooksOnTaken(MSG* msg, bool removed);
// The WH_CALLWNDPROC hooks before a sent message reaches its window.
void W32HooksOnSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
