// The steps that drive a modal dialog of the road tests, each run with the dialog's window.
#pragma once

#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32window.h"

#include <cstdint>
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

// The entry of the value chosen in a list of the dialog, as a click on it tells the dialog.
inline Step Choose(int list, LPARAM value)
{
    return [list, value](HWND dialog) {
        HWND box = GetDlgItem(dialog, list);
        const LRESULT count = SendMessageA(box, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (SendMessageA(box, LB_GETITEMDATA, WPARAM(i), 0) == value)
                SendMessageA(box, LB_SETCURSEL, WPARAM(i), 0);
        SendMessageA(dialog, WM_COMMAND, WPARAM(uint32_t(list) | (LBN_SELCHANGE << 16)), LPARAM(box));
    };
}
