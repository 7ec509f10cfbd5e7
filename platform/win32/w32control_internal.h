// Shared by the built-in control classes: their state records, the notices they send
// their parents, the class table and the measuring of their texts.
#pragma once

#include "platform/win32/w32class.h"
#include "platform/win32/w32window_internal.h"

#include <memory>
#include <string_view>

using HFONT = HANDLE;
using COLORREF = DWORD;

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

// The procedures of the built-in classes.
LRESULT W32EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT W32MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
