// The button control ("BUTTON"): pressing by mouse and Space, check states, radio groups.
#include "platform/win32/w32button_internal.h"

#include "platform/win32/w32dialog.h"

namespace {

// W32ButtonProc turns messages into changes of one W32ButtonState per window, made at WM_NCCREATE
// and looked up for later messages. Mouse and Space input move pushed, tracking and spaceDown; a
// release that counts reaches Click, which changes the check state through SetCheck before it
// tells the parent. The kind is read from the window style each time, not kept in the state, so
// BM_SETSTYLE takes effect at once. SetPushed and SetCheck only store and invalidate; drawing
// waits for WM_PAINT.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT c{};
    GetClientRect(hwnd, &c);
    // The halves are signed: while the mouse is captured the pointer can be left of or above the
    // window. A low word of 0xFFFF becomes -1 and fails x >= c.left.
    INT x = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
    INT y = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
    return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
}

void SetPushed(W32ButtonState& b, bool pushed)
{
    // WM_MOUSEMOVE calls this for each move of a drag, so an unchanged state must not repaint.
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    W32ControlInvalidate(b.hwnd);
}

// An automatic radio button that is checked unchecks the automatic radio buttons of its
// group: its siblings from the group's first control (WS_GROUP) to the next group.
void UncheckGroup(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    HWND first = hwnd;
    // Stops at once when hwnd itself carries WS_GROUP; with no WS_GROUP before it, the group
    // starts at the first sibling.
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The first control usually has WS_GROUP itself, so it is left out of the test, or the
        // walk would end before it began.
        if (c != first && (GetWindowLongA(c, GWL_STYLE) & WS_GROUP)) break;
        // The message lets a sibling button update its own state, WS_TABSTOP and picture.
        // BM_SETCHECK does not call UncheckGroup, so this cannot recurse.
        if (c != hwnd && Kind(c) == BS_AUTORADIOBUTTON) SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void SetCheck(W32ButtonState& b, UINT check)
{
    DWORD kind = Kind(b.hwnd);
    // Only the three-state kinds can hold BST_INDETERMINATE: a 2 sent to a plain check box is
    // stored as 1, a 7 sent to a three-state one as 2.
    UINT limit = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
    check = check > limit ? limit : check;
    if (kind == BS_AUTORADIOBUTTON) {
        // The checked button of an automatic group is the one Tab stops at.
        LONG style = GetWindowLongA(b.hwnd, GWL_STYLE);
        SetWindowLongA(
            b.hwnd, GWL_STYLE,
            check ? (style | static_cast<LONG>(WS_TABSTOP)) : (style & ~static_cast<LONG>(WS_TABSTOP)));
    }
    // Comes after the style change, so that unchecking an already unchecked automatic radio button
    // still takes its WS_TABSTOP away.
    if (b.check == check) return;
    b.check = check;
    W32ControlInvalidate(b.hwnd);
}

// A completed press: automatic kinds change their state, then the parent hears BN_CLICKED.
void Click(W32ButtonState& b)
{
    HWND hwnd = b.hwnd;
    switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX:
        // Any non-zero state goes to unchecked, including a 2 kept from a three-state kind that
        // BM_SETSTYLE replaced.
        SetCheck(b, b.check ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked, checked, indeterminate: 0, 1, 2, then (2 + 1) % 3 = 0.
        SetCheck(b, (b.check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        SetCheck(b, BST_CHECKED);
        UncheckGroup(hwnd);
        break;
    case BS_GROUPBOX:
        return;
    default:
        break;
    }
    // Sent last, so the parent finds the new check state and a group with its other buttons
    // already unchecked. Nothing here or in the callers reads b afterwards.
    W32NotifyParent(hwnd, BN_CLICKED);
}

void Press(W32ButtonState& b)
{
    b.tracking = true;  // before the focus: a radio button chosen by the mouse clicks once
    if (GetFocus() != b.hwnd) SetFocus(b.hwnd);
    // Capture keeps moves and the release coming here when the pointer leaves the window; without
    // it the press could not follow the pointer or end outside.
    SetCapture(b.hwnd);
    SetPushed(b, true);
}

LRESULT DialogCode(HWND hwnd)
{
    switch (Kind(hwnd)) {
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

void Notify(HWND hwnd, WORD code)
{
    if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) W32NotifyParent(hwnd, code);
}

}  // namespace

LRESULT W32ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto b = W32ControlStateMake<W32ButtonState>(hwnd);
        if (!b) return FALSE;
        b->hwnd = hwnd;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    auto b = W32ControlStateOf<W32ButtonState>(hwnd);
    // Messages that come before WM_NCCREATE has made the state get default handling.
    if (!b) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCHITTEST:
        // A group box frames other controls; clicks in it fall through to what lies beneath.
        if (Kind(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        // Radio and owner-drawn buttons report a double click even without BS_NOTIFY; the other
        // kinds need the style.
        if (IsRadio(Kind(hwnd)) || Kind(hwnd) == BS_OWNERDRAW) {
            W32NotifyParent(hwnd, BN_DOUBLECLICKED);
        } else {
            Notify(hwnd, BN_DOUBLECLICKED);
        }
        // The second press of a double click is a full press too, so two quick clicks toggle an
        // automatic check box twice.
        Press(*b);
        return 0;
    case WM_LBUTTONDOWN:
        Press(*b);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button shows it released and dragging back shows it pressed; the press
        // itself lasts until the release.
        if (b->tracking) SetPushed(*b, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (!b->tracking) return 0;
        // The press is fully ended before Click, so the parent's handler sees the button up and
        // the mouse free. A release outside ends it without a click.
        b->tracking = false;
        ReleaseCapture();
        SetPushed(*b, false);
        if (Inside(hwnd, lParam)) Click(*b);
        return 0;
    case WM_KEYDOWN:
        // Ignored during a mouse press, so one press cannot click twice. Repeated key-downs while
        // Space is held change nothing more.
        if (wParam == static_cast<WPARAM>(VK_SPACE) && !b->tracking) {
            b->spaceDown = true;
            SetPushed(*b, true);
        }
        return 0;
    case WM_KEYUP:
        // Needs a key-down seen here: a Space pressed in another window and released in this one
        // does not click.
        if (wParam == static_cast<WPARAM>(VK_SPACE) && b->spaceDown) {
            b->spaceDown = false;
            SetPushed(*b, false);
            Click(*b);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        b->focused = true;
        W32ControlInvalidate(hwnd);
        Notify(hwnd, BN_SETFOCUS);
        // Arrowing onto an automatic radio button chooses it.
        if (Kind(hwnd) == BS_AUTORADIOBUTTON && !b->check && GetCapture() != hwnd && !b->tracking) Click(*b);
        return 0;
    case WM_KILLFOCUS:
        b->focused = false;
        // Losing the focus cancels a press by key or mouse. With both flags cleared, the later
        // release finds nothing to complete and no BN_CLICKED is sent.
        b->spaceDown = false;
        if (b->tracking) {
            b->tracking = false;
            ReleaseCapture();
        }
        SetPushed(*b, false);
        Notify(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_CAPTURECHANGED:
        return 0;
    case WM_ENABLE:
        W32ControlInvalidate(hwnd);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
        W32ControlInvalidate(hwnd);
        return r;
    }
    case WM_SETFONT:
        b->font = static_cast<HFONT>(wParam);
        if (LOWORD(static_cast<uintptr_t>(lParam))) W32ControlInvalidate(hwnd);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(b->font);
    case WM_GETDLGCODE:
        return DialogCode(hwnd);
    case BM_GETCHECK:
        return static_cast<LRESULT>(b->check);
    case BM_SETCHECK:
        // Push buttons and group boxes have no check state to set. Unlike Click, this neither
        // notifies the parent nor unchecks the rest of a radio group.
        if (Kind(hwnd) != BS_PUSHBUTTON && Kind(hwnd) != BS_DEFPUSHBUTTON && Kind(hwnd) != BS_GROUPBOX)
            SetCheck(*b, static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        // The check state fills the low two bits, so the flags add to it: checked, focused and not
        // pushed gives 1 | 8 = 9.
        return static_cast<LRESULT>(b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        SetPushed(*b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        SetWindowLongA(hwnd, GWL_STYLE,
                       (style & ~static_cast<LONG>(BS_TYPEMASK)) | static_cast<LONG>(wParam & BS_TYPEMASK));
        if (LOWORD(static_cast<uintptr_t>(lParam))) W32ControlInvalidate(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (!IsWindowEnabled(hwnd) || Kind(hwnd) == BS_GROUPBOX) return 0;
        // Goes through the normal mouse path, focus and capture included. The lParam of 0 is the
        // client point (0, 0), which Inside accepts unless the client area is empty, so the
        // release clicks.
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_GETIMAGE:
        return static_cast<LRESULT>(wParam == IMAGE_ICON ? b->icon : b->bitmap);
    case BM_SETIMAGE: {
        HANDLE& slot = wParam == IMAGE_ICON ? b->icon : b->bitmap;
        // The previous handle goes back to the sender; neither it nor the new one is deleted here.
        HANDLE old = slot;
        slot = static_cast<HANDLE>(lParam);
        W32ControlInvalidate(hwnd);
        return static_cast<LRESULT>(old);
    }
    case WM_PAINT:
        W32ButtonPaint(*b);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, so it is not filled separately just before WM_PAINT
        // draws over it.
        return TRUE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
