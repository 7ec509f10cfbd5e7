// Test support for dialogs that a user answers on screen: a user "sits at the screen" while a
// W32TestUser lives (modal loops wait for input, message boxes show on screen), and the input
// that user gives.
#pragma once

#include "platform/win32/w32msgboxscreen.h"
#include "platform/win32/w32shim.h"

#include <string>

// While it lives, modal loops wait for input. A loop still waiting after five seconds is
// given up as headless (the dialog ends as cancelled and is reported as unexpected), so a
// test that misses its dialog fails instead of hanging.
class W32TestUser {
public:
    W32TestUser()
    {
        W32SetMessageBoxScreen(W32ShowMessageBox);
        W32SetInteractiveInput(true);
        timer_ = SetTimer(0, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { W32SetInteractiveInput(false); });
    }
    ~W32TestUser()
    {
        KillTimer(0, timer_);
        W32SetInteractiveInput(false);
        W32SetMessageBoxScreen(nullptr);
    }
    W32TestUser(const W32TestUser&) = delete;
    W32TestUser& operator=(const W32TestUser&) = delete;

private:
    UINT_PTR timer_ = 0;
};

// A key pressed and released.
inline void W32UserKey(int virtualKey)
{
    W32InputKey(virtualKey, true);
    W32InputKey(virtualKey, false);
}

// Text typed, then Enter.
inline void W32UserEnter(const std::string& text)
{
    W32InputText(text.c_str());
    W32UserKey(VK_RETURN);
}

// One or two left clicks at a point of a window's client area.
inline void W32UserClick(HWND hwnd, POINT at, int clicks = 1)
{
    ClientToScreen(hwnd, &at);
    for (int i = 0; i < clicks; ++i) {
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
    }
}

// The middle of a dialog's control.
inline POINT W32ControlMiddle(HWND dialog, INT id)
{
    RECT r{};
    GetClientRect(GetDlgItem(dialog, id), &r);
    return POINT{r.right / 2, r.bottom / 2};
}
