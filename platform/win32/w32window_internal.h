// The layer's own records behind window and class handles.
#pragma once

#include "platform/win32/w32class.h"
#include "platform/win32/w32window.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct W32PaintState;

struct W32Class {
    ATOM atom = 0;
    std::string name;
    WNDCLASSA info{};  // lpszClassName and lpszMenuName are not kept here
    std::vector<BYTE> extra;
    std::atomic<int> windows{0};  // windows of the class, from any thread
};

// The state a built-in control class keeps for each of its windows (edit text, list
// items, button state...); it goes with the window's record.
struct W32ControlState {
    virtual ~W32ControlState() = default;
};

// Range, page and position of one scroll bar (a window's own or a scroll-bar control).
struct W32ScrollState {
    INT min = 0;
    INT max = 100;
    UINT page = 0;
    INT pos = 0;
    INT trackPos = 0;  // the thumb's place while it is dragged
    bool tracking = false;
    UINT disabledArrows = 0;  // ESB_DISABLE_* bits
};

struct W32Window {
    HWND hwnd = 0;
    DWORD threadId = 0;
    std::shared_ptr<W32Class> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;  // WS_CHILD windows only
    HWND owner = 0;  // top-level windows only
    std::vector<HWND> children;  // top of the stack first
    UINT id = 0;
    HINSTANCE instance = 0;
    LONG userData = 0;
    std::string text;
    RECT rect{};  // in the parent's client coordinates, or on the screen
    RECT normalRect{};  // the place to restore to
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, LPVOID>> props;
    bool destroying = false;
    // An MDI client: its active child, the id of its first child, the menus it keeps, and the
    // frame's own title (once the client has read or been given it).
    bool mdiClient = false;
    HWND mdiActive = 0;
    UINT mdiFirstChildId = 0;
    HMENU mdiFrameMenu = 0;
    HMENU mdiWindowMenu = 0;
    bool mdiFrameTitleKept = false;
    std::string mdiFrameTitle;
    std::shared_ptr<W32PaintState> paint;  // update region and backing store (w32paint_internal.h)
    // A top-level window's menu bar and its system menu (made on first use).
    HMENU menu = 0;
    HMENU systemMenu = 0;
    // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL).
    W32ScrollState hScroll;
    W32ScrollState vScroll;
    std::shared_ptr<W32ControlState> control;
};

// The window of a handle, or null (last error ERROR_INVALID_WINDOW_HANDLE).
std::shared_ptr<W32Window> W32WindowGet(HWND hwnd);
// The window only when it belongs to the calling thread, else null.
std::shared_ptr<W32Window> W32WindowOwn(HWND hwnd);
// Top-level windows of the process, top of the stack first.
std::vector<HWND> W32TopLevelWindows();
// The 32-bit word at index of a class's or a window's extra bytes; false with
// ERROR_INVALID_INDEX when the word does not lie wholly inside them.
bool W32ExtraRead(const std::vector<BYTE>& extra, INT index, DWORD& value);
bool W32ExtraWrite(std::vector<BYTE>& extra, INT index, DWORD value);
// The class registered under a name, or null.
std::shared_ptr<W32Class> W32ClassFind(LPCSTR name);
// Calls the window's procedure directly (the WH_CALLWNDPROC hooks first).
LRESULT W32CallWindow(const std::shared_ptr<W32Window>& w, UINT message, WPARAM wParam, LPARAM lParam);
// Forgets focus, activation and capture that point at a window going away.
void W32FocusForget(HWND hwnd);
// The window procedure of the built-in MDI client class.
LRESULT W32MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// An MDI child was maximised, restored or minimised, or took a new title: its frame's title
// shows the child's while the active child is maximised.
void W32MdiChildChanged(const std::shared_ptr<W32Window>& child);
// Removes the window's timers (it is being destroyed).
void W32TimerForgetWindow(HWND hwnd);
// Links a new window into its parent's (or the top-level) stack, on top.
void W32WindowLink(const std::shared_ptr<W32Window>& w);
// The top-level window a window belongs to (itself when it is top-level).
HWND W32TopLevelOf(HWND hwnd);
// Sends WM_WINDOWPOSCHANGED for a change already made (whose default sends WM_MOVE and
// WM_SIZE).
void W32SendPosChanged(const std::shared_ptr<W32Window>& w, HWND insertAfter, UINT flags);
// The rectangle a maximised window takes: its parent's client area or the screen.
RECT W32MaximizedRect(const std::shared_ptr<W32Window>& w);
// Appends a message in front of the queue of the calling thread (a translated key's
// character is taken next).
void W32PostFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Puts hwnd into a stack (top first): on top, at the bottom (HWND_BOTTOM) or just
// behind `after` when that is in the stack.
void W32StackPlace(std::vector<HWND>& stack, HWND hwnd, HWND after);
// The same for the stack of top-level windows.
void W32TopLevelRestack(HWND hwnd, HWND after);
// Where an iconic window sits: a small box at its normal place.
RECT W32MinimizedRect(const RECT& normal);
// The screen: (0, 0, width, height).
RECT W32ScreenRect();
// Upper-case copy for comparing names without regard to case.
std::string W32FoldName(LPCSTR name);
