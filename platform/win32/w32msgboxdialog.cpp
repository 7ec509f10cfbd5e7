// The message box a user answers on screen: a modal dialog sized to its text, with the
// buttons of its type.
#include "platform/win32/w32msgboxscreen.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32dialogbuilder.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32static.h"
#include "platform/win32/w32text.h"

#include <algorithm>
#include <utility>

namespace {

// Shows a message box as a modal dialog and returns the id of the button that ended it. BoxOf
// turns the style into buttons, default and Escape answer, W32ShowMessageBox builds a template
// with provisional places, and BoxProc fills in the texts and calls Layout for the real sizes once
// the dialog's font exists. The Box lives on the stack of W32ShowMessageBox, and the thread's
// shown pointer leads BoxProc to it after WM_INITDIALOG.
constexpr INT kText = 0xFFFF;
constexpr INT kMaxButtons = 3;

struct Box {
    std::string text;
    std::string caption;
    INT buttons[kMaxButtons] = {};
    INT count = 0;
    INT defaultButton = 0;
    INT escape = 0;  // the answer of Escape and closing; 0: they do nothing
};

const char* Label(INT id)
{
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    // Only ids set by BoxOf come here, so what remains is IDNO.
    default:
        return "&No";
    }
}

Box BoxOf(const std::string& text, const std::string& caption, UINT type)
{
    Box box{text, caption};
    auto set = [&box](std::initializer_list<INT> ids, INT escape) {
        // Nothing checks the bound: a type with more than kMaxButtons buttons needs a larger
        // array.
        for (INT id : ids) box.buttons[box.count++] = id;
        box.escape = escape;
    };
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        set({IDOK, IDCANCEL}, IDCANCEL);
        break;
    case MB_ABORTRETRYIGNORE:
        set({IDABORT, IDRETRY, IDIGNORE}, 0);
        break;
    case MB_YESNOCANCEL:
        set({IDYES, IDNO, IDCANCEL}, IDCANCEL);
        break;
    case MB_YESNO:
        set({IDYES, IDNO}, 0);
        break;
    case MB_RETRYCANCEL:
        set({IDRETRY, IDCANCEL}, IDCANCEL);
        break;
    default:
        set({IDOK}, IDOK);
        break;
    }
    // A default beyond the last button falls back to the last: MB_OKCANCEL with MB_DEFBUTTON3
    // gives min(2, 1) = 1, which is Cancel.
    const INT at = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    box.defaultButton = box.buttons[std::min(at, box.count - 1)];
    return box;
}

thread_local Box* shown = nullptr;

// The text measured with the box's font; the buttons in a row under it, the box around
// them, in the middle of its owner (else of the screen).
void Layout(HWND dialog, const Box& box)
{
    HWND text = GetDlgItem(dialog, kText);
    HDC dc = GetDC(text);
    // A fresh DC does not have the dialog's font, and measuring with another would give the wrong
    // size. The old font goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    // Lines wrap at half the screen's width but at no less than 200 pixels: a screen of 1024 gives
    // 512. DT_CALCRECT then sets the rectangle to the size of the text without drawing.
    RECT measured{0, 0, std::max<LONG>((screen.right - screen.left) / 2, 200), 0};
    DrawTextA(dc, box.text.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    RECT units{6, 6, 50, 14};  // margin, gap, button width, button height
    // The rectangle only carries four lengths through the conversion from dialog units: left and
    // right scale horizontally, top and bottom vertically.
    MapDialogRect(dialog, &units);
    const INT margin = units.left, gap = units.top, bw = units.right, bh = units.bottom;
    const INT row = box.count * bw + (box.count - 1) * gap;
    const INT width = std::max<INT>(measured.right, row) + 2 * margin;
    // Three margins: above the text, between text and buttons, and below the buttons.
    const INT height = measured.bottom + bh + 3 * margin;
    MoveWindow(text, margin, margin, width - 2 * margin, measured.bottom, FALSE);
    for (INT i = 0; i < box.count; ++i)
        MoveWindow(GetDlgItem(dialog, box.buttons[i]), (width - row) / 2 + i * (bw + gap),
                   height - margin - bh, bw, bh, FALSE);
    RECT outer{}, inner{};
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &inner);
    // The difference between window and client size is the frame: 310 outside and 300 inside add
    // 10 to the width.
    const INT cx = width + (outer.right - outer.left) - inner.right;
    const INT cy = height + (outer.bottom - outer.top) - inner.bottom;
    RECT around = screen;
    if (HWND owner = GetWindow(dialog, GW_OWNER)) GetWindowRect(owner, &around);
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // A box 1200 wide on a screen from 0 to 1024 gets the bound max(0, -176) = 0 and starts at the
    // left edge.
    INT x = std::clamp<INT>((around.left + around.right - cx) / 2, screen.left,
                            std::max(screen.left, screen.right - cx));
    INT y = std::clamp<INT>((around.top + around.bottom - cy) / 2, screen.top,
                            std::max(screen.top, screen.bottom - cy));
    SetWindowPos(dialog, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* box = reinterpret_cast<Box*>(lParam);
        shown = box;
        SetWindowTextA(dialog, box->caption.c_str());
        SetDlgItemTextA(dialog, kText, box->text.c_str());
        for (INT i = 0; i < box->count; ++i) SetDlgItemTextA(dialog, box->buttons[i], Label(box->buttons[i]));
        Layout(dialog, *box);
        SendMessageA(dialog, DM_SETDEFID, WPARAM(box->defaultButton), 0);
        SetFocus(GetDlgItem(dialog, box->defaultButton));
        // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control.
        return FALSE;
    }
    case WM_COMMAND: {
        const INT id = LOWORD(wParam);
        if (!shown) return FALSE;
        if (std::find(shown->buttons, shown->buttons + shown->count, id) != shown->buttons + shown->count)
            EndDialog(dialog, id);
        else if (id == IDCANCEL && shown->escape)
            EndDialog(dialog, shown->escape);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

int W32ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    Box box = BoxOf(text, caption, type);
    W32DialogBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 200, 60, "", 8, "Sans");
    t.Item(0x82, nullptr, SS_LEFT | SS_NOPREFIX, 6, 6, 188, 30, kText, "");
    for (INT i = 0; i < box.count; ++i) {
        const DWORD style = (box.buttons[i] == box.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                            WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        t.Button(style, short(6 + 54 * i), 40, WORD(box.buttons[i]), "");
    }
    // A box can open while another is up on this thread. The outer pointer is put aside and
    // restored afterwards, and null until WM_INITDIALOG keeps early commands from being judged by
    // the outer box's buttons.
    Box* outer = std::exchange(shown, nullptr);
    INT_PTR answer = DialogBoxIndirectParamA(0, t.Template(), owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    shown = outer;
    // Zero or a negative result means that the dialog gave no button, which callers see as 0.
    return answer > 0 ? int(answer) : 0;
}
