// Window hooks: procedures that see messages before their windows do.
// WH_KEYBOARD: key messages (0x100..0x108) as they are taken from a queue; a non-zero
//   answer discards the message. Code HC_ACTION when taken, HC_NOREMOVE when peeked
//   (then the answer is ignored); wParam the virtual key, lParam the key flags.
// WH_GETMESSAGE: every message taken or peeked; wParam PM_REMOVE or PM_NOREMOVE,
//   lParam the MSG, which the hook may change.
// WH_CALLWNDPROC: every sent message before its window procedure; wParam non-zero
//   (sent by this thread), lParam a CWPSTRUCT.
// Hooks of one kind form a chain, the newest first; each passes on with CallNextHookEx.
#pragma once

#include "platform/win32/w32types.h"

using HOOKPROC = LRESULT (*)(INT code, WPARAM wParam, LPARAM lParam);

inline constexpr INT WH_KEYBOARD = 2;
inline constexpr INT WH_GETMESSAGE = 3;
inline constexpr INT WH_CALLWNDPROC = 4;

inline constexpr INT HC_ACTION = 0;
inline constexpr INT HC_NOREMOVE = 3;

inline constexpr DWORD ERROR_INVALID_HOOK_FILTER = 1426;
inline constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;

struct CWPSTRUCT {
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
};

// Installs a hook for one thread (threadId 0: every thread). Answers its handle, or 0
// with ERROR_INVALID_HOOK_FILTER for a kind the layer does not call.
HHOOK SetWindowsHookExA(INT kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
// Removes it; it is not called again, even by a chain already running.
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the next hook of the chain for the calling thread, after the hook now running
// (after `hook` when none runs); 0 at the end of the chain.
LRESULT CallNextHookEx(HHOOK hook, INT code, WPARAM wParam, LPARAM lParam);
