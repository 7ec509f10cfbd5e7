// The MDI client ("MDICLIENT") and its children: the client window of an MDI frame
// makes, activates, arranges and destroys the document windows inside it.
#pragma once

#include "platform/win32/w32message.h"
#include "platform/win32/w32types.h"

// The creation data of an MDI client (lpParam of CreateWindowExA).
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild;
};

// The record of WM_MDICREATE (lParam points to it); also the creation data of the child.
struct MDICREATESTRUCTA {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    INT x;
    INT y;
    INT cx;
    INT cy;
    DWORD style;
    LPARAM lParam;
};

inline constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;
inline constexpr WPARAM MDITILE_VERTICAL = 0x0000;
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
inline constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;

// The MDI client answers, besides the default messages:
// WM_MDICREATE -> the new child (shown and active), WM_MDIDESTROY (wParam child),
// WM_MDIACTIVATE (wParam child), WM_MDIGETACTIVE -> the active child (lParam: BOOL*
// for its maximised state), WM_MDINEXT (wParam child or 0, lParam non-zero: previous),
// WM_MDIMAXIMIZE, WM_MDIRESTORE (wParam child), WM_MDITILE (MDITILE_*), WM_MDICASCADE,
// WM_MDIICONARRANGE, WM_MDISETMENU (frame menu, window menu) -> the old frame menu,
// WM_MDIREFRESHMENU -> the frame menu. Each child gets WM_MDIACTIVATE (wParam the
// child losing, lParam the child gaining activation) when the active child changes.

// The default procedure of an MDI frame: sizes the client to the frame, passes the
// focus to it and activates children chosen by their ids from the window menu.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// The default procedure of an MDI child: closing, activation and the next-window keys
// go through its client.
LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 (close) and Ctrl+F6 / Ctrl+Shift+F6 (next / previous) for the active child:
// sends it WM_SYSCOMMAND and answers TRUE; FALSE for any other message.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
