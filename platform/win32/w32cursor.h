// The mouse cursor and the text caret of the Win32 layer. The cursor shape and position are
// the process's; the display backend shows them. The caret is the calling thread's: one
// caret for one window at a time, drawn by inverting its pixels and blinking on a timer of
// that window.
#pragma once

#include "platform/win32/w32gdi.h"

// System cursor ids (LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT))).
inline constexpr WORD IDC_ARROW = 32512;
inline constexpr WORD IDC_IBEAM = 32513;
inline constexpr WORD IDC_WAIT = 32514;
inline constexpr WORD IDC_CROSS = 32515;
inline constexpr WORD IDC_UPARROW = 32516;
inline constexpr WORD IDC_SIZE = 32640;
inline constexpr WORD IDC_ICON = 32641;
inline constexpr WORD IDC_SIZENWSE = 32642;
inline constexpr WORD IDC_SIZENESW = 32643;
inline constexpr WORD IDC_SIZEWE = 32644;
inline constexpr WORD IDC_SIZENS = 32645;
inline constexpr WORD IDC_SIZEALL = 32646;
inline constexpr WORD IDC_NO = 32648;
inline constexpr WORD IDC_HAND = 32649;
inline constexpr WORD IDC_APPSTARTING = 32650;
inline constexpr WORD IDC_HELP = 32651;

inline constexpr DWORD ERROR_INVALID_CURSOR_HANDLE = 1402;

// The cursor of a system id, whatever the instance; 0 with ERROR_RESOURCE_NAME_NOT_FOUND for
// any other name (there are no cursor resources).
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// Makes the cursor current (0: none) and answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The system cursor id of a cursor handle, or 0 (for the display backends and tests).
WORD W32CursorId(HCURSOR cursor);
// Shows (+1) or hides (-1) the cursor: answers the new count; it shows while the count >= 0.
INT ShowCursor(BOOL show);
BOOL W32CursorShown();  // whether the count is >= 0 (for the display backends)
// The cursor position on the screen, as the last mouse input or SetCursorPos left it.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(INT x, INT y);  // clamped to the screen; moves the pointer of the display
// Confines the cursor to a screen rectangle (null frees it).
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);

// Carets. width or height 0 take the system border sizes; a bitmap gives the shape (its
// set pixels invert). The caret starts hidden at (0, 0); Show and Hide nest as counts.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, INT width, INT height);
BOOL DestroyCaret();
BOOL SetCaretPos(INT x, INT y);  // client coordinates of the caret's window
BOOL GetCaretPos(POINT* point);
BOOL ShowCaret(HWND hwnd);  // hwnd 0: the caret's window, whichever it is
BOOL HideCaret(HWND hwnd);
UINT GetCaretBlinkTime();  // 530 ms until set; INFINITE: the caret does not blink
BOOL SetCaretBlinkTime(UINT milliseconds);
