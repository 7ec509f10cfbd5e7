// Scroll bars: the class "SCROLLBAR" (SB_CTL) and the window's own bars that WS_HSCROLL
// and WS_VSCROLL put at the edge of its client area (SB_HORZ, SB_VERT). Each keeps a range,
// a page and a position; pressing its arrows and its shaft, dragging its thumb and the
// keys of a focused scroll-bar control send WM_HSCROLL or WM_VSCROLL with an SB_* code
// (wParam low word; the thumb's place in the high word for SB_THUMBTRACK and
// SB_THUMBPOSITION; lParam the control, or 0 for a window's own bar) to the window that
// scrolls: the control's parent, or the window itself. The bar itself does not move; the
// receiver sets the new position.
#pragma once

#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"

// Bars.
inline constexpr INT SB_HORZ = 0;
inline constexpr INT SB_VERT = 1;
inline constexpr INT SB_CTL = 2;
inline constexpr INT SB_BOTH = 3;

// Scroll codes.
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// Styles of the control.
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr DWORD SBS_TOPALIGN = 0x0002;
inline constexpr DWORD SBS_LEFTALIGN = 0x0002;
inline constexpr DWORD SBS_BOTTOMALIGN = 0x0004;
inline constexpr DWORD SBS_RIGHTALIGN = 0x0004;
inline constexpr DWORD SBS_SIZEBOX = 0x0008;

// Messages of the control (the same as the functions below with SB_CTL).
inline constexpr UINT SBM_SETPOS = 0x00E0;  // wParam position, lParam redraw -> old position
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;  // wParam min, lParam max -> old position
inline constexpr UINT SBM_GETRANGE = 0x00E3;  // wParam INT* min, lParam INT* max
inline constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;  // wParam ESB_*
inline constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;  // wParam redraw, lParam SCROLLINFO* -> position
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;  // lParam SCROLLINFO*

inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_LTUP = 0x0001;
inline constexpr UINT ESB_DISABLE_RTDN = 0x0002;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = 0x0017;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    INT nMin;
    INT nMax;
    UINT nPage;
    INT nPos;
    INT nTrackPos;
};

// Sets what fMask names (a page beyond the range is cut to it; the position is kept within
// min .. max - page + 1) and answers the position. A window's own bar with a range that
// leaves nothing to scroll is hidden (disabled with SIF_DISABLENOSCROLL) and shown again
// when there is.
INT SetScrollInfo(HWND hwnd, INT bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, INT bar, SCROLLINFO* info);
// The position; SetScrollPos answers the old one (0 with the last error for no bar).
INT SetScrollPos(HWND hwnd, INT bar, INT pos, BOOL redraw);
INT GetScrollPos(HWND hwnd, INT bar);
BOOL SetScrollRange(HWND hwnd, INT bar, INT min, INT max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, INT bar, INT* min, INT* max);
// Shows or hides a window's own bars (SB_HORZ, SB_VERT, SB_BOTH) or a control (SB_CTL).
BOOL ShowScrollBar(HWND hwnd, INT bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
