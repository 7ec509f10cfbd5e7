// The dialog class's procedure: the dialog procedure first, then the dialog defaults.
#include "platform/win32/w32dialog_internal.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32nonclient_internal.h"

#include <algorithm>

namespace {

// Asks the control itself through WM_GETDLGCODE instead of reading its class or style, so any
// control that answers with these codes counts.
bool IsPushButton(HWND hwnd)
{
    return (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The default push button follows the focus: a push button with the focus shows as the
// default, and when the focus is elsewhere the dialog's default button does.
void ShowDefault(HWND dialog, HWND focus)
{
    auto st = W32DialogStateOf(dialog);
    if (!st) return;
    // A focused push button wins over the stored id; if that id has no control, chosen is null and
    // every default button is set back to plain.
    HWND chosen = focus && IsPushButton(focus) ? focus : GetDlgItem(dialog, static_cast<INT>(st->defId));
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        LRESULT code = SendMessageA(c, WM_GETDLGCODE, 0, 0);
        // Only buttons whose look must change get BM_SETSTYLE, so a repeated call with the same
        // focus restyles nothing.
        if ((code & DLGC_DEFPUSHBUTTON) && c != chosen) SendMessageA(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if ((code & DLGC_UNDEFPUSHBUTTON) && c == chosen)
            SendMessageA(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

void SetDefaultId(HWND dialog, UINT id)
{
    auto st = W32DialogStateOf(dialog);
    if (!st) return;
    // Stored before ShowDefault runs, since that reads defId whenever the focus is not on a push
    // button.
    st->defId = id;
    HWND focus = GetFocus();
    // A focus outside this dialog counts as none, so the new default button shows at once.
    ShowDefault(dialog, IsChild(dialog, focus) ? focus : 0);
}

// Messages whose answer is the dialog procedure's own return value.
bool AnswersDirectly(UINT message)
{
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_CTLCOLOR || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
           message == WM_CHARTOITEM;
}

void SaveFocus(HWND dialog)
{
    auto st = W32DialogStateOf(dialog);
    HWND focus = GetFocus();
    // Replaced only while a child has the focus; otherwise the control remembered earlier stays.
    if (st && focus && IsChild(dialog, focus)) st->focus = focus;
}

void RestoreFocus(HWND dialog)
{
    auto st = W32DialogStateOf(dialog);
    if (!st) return;
    // The remembered control may have been destroyed, moved elsewhere or disabled since; then the
    // search starts from no control, which finds the first usable tab stop.
    HWND target = st->focus && IsWindow(st->focus) && IsChild(dialog, st->focus) && IsWindowEnabled(st->focus)
                      ? st->focus
                      : GetNextDlgTabItem(dialog, 0, FALSE);
    if (target) W32DialogFocus(dialog, target);
}

LRESULT Defaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto st = W32DialogStateOf(dialog);
    switch (message) {
    case DM_GETDEFID:
        // After the dialog has ended the answer lacks DC_HASDEFID, so the Enter key falls back to
        // IDOK.
        if (!st || st->ended) return 0;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st->defId), DC_HASDEFID));
    case DM_SETDEFID:
        SetDefaultId(dialog, static_cast<UINT>(wParam));
        return TRUE;
    case DM_REPOSITION: {
        RECT r{}, screen{};
        GetWindowRect(dialog, &r);
        GetWindowRect(GetDesktopWindow(), &screen);
        // Keeps the dialog on the screen: 300 wide at left 700 on a screen 800 wide moves to 500.
        // The inner max keeps the clamp's range valid when the dialog is larger than the screen,
        // which then pins it to 0.
        INT x = std::clamp<INT>(r.left, 0, std::max<INT>(screen.right - (r.right - r.left), 0));
        INT y = std::clamp<INT>(r.top, 0, std::max<INT>(screen.bottom - (r.bottom - r.top), 0));
        SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // lParam decides what wParam means: a window to focus, or the direction to move in,
        // nonzero for backwards.
        HWND target = lParam ? static_cast<HWND>(wParam)
                             : GetNextDlgTabItem(dialog, W32DialogChildOf(dialog, GetFocus()), wParam != 0);
        if (target) W32DialogFocus(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            SaveFocus(dialog);
        } else {
            RestoreFocus(dialog);
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog);
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam) SaveFocus(dialog);
        return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_CLOSE: {
        // Closing is Cancel, unless the dialog's Cancel button is disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // Posted, not sent, so WM_CLOSE has returned before the dialog procedure acts on the
        // command.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, static_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_GETFONT:
        return st ? static_cast<LRESULT>(st->font) : 0;
    case WM_SETFONT:
        // Setting the font already in use changes nothing; otherwise an owned font would be
        // deleted while still needed. A font that comes from outside is never deleted here.
        if (st && static_cast<HFONT>(wParam) != st->font) {
            if (st->ownFont) W32DialogDeleteFont(st->font);
            st->font = static_cast<HFONT>(wParam);
            st->ownFont = false;
        }
        return 0;
    case WM_NCDESTROY:
        if (st && st->ownFont) W32DialogDeleteFont(st->font);
        // Cleared so that a later message cannot delete the same font again.
        if (st) st->ownFont = false;
        return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_ERASEBKGND:
        return DefWindowProcA(dialog, message, wParam, lParam);
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

}  // namespace

std::shared_ptr<W32DialogState> W32DialogStateOf(HWND dialog)
{
    return W32ControlStateOf<W32DialogState>(dialog);
}

HWND W32DialogChildOf(HWND dialog, HWND hwnd)
{
    // Climbs from a nested window, such as the edit inside a combo box, to the dialog's direct
    // child. A window without WS_CHILD ends the climb, because GetParent would answer its owner.
    while (hwnd && IsWindow(hwnd) && GetParent(hwnd) != dialog) {
        if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
        hwnd = GetParent(hwnd);
    }
    return hwnd && GetParent(hwnd) == dialog ? hwnd : 0;
}

void W32DialogFocus(HWND dialog, HWND control)
{
    // Edit-like controls get their whole text selected before the focus arrives.
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    // The focus is read again, as the handlers that SetFocus runs may have moved it on.
    ShowDefault(dialog, GetFocus());
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is made on the first message that needs it; if that fails, FALSE stops the
    // window's creation.
    if (message == WM_NCCREATE && !W32DialogStateOf(dialog)) {
        if (!W32ControlStateMake<W32DialogState>(dialog)) return FALSE;
    }
    auto proc = W32ProcFromLong(GetWindowLongA(dialog, DWL_DLGPROC));
    // Cleared before each call, so a handled message whose procedure sets no result answers 0 and
    // not an earlier message's value.
    SetWindowLongA(dialog, DWL_MSGRESULT, 0);
    INT_PTR handled = proc ? proc(dialog, message, wParam, lParam) : 0;
    // The procedure may have destroyed the dialog, and then its window longs can no longer be
    // read.
    if (!IsWindow(dialog)) return handled;
    if (handled) return AnswersDirectly(message) ? handled : GetWindowLongA(dialog, DWL_MSGRESULT);
    // These messages bypass Defaults when unhandled; WM_INITDIALOG has no default action at all.
    if (AnswersDirectly(message))
        return message == WM_INITDIALOG ? 0 : DefWindowProcA(dialog, message, wParam, lParam);
    return Defaults(dialog, message, wParam, lParam);
}
