// The keyboard interface of dialogs: Tab order, groups, Enter, Escape and mnemonics.
#include "platform/win32/w32dialog_internal.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32static.h"

#include <cctype>
#include <vector>

namespace {

bool Down(int key) { return GetKeyState(key) < 0; }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// A control that navigation may land on: shown (by its own style, so that a dialog being
// made counts its controls) and enabled.
bool Usable(HWND hwnd) { return (StyleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// The dialog's controls in order (its direct children, first to last).
std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

// The mnemonic of a text: the character after a single "&", lower-cased; 0 for none.
int MnemonicOf(HWND hwnd)
{
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return std::tolower(static_cast<unsigned char>(p[1]));
    }
    return 0;
}

// A control whose mnemonic was typed: push buttons are pressed, other buttons focused and
// clicked, a static hands the focus to the next control that takes it.
bool Mnemonic(HWND dialog, WPARAM ch)
{
    int key = std::tolower(static_cast<int>(ch & 0xFF));
    if (key == 0) return false;
    for (HWND c : Controls(dialog)) {
        if (!(StyleOf(c) & WS_VISIBLE) || MnemonicOf(c) != key) continue;
        LRESULT code = SendMessageA(c, WM_GETDLGCODE, 0, 0);
        if ((code & DLGC_STATIC) && !(StyleOf(c) & SS_NOPREFIX)) {
            HWND next = GetNextDlgTabItem(dialog, c, FALSE);
            if (next) W32DialogFocus(dialog, next);
            return true;
        }
        if (!IsWindowEnabled(c)) continue;
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessageA(dialog, WM_COMMAND, MAKELONG(static_cast<WORD>(GetDlgCtrlID(c)), BN_CLICKED),
                         static_cast<LPARAM>(c));
        } else if (code & DLGC_BUTTON) {
            W32DialogFocus(dialog, c);
            SendMessageA(c, BM_CLICK, 0, 0);
        } else {
            W32DialogFocus(dialog, c);
        }
        return true;
    }
    return false;
}

void Enter(HWND dialog, HWND focus)
{
    if (focus && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) && IsWindowEnabled(focus)) {
        SendMessageA(dialog, WM_COMMAND, MAKELONG(static_cast<WORD>(GetDlgCtrlID(focus)), BN_CLICKED),
                     static_cast<LPARAM>(focus));
        return;
    }
    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<uintptr_t>(def)) == DC_HASDEFID) {
        WORD id = LOWORD(static_cast<uintptr_t>(def));
        HWND button = GetDlgItem(dialog, id);
        if (!button || IsWindowEnabled(button))
            SendMessageA(dialog, WM_COMMAND, MAKELONG(id, BN_CLICKED), static_cast<LPARAM>(button));
    } else {
        SendMessageA(dialog, WM_COMMAND, IDOK, static_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }
}

void Escape(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (!cancel || IsWindowEnabled(cancel))
        SendMessageA(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(cancel));
}

// An arrow key moves within the group; an automatic radio button chooses itself as it
// gets the focus.
void Arrow(HWND dialog, HWND focus, bool previous)
{
    HWND control = W32DialogChildOf(dialog, focus);
    HWND next = GetNextDlgGroupItem(dialog, control, previous);
    if (!next || next == control) return;
    W32DialogFocus(dialog, next);
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all = Controls(dialog);
    if (all.empty()) return 0;
    size_t n = all.size();
    size_t at = n;
    for (size_t i = 0; i < n; ++i) {
        if (all[i] == control) at = i;
    }
    for (size_t k = 1; k <= n; ++k) {
        size_t i = at == n ? (previous ? n - k : k - 1) : (previous ? (at + n - k) % n : (at + k) % n);
        HWND c = all[i];
        if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
    }
    return control && Usable(control) ? control : 0;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all = Controls(dialog);
    size_t n = all.size();
    size_t at = n;
    for (size_t i = 0; i < n; ++i) {
        if (all[i] == control) at = i;
    }
    if (at == n) return control;
    // The group: from the last WS_GROUP at or before the control to before the next one.
    size_t first = at;
    while (first > 0 && !(StyleOf(all[first]) & WS_GROUP)) --first;
    size_t end = at + 1;
    while (end < n && !(StyleOf(all[end]) & WS_GROUP)) ++end;
    size_t size = end - first;
    for (size_t k = 1; k < size; ++k) {
        size_t i = first + (previous ? (at - first + size - k) % size : (at - first + k) % size);
        if (Usable(all[i])) return all[i];
    }
    return control;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
    bool keys = msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (keys && !(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
        HWND focus = msg->hwnd;
        WPARAM key = msg->wParam;
        if (msg->message == WM_KEYDOWN) {
            switch (key) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                SendMessageA(dialog, WM_NEXTDLGCTL, Down(VK_SHIFT) ? TRUE : FALSE, 0);
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                if (code & DLGC_WANTARROWS) break;
                Arrow(dialog, focus, key == VK_LEFT || key == VK_UP);
                return TRUE;
            case VK_ESCAPE:
            case VK_CANCEL:
                Escape(dialog);
                return TRUE;
            case VK_RETURN:
                Enter(dialog, GetFocus());
                return TRUE;
            default:
                break;
            }
        } else if (msg->message == WM_CHAR) {
            // Tab, Enter and Escape came as keys; their characters are not for the controls.
            if (key == '\t' || key == '\r' || key == 0x1B) {
                if (!(key == '\t' && (code & DLGC_WANTTAB))) return TRUE;
            } else if (!(code & DLGC_WANTCHARS) && Mnemonic(dialog, key)) {
                return TRUE;
            }
        } else if (Mnemonic(dialog, key)) {
            return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
