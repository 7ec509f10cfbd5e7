// Window timers: WM_TIMER (0x113) comes out of the owning thread's queue when a timer
// falls due on the tick count, earliest first, after the posted messages.
#pragma once

#include "platform/win32/w32types.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

inline constexpr DWORD USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr DWORD USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts or restarts timer id of a window of the calling thread (hwnd 0: a timer of the
// thread with a new id). The period is clamped to 10 ms .. 0x7FFFFFFF ms. With a
// procedure DispatchMessageA calls it instead of the window procedure. Answers the id,
// or 0 for a window of another thread.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Stops it; FALSE when there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
