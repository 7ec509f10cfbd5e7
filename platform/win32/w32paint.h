// Painting of windows: update regions, WM_PAINT, BeginPaint and EndPaint, window DCs and
// scrolling. A window's update region collects what needs painting; WM_PAINT comes out of
// the queue of the window's thread once no posted message or WM_QUIT is waiting (before
// timers), parents before their children, for as long as the region is not empty. A
// window's pixels live in the backing surface of its top-level window (w32display.h).
#pragma once

#include "platform/win32/w32gdi.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint;  // the box of the update region, in client coordinates
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// RedrawWindow flags.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;  // WM_PAINT even with an empty update region
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;  // paint now: WM_PAINT sent before answering
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;  // the non-client area too: WM_NCPAINT
inline constexpr UINT RDW_NOFRAME = 0x0800;

// ScrollWindowEx flags.
inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;

// Adds a rectangle of the client area (null: all of it) to the update region; erase asks
// for WM_ERASEBKGND at BeginPaint. Children without WS_CLIPCHILDREN on their parent are
// invalidated where the rectangle covers them. Hidden windows ignore it.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);  // region in client coordinates
BOOL ValidateRect(HWND hwnd, const RECT* rect);  // removes from the update region
BOOL ValidateRgn(HWND hwnd, HRGN region);
// Invalidates, validates and paints as the RDW_* flags say (rect and region in client
// coordinates; both null: the whole client area).
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Sends WM_PAINT at once when the update region is not empty.
BOOL UpdateWindow(HWND hwnd);
// The box of the update region (all zero when empty); answers whether it is not empty. With
// erase, a pending erase is done now.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
INT GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);  // copies it; answers its type

// Starts painting: sends WM_NCPAINT and WM_ERASEBKGND when they are pending, validates the
// update region and answers a DC clipped to it (the caret is hidden until EndPaint).
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A DC for the client area (GetDC) or the whole window (GetWindowDC, the same here: windows
// have no frame of their own), clipped to what of the window is visible: WS_CLIPCHILDREN
// and WS_CLIPSIBLINGS leave out children and siblings above. hwnd 0: the screen, which
// draws nowhere. Every DC goes back with ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
INT ReleaseDC(HWND hwnd, HDC dc);  // 1 when released
HWND WindowFromDC(HDC dc);

// Moves the pixels of the client area (or of scroll, clipped to clip) by dx, dy; the
// uncovered part goes into update (region) and updateRect, and with SW_INVALIDATE into the
// update region; SW_SCROLLCHILDREN moves the children too. Answers the type of the
// uncovered region.
INT ScrollWindowEx(HWND hwnd, INT dx, INT dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT updateRect, UINT flags);
BOOL ScrollWindow(HWND hwnd, INT dx, INT dy, const RECT* scroll, const RECT* clip);
