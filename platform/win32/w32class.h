// Window classes of the Win32 layer: a procedure, styles and the extra bytes of the
// class and of each of its windows. Classes are shared by the threads of the process.
#pragma once

#include "platform/win32/w32message.h"
#include "platform/win32/w32types.h"

using HBRUSH = HANDLE;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    INT cbClsExtra;
    INT cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

inline constexpr INT COLOR_APPWORKSPACE = 12;
inline constexpr INT COLOR_WINDOW = 5;

// Class longs: indices below 0; 0 and up address the class extra bytes.
inline constexpr INT GCL_MENUNAME = -8;
inline constexpr INT GCL_HBRBACKGROUND = -10;
inline constexpr INT GCL_HCURSOR = -12;
inline constexpr INT GCL_HICON = -14;
inline constexpr INT GCL_HMODULE = -16;
inline constexpr INT GCL_CBWNDEXTRA = -18;
inline constexpr INT GCL_CBCLSEXTRA = -20;
inline constexpr INT GCL_WNDPROC = -24;
inline constexpr INT GCL_STYLE = -26;
inline constexpr INT GCW_ATOM = -32;

inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;

// Registers a class by name (compared without regard to case); answers its atom, or 0
// with ERROR_CLASS_ALREADY_EXISTS, or ERROR_INVALID_PARAMETER for a missing name or
// procedure or negative extra bytes. The built-in classes are always there: "MDICLIENT",
// the controls (w32edit.h, w32button.h, w32static.h, w32listbox.h, w32combobox.h,
// w32scrollbar.h), the dialog class "#32770" and the popup menu class "#32768".
ATOM RegisterClassA(const WNDCLASSA* wc);
// Forgets a class that has no windows left.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Copies the registration of a class; FALSE with ERROR_CLASS_DOES_NOT_EXIST.
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wc);
// The class name of a window, cut to size - 1 characters; answers the characters copied.
INT GetClassNameA(HWND hwnd, LPSTR buffer, INT size);
// A class long (GCL_*) or the 4 class extra bytes at index; 0 with ERROR_INVALID_INDEX.
DWORD GetClassLongA(HWND hwnd, INT index);
DWORD SetClassLongA(HWND hwnd, INT index, LONG value);  // answers the old value
