// Shared by the built-in control classes: their state records, the notices they send
// their parents, the class table and the measuring of their texts.
#pragma once

#include "platform/win32/w32class.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32window_internal.h"

#include <memory>
#include <string_view>

// The state of a control window of class state T, or null (another class's window, or
// one being made before WM_NCCREATE). Held while a message runs, so that a window that
// its parent destroys meanwhile does not take the state away under the control.
template <class T>
std::shared_ptr<T> W32ControlStateOf(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    return w ? std::dynamic_pointer_cast<T>(w->control) : nullptr;
}

// Makes the state of a new control window (at WM_NCCREATE).
template <class T>
std::shared_ptr<T> W32ControlStateMake(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return nullptr;
    auto state = std::make_shared<T>();
    w->control = state;
    return state;
}

// Sends WM_COMMAND (MAKELONG(id, code), control) to the control's parent; answers its result.
LRESULT W32NotifyParent(HWND control, WORD code);

// Asks for the control to be painted again (all of it, background included).
void W32ControlInvalidate(HWND control);

// The classes the layer brings along, registered for the whole process.
const WNDCLASSA* W32BuiltInClasses(size_t* count);

// How a control's font lays out text on the screen (font 0: the system font).
struct W32FontMetrics {
    INT height;  // one line, external leading included
    INT ascent;
    INT averageWidth;
};
W32FontMetrics W32MeasureFont(HFONT font);
INT W32MeasureText(HFONT font, std::u16string_view text);

// Drawing shared by the controls (w32ctldraw.cpp).
// The brush and colours a control paints its background with: its parent's answer to the
// WM_CTLCOLOR* message, else the system's (W32DefaultControlColor).
HBRUSH W32ControlBrush(HWND control, HDC dc, UINT ctlColorMessage);
// DefWindowProcA's answer to WM_CTLCOLOR*: window colours for edits and lists, dialog
// colours for the rest; the DC gets the matching text and background colours.
HBRUSH W32DefaultControlColor(UINT ctlColorMessage, HDC dc);
void W32FillColour(HDC dc, const RECT& r, COLORREF colour);
// A 3-D edge inside r: raised (light at top-left) or sunken, one or two pixels wide.
void W32DrawEdge3D(HDC dc, const RECT& r, bool sunken, bool thick);
// A small filled triangle pointing up (0), down (1), left (2) or right (3), centred in r.
void W32DrawArrow(HDC dc, const RECT& r, int direction, COLORREF colour);
// Draws a bitmap at a point, or centred in r when centre is set; false for no bitmap.
bool W32DrawBitmap(HDC dc, HANDLE bitmap, const RECT& r, bool centre);
// The font a control draws with: its own, else the system font.
HFONT W32ControlFont(HFONT font);

// The procedures of the built-in classes.
LRESULT W32EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
