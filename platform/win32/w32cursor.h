// The mouse cursor and the text caret of the Win32 layer. The cursor shape and position are
// the process's; the display backend shows them. The caret is the calling thread's: one
// caret for one window at a time, drawn by inverting its pixels and blinking on a timer of
// that window.
#pragma once

#include "platform/win32/w32gdi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The cursor of a system id, whatever the instance; for any other id a new cursor made from the
// module's cursor resource (RT_GROUP_CURSOR naming its RT_CURSOR image), which DestroyCursor
// frees. 0 with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND for a missing
// one, ERROR_BAD_FORMAT for a resource that is not a sound cursor.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// Frees a cursor made from a resource; a system cursor is shared and stays. A cursor destroyed
// while current gives way to the arrow. FALSE with ERROR_INVALID_CURSOR_HANDLE for a handle
// that is no cursor (or no longer one).
BOOL DestroyCursor(HCURSOR cursor);
// Makes the cursor current (0: none) and answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The system cursor id of a cursor handle, or 0 (for the display backends and tests).
WORD W32CursorId(HCURSOR cursor);
// The resource id a live cursor was made from, or 0 (a system cursor or no cursor).
WORD W32CursorResourceId(HCURSOR cursor);
// The picture of a live cursor made from a resource: rows top down, 0xAARRGGBB each.
struct W32CursorImage {
    INT width = 0, height = 0;
    INT hotX = 0, hotY = 0;
    std::vector<uint32_t> pixels;
};
// False for a system cursor or a handle that is no live cursor.
bool W32CursorImageOf(HCURSOR cursor, W32CursorImage* image);
size_t W32LiveCursorCount();  // cursors made from resources and not yet destroyed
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
