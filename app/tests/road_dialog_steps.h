// The steps that drive a modal dialog of the road tests, each run with the dialog's window.
#pragma once

#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32window.h"

#include <functional>

using Step = std::function<void(HWND dialog)>;

// A click on a button of the dialog.
inline Step Press(int button)
{
    return [button](HWND dialog) { SendDlgItemMessageA(dialog, button, BM_CLICK, 0, 0); };
}

// The text typed over what a field of the dialog holds.
inline Step TypeInto(int field, const char* text)
{
    return [field, text](HWND dialog) {
        HWND edit = GetDlgItem(dialog, field);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, WM_CLEAR, 0, 0);
        if (*text) W32InputText(text);
    };
}
