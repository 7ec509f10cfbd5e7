// Opening documents and addresses with the desktop's own programs (xdg-open).
#pragma once

#include "platform/win32/w32types.h"

// ShellExecuteA's failures (results up to 32).
inline constexpr UINT SE_ERR_FNF = 2;
inline constexpr UINT SE_ERR_PNF = 3;
inline constexpr UINT SE_ERR_ACCESSDENIED = 5;
inline constexpr UINT SE_ERR_OOM = 8;
inline constexpr UINT SE_ERR_NOASSOC = 31;

// Opens file (a DOS path of an existing file or folder, or an http, https, mailto or file
// address) with the verb "open" (null: "open"); parameters and folder are not used by
// documents. Answers a value above 32 on success, else 2, 3 or 5 for the file, 31 for
// another verb or kind of address, 0 or 8 when xdg-open cannot be started. The target is
// handed to xdg-open as one argument, never to a shell. Headless, it is recorded.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
