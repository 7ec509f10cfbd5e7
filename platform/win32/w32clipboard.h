// The clipboard of the process, with its chain of viewers. Data are handles of global
// memory: the clipboard owns them once set and lets them go when it is emptied.
// A viewer chain: SetClipboardViewer puts a window at the head; every change sends
// WM_DRAWCLIPBOARD (0x308) to the head, and each viewer passes it to the next one it
// was given; ChangeClipboardChain sends WM_CHANGECBCHAIN (0x30D) down the chain.
#pragma once

#include "platform/win32/w32types.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_ENHMETAFILE = 14;

inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Opens the clipboard for a window (0: for the thread). FALSE while another has it open.
BOOL OpenClipboard(HWND owner);
// Closes it; a change made while open reaches the viewers now.
BOOL CloseClipboard();
// Lets all data go (WM_DESTROYCLIPBOARD to the old owner); the opener becomes the owner.
BOOL EmptyClipboard();
// Stores data for a format while open, replacing (and letting go) the old data; answers
// the handle, or 0 with ERROR_CLIPBOARD_NOT_OPEN.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The data of a format while open; the clipboard keeps owning it. 0 when absent.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);  // also while closed
// Named formats share the numbers of registered messages (0xC000..0xFFFF).
UINT RegisterClipboardFormatA(LPCSTR name);
HWND GetClipboardOwner();  // the window that last emptied it
HWND GetClipboardViewer();  // the head of the viewer chain
// Puts a window at the head of the viewer chain and sends it WM_DRAWCLIPBOARD; answers
// the old head, which the window keeps as its next viewer.
HWND SetClipboardViewer(HWND viewer);
// Takes `remove` out of the chain: WM_CHANGECBCHAIN (remove, next) to the head, or the
// head becomes `next` when it is the one removed. Answers the head's result.
BOOL ChangeClipboardChain(HWND remove, HWND next);

// How replaced or emptied clipboard data are let go (GlobalFree unless a test replaces it).
void W32ClipboardSetReleaser(void (*release)(HANDLE data));
