// Windows of the Win32 layer: creation and destruction, the window tree, styles, ids,
// texts, positions and sizes, show/enable/focus/activation, window longs and the
// default window procedure. Windows live on the thread that created them and are used
// from that thread only; other threads may only post to them.
#pragma once

#include "platform/win32/w32message.h"
#include "platform/win32/w32types.h"

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;

// The record of WM_NCCREATE and WM_CREATE (lParam points to it).
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    INT cy;
    INT cx;
    INT y;
    INT x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// The record of WM_WINDOWPOSCHANGED (lParam points to it).
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    INT x;
    INT y;
    INT cx;
    INT cy;
    UINT flags;
};

// Get/SetWindowPlacement: 44 bytes.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44);

// Styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

inline constexpr INT CW_USEDEFAULT = static_cast<INT>(0x80000000);

// ShowWindow commands.
inline constexpr INT SW_HIDE = 0;
inline constexpr INT SW_SHOWNORMAL = 1;
inline constexpr INT SW_SHOWMINIMIZED = 2;
inline constexpr INT SW_MAXIMIZE = 3;
inline constexpr INT SW_SHOWNOACTIVATE = 4;
inline constexpr INT SW_SHOW = 5;
inline constexpr INT SW_MINIMIZE = 6;
inline constexpr INT SW_SHOWMINNOACTIVE = 7;
inline constexpr INT SW_SHOWNA = 8;
inline constexpr INT SW_RESTORE = 9;
inline constexpr INT SW_SHOWDEFAULT = 10;

// SetWindowPos flags and insert-after values.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = 0xFFFFFFFFu;
inline constexpr HWND HWND_NOTOPMOST = 0xFFFFFFFEu;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr WPARAM SIZE_MAXSHOW = 3;
inline constexpr WPARAM SIZE_MAXHIDE = 4;

// WM_ACTIVATE states, WM_MOUSEACTIVATE answers, hit-test codes.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;
inline constexpr LRESULT MA_ACTIVATE = 1;
inline constexpr LRESULT MA_ACTIVATEANDEAT = 2;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;
inline constexpr LRESULT HTERROR = -2;
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTSIZE = 4;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTHSCROLL = 6;
inline constexpr LRESULT HTVSCROLL = 7;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTMAXBUTTON = 9;
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBORDER = 18;
inline constexpr LRESULT HTCLOSE = 20;

// WM_SYSCOMMAND codes.
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_PREVWINDOW = 0xF050;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// Window longs: indices below 0; 0 and up address the class's window extra bytes.
inline constexpr INT GWL_WNDPROC = -4;
inline constexpr INT GWL_HINSTANCE = -6;
inline constexpr INT GWL_HWNDPARENT = -8;
inline constexpr INT GWL_ID = -12;
inline constexpr INT GWL_STYLE = -16;
inline constexpr INT GWL_EXSTYLE = -20;
inline constexpr INT GWL_USERDATA = -21;

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;

// Window procedures travel in 32-bit window longs (GWL_WNDPROC) as small numbers; these
// turn a procedure into its number (given once, kept for the process) and back
// (null for 0 or an unknown number).
LONG W32ProcToLong(WNDPROC proc);
WNDPROC W32ProcFromLong(LONG value);

// Creates a window of a registered class. Sends WM_NCCREATE, WM_CREATE (an answer of -1
// destroys the window and fails), WM_SIZE and WM_MOVE, then shows it when WS_VISIBLE is
// given. hMenu is the child id for WS_CHILD. CW_USEDEFAULT in x or cx picks a default
// place or size. 0 on failure, with the last error set.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, INT x, INT y, INT width,
                     INT height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

// Destroys the window, the windows it owns and its children: WM_DESTROY parent first,
// then WM_NCDESTROY children first; the handle is invalid afterwards. Only on the
// window's own thread; a thread's windows that are left go when the thread ends.
BOOL DestroyWindow(HWND hwnd);

BOOL IsWindow(HWND hwnd);  // a live window
BOOL IsWindowVisible(HWND hwnd);  // it and all its parents visible
BOOL IsWindowEnabled(HWND hwnd);  // WS_DISABLED clear
BOOL IsIconic(HWND hwnd);  // minimised
BOOL IsZoomed(HWND hwnd);  // maximised
BOOL IsChild(HWND parent, HWND hwnd);  // hwnd below parent through WS_CHILD links
HWND GetParent(HWND hwnd);  // the parent of a child, else the owner
HWND SetParent(HWND hwnd, HWND newParent);  // 0 makes it top-level; answers the old one
HWND GetWindow(HWND hwnd, UINT relation);  // GW_*: siblings top to bottom, owner, child;
    // GW_CHILD of the desktop: the top top-level window
HWND GetDesktopWindow();  // the root of all top-level windows
HWND GetDlgItem(HWND parent, INT id);  // the child with that id
INT GetDlgCtrlID(HWND hwnd);  // the id of a child
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);  // the window's thread

// Calls f(child, param) for every descendant, depth first, until it answers FALSE.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC f, LPARAM param);

// Shows, hides, minimises, maximises or restores (SW_*). Sends WM_SHOWWINDOW when the
// visibility changes and WM_WINDOWPOSCHANGED (whose default sends WM_MOVE and WM_SIZE).
// Answers whether the window was visible before.
BOOL ShowWindow(HWND hwnd, INT command);
// Moves, sizes and restacks (SWP_*). Positions of children are in the parent's client
// coordinates, of top-level windows on the screen.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, INT x, INT y, INT cx, INT cy, UINT flags);
BOOL MoveWindow(HWND hwnd, INT x, INT y, INT width, INT height, BOOL repaint);  // SetWindowPos, no restack
BOOL BringWindowToTop(HWND hwnd);  // top of its stack; a top-level window is activated
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // on the screen
BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height)
// Between a window's client coordinates and the screen's, in place.
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
HWND WindowFromPoint(POINT point);  // the deepest visible window under a point
// The show state, the iconic and maximised positions ((-1, -1) when not in that state) and
// the normal rectangle; setting stores the normal rectangle and applies the show state.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

// Enables or disables (WM_ENABLE when it changes). Answers whether it was disabled.
BOOL EnableWindow(HWND hwnd, BOOL enable);
// Gives the keyboard focus: WM_KILLFOCUS to the old window, WM_SETFOCUS to the new one
// (each with the other in wParam). Answers the old focus window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();  // the calling thread's focus window, or 0
// Activates a top-level window: WM_ACTIVATE to the old (WA_INACTIVE) and the new one.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();  // the calling thread's active window, or 0
// Without a desktop of other programs, the active window is also the foreground one.
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
// The window that gets the mouse while it is captured; SetCapture answers the old one.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// A window long (GWL_*) or the 4 extra bytes at index; 0 with ERROR_INVALID_INDEX past them.
LONG GetWindowLongA(HWND hwnd, INT index);
// Answers the old value (0 with the last error set on failure). GWL_WNDPROC takes and
// answers procedure numbers (W32ProcToLong): that is how windows are subclassed.
LONG SetWindowLongA(HWND hwnd, INT index, LONG value);

BOOL SetWindowTextA(HWND hwnd, LPCSTR text);  // through WM_SETTEXT
INT GetWindowTextA(HWND hwnd, LPSTR buffer, INT size);  // through WM_GETTEXT
INT GetWindowTextLengthA(HWND hwnd);  // through WM_GETTEXTLENGTH

// Calls a window procedure (the previous one of a subclassed window).
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling of every message a procedure does not handle itself.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Test API: the size of the screen that top-level windows are placed and maximised on.
void W32SetScreenSize(INT width, INT height);
