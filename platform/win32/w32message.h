// Messages and the per-thread message queues of the Win32 layer.
// Every thread that calls these functions gets its own queue on first use. Posting is
// safe from any thread; sending, peeking, getting and dispatching work on the calling
// thread's own queue and windows.
#pragma once

#include "platform/win32/w32types.h"

#define X(name, value) inline constexpr UINT name = value;
#include "platform/win32/w32messagelist.h"
#undef X

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // tick count when posted
    POINT pt;
};
using LPMSG = MSG*;

// A window procedure, also the form of a procedure handed to CallWindowProcA.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// PeekMessageA options.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Registered messages are numbered from here to 0xFFFF.
inline constexpr UINT W32_FIRST_REGISTERED_MESSAGE = 0xC000;
// The filter window of PeekMessageA that takes only messages posted to the thread.
inline constexpr HWND W32_THREAD_MESSAGES = 0xFFFFFFFFu;

inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
inline constexpr DWORD ERROR_MESSAGE_SYNC_ONLY = 1159;

// Queues a message for the window's thread (hwnd 0: the calling thread). Any thread.
// FALSE with ERROR_INVALID_WINDOW_HANDLE for an unknown window.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a message without a window for the thread. Any thread.
// FALSE with ERROR_INVALID_THREAD_ID when the thread has no queue.
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

// Calls the window procedure at once (after the WH_CALLWNDPROC hooks) and answers its
// result. Only for windows of the calling thread: others answer 0 with
// ERROR_MESSAGE_SYNC_ONLY, since other threads only post.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Looks for a message of the window (0: any; W32_THREAD_MESSAGES: thread messages
// only) numbered first..last (0, 0: any), in the order posted messages, WM_QUIT, due
// timers. With PM_REMOVE the message is taken. TRUE when one was found.
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);

// Waits for and takes a message as PeekMessageA does. 0 for WM_QUIT, which is
// answered whatever the range, so a filtered wait still ends with the loop; -1 for a
// window that is not one of the thread's; else 1.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last);

// Blocks until a message arrives that the thread has not looked at yet (a post from any
// thread, a timer falling due). Messages already seen by a peek do not end the wait.
BOOL WaitMessage();

// TRUE while keyboard or mouse input posted to the calling thread waits in its queue; a
// counter read without the queue's lock, so that long work can ask it often.
BOOL GetInputState();

// Posts WM_CHAR or WM_SYSCHAR for a key press that gives a character. TRUE when it did.
BOOL TranslateMessage(const MSG* msg);

// Hands the message to its window's procedure (a WM_TIMER of a timer with a procedure
// to that procedure) and answers the result; 0 for a message without a window.
LRESULT DispatchMessageA(const MSG* msg);

// Asks the calling thread's loop to end: WM_QUIT, with the exit code in wParam, comes
// once no posted message of the asked range is left (and before timers).
void PostQuitMessage(INT exitCode);

// The number of a message name shared across the process: 0xC000..0xFFFF, the same
// for the same name (compared without regard to case). 0 for an empty name or when
// the numbers are used up.
UINT RegisterWindowMessageA(LPCSTR name);

// The calling thread's id (non-zero, never reused while the process runs).
DWORD GetCurrentThreadId();

// The state of a virtual key as the thread's taken key and mouse-button messages left it:
// bit 15 down, bit 0 toggled.
short GetKeyState(int virtualKey);
// The same state, as the last key message posted to any queue left it.
short GetAsyncKeyState(int virtualKey);

// Mouse message key flags (wParam).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
// The wheel's turn of one notch in the high word of WM_MOUSEWHEEL's wParam.
inline constexpr INT WHEEL_DELTA = 120;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys the layer and its callers name.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_CANCEL = 0x03;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_NUMPAD1 = 0x61;
inline constexpr int VK_NUMPAD5 = 0x65;
inline constexpr int VK_NUMPAD7 = 0x67;
inline constexpr int VK_NUMPAD9 = 0x69;
inline constexpr int VK_APPS = 0x5D;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F3 = 0x72;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F5 = 0x74;
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F9 = 0x78;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
