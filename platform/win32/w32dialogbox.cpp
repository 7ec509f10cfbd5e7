// Making dialogs from templates, the modal loop and its end.
#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog_internal.h"

#include "platform/win32/w32menu.h"
#include "platform/win32/w32modal_internal.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32msgbox_internal.h"
#include "platform/win32/w32nonclient_internal.h"
#include "platform/win32/w32resource.h"

#include <algorithm>

namespace {

// Turns a parsed dialog template into a window with its controls, and runs that window modally
// when asked. The four public entry points parse the template from a resource or from memory and
// pass it to Create; the modal pair then hands the window to RunModal. The dialog's shared state
// links the parts: Create stores the font and base units there, EndDialog sets the ended flag and
// the result, and the loop in RunModal watches the flag and returns the result after destroying
// the window.
LPCSTR ClassOfOrdinal(WORD ordinal)
{
    switch (ordinal) {
    case 0x0080:
        return "BUTTON";
    case 0x0081:
        return "EDIT";
    case 0x0082:
        return "STATIC";
    case 0x0083:
        return "LISTBOX";
    case 0x0084:
        return "SCROLLBAR";
    case 0x0085:
        return "COMBOBOX";
    default:
        return nullptr;
    }
}

// Converts dialog units to pixels, rounding to the nearest for sizes of zero and up: 7 units at
// base 6 and 4 per base give (42 + 2) / 4 = 11 for an exact 10.5. The product is taken in 64 bits
// so that it cannot overflow INT.
INT Scale(INT units, INT base, INT per)
{
    return static_cast<INT>((static_cast<long long>(units) * base + per / 2) / per);
}

struct Extent {
    INT cx;
    INT cy;
};

// The window size that gives a client area of the given size with the window's frame.
Extent WindowSizeFor(DWORD style, DWORD exStyle, HMENU menu, INT clientWidth, INT clientHeight)
{
    // The frame is measured on a made-up window of 1000 by 1000 pixels. If its client area comes
    // out as 990 by 970, the frame takes 10 and 30, so a 200 by 100 client needs a 210 by 130
    // window.
    W32Window probe;
    probe.style = style & ~WS_MINIMIZE;
    probe.exStyle = exStyle;
    probe.menu = menu;
    probe.rect = RECT{0, 0, 1000, 1000};
    RECT c = W32ClientArea(probe);
    return Extent{clientWidth + 1000 - (c.right - c.left), clientHeight + 1000 - (c.bottom - c.top)};
}

bool LoadTemplate(HINSTANCE instance, LPCSTR name, W32DialogTemplate* out)
{
    HRSRC found = FindResourceA(instance, name, MAKEINTRESOURCEA(RT_DIALOG));
    // The last error is left as the lookup set it; only a resource that was found but cannot be
    // read becomes ERROR_BAD_FORMAT.
    if (!found) return false;
    auto bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    if (!bytes || !W32ParseDialogTemplate(bytes, SizeofResource(instance, found), out)) {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    return true;
}

// The control that first gets the focus: the first tab stop.
HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, 0, FALSE); }

HWND Create(HINSTANCE instance, const W32DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM init)
{
    DWORD style = t.header.style;
    bool child = (style & WS_CHILD) != 0;
    HWND owner = parent;
    if (!child && parent) owner = W32TopLevelOf(parent);
    HFONT font = (style & DS_SETFONT) ? W32DialogMakeFont(t.pointSize, t.face) : 0;
    W32FontMetrics metrics = W32MeasureFont(font);
    // Average width of the 52 letters, rounded: a text 338 pixels wide gives 338 / 26 = 13, then
    // (13 + 1) / 2 = 7. Both bases are kept at 1 or more.
    INT baseX = std::max(
        (W32MeasureText(font, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2, 1);
    INT baseY = std::max(metrics.height, 1);
    HMENU menu = 0;
    if (t.menu.present && !child) {
        menu =
            LoadMenuA(instance, t.menu.text.empty() ? MAKEINTRESOURCEA(t.menu.ordinal) : t.menu.text.c_str());
    }
    Extent size = WindowSizeFor(style, t.header.dwExtendedStyle, menu, Scale(t.header.cx, baseX, 4),
                                Scale(t.header.cy, baseY, 8));
    POINT at{Scale(t.header.x, baseX, 4), Scale(t.header.y, baseY, 8)};
    // A template position counts from the owner's client area unless DS_ABSALIGN makes it a screen
    // position; a child's stays relative to its parent. DS_CENTER below replaces either.
    if (!child && owner && !(style & DS_ABSALIGN)) ClientToScreen(owner, &at);
    if (style & DS_CENTER) {
        RECT screen{};
        GetWindowRect(GetDesktopWindow(), &screen);
        at = POINT{(screen.right - size.cx) / 2, (screen.bottom - size.cy) / 2};
    }
    LPCSTR className = t.className.present ? (t.className.text.empty() ? MAKEINTRESOURCEA(t.className.ordinal)
                                                                       : t.className.text.c_str())
                                           : W32_DIALOG_CLASS;
    // Created hidden whatever the template says, so that the dialog does not appear before its
    // controls exist and WM_INITDIALOG has run. For a child the menu argument would be its control
    // id, hence the 0.
    HWND dialog = CreateWindowExA(t.header.dwExtendedStyle, className, t.title.c_str(), style & ~WS_VISIBLE,
                                  at.x, at.y, size.cx, size.cy, owner, child ? 0 : menu, instance, nullptr);
    if (!dialog) {
        // No window has taken over the menu and the font yet, so they are released here. Later
        // failures only need DestroyWindow.
        if (menu) DestroyMenu(menu);
        W32DialogDeleteFont(font);
        return 0;
    }
    auto st = W32DialogStateOf(dialog);
    if (st) {
        st->font = font;
        st->ownFont = font != 0;
        st->baseX = baseX;
        st->baseY = baseY;
    }
    // Set only once the window exists, so the dialog procedure does not see the messages sent
    // during creation. It must be in place before WM_SETFONT and WM_INITDIALOG.
    SetWindowLongA(dialog, DWL_DLGPROC, W32ProcToLong(proc));
    if (font) SendMessageA(dialog, WM_SETFONT, static_cast<WPARAM>(font), 0);
    HWND previous = 0;
    for (const W32DialogItem& item : t.items) {
        const DLGITEMTEMPLATE& h = item.header;
        LPCSTR itemClass = item.className.text.empty() ? ClassOfOrdinal(item.className.ordinal)
                                                       : item.className.text.c_str();
        // An ordinal outside the six predefined classes is passed on as a class atom.
        if (!itemClass && item.className.present) itemClass = MAKEINTRESOURCEA(item.className.ordinal);
        LPCSTR title = item.title.present && item.title.text.empty() ? MAKEINTRESOURCEA(item.title.ordinal)
                                                                     : item.title.text.c_str();
        LPVOID data = item.data.empty() ? nullptr : const_cast<BYTE*>(item.data.data());
        HWND control = CreateWindowExA(h.dwExtendedStyle, itemClass, title, h.style | WS_CHILD,
                                       Scale(h.x, baseX, 4), Scale(h.y, baseY, 8), Scale(h.cx, baseX, 4),
                                       Scale(h.cy, baseY, 8), dialog, h.id, instance, data);
        if (!control) {
            // A skipped control leaves previous as it was, so the next one is still placed behind
            // the last control that was made.
            if (style & DS_NOFAILCREATE) continue;
            DestroyWindow(dialog);
            return 0;
        }
        // The controls stand in the template's order: that is the order of Tab.
        SetWindowPos(control, previous ? previous : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
        if (font) SendMessageA(control, WM_SETFONT, static_cast<WPARAM>(font), 0);
    }
    HWND first = FirstTabStop(dialog);
    // The dialog procedure may destroy the dialog while handling this message, so the handle is
    // tested again before each further use.
    if (SendMessageA(dialog, WM_INITDIALOG, first, init) && IsWindow(dialog)) {
        // Looked up again, because the procedure may have enabled, disabled, hidden or added
        // controls since the first lookup.
        HWND target = FirstTabStop(dialog);
        if (target) W32DialogFocus(dialog, target);
    }
    if (IsWindow(dialog) && (style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : 0;
}

INT_PTR RunModal(HWND dialog, HWND owner)
{
    // Holding this shared pointer keeps the result readable after the window is destroyed.
    auto st = W32DialogStateOf(dialog);
    // An owner that was already disabled, for example by another modal dialog, is left alone here
    // and is not enabled at the end.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    if (st) st->ownerDisabled = ownerWasEnabled;
    // A dialog that called EndDialog during WM_INITDIALOG is never shown, and the loop below does
    // not start.
    if (st && !st->ended) ShowWindow(dialog, SW_SHOW);
    while (st && !st->ended && IsWindow(dialog)) {
        MSG m;
        W32ModalTake take = W32ModalTakeMessage(&m, dialog, true);
        if (take == W32ModalTake::Again) continue;
        if (take == W32ModalTake::Quit) break;
        if (take == W32ModalTake::NoInput && st->messageBox) {
            // If the pressed control does not end the dialog, the next wait without input is
            // reported as an unexpected prompt instead of taking a second answer.
            st->messageBox = false;  // one answer a box
            INT control = W32TakeBoxDialogAnswer(dialog, st->boxText, st->boxCaption, st->boxControls);
            if (control) {
                SendMessageA(GetDlgItem(dialog, control), BM_CLICK, 0, 0);
                continue;
            }
            EndDialog(dialog, IDCANCEL);
            break;
        }
        if (take == W32ModalTake::NoInput) {
            char title[128] = {};
            GetWindowTextA(dialog, title, sizeof title);
            W32ReportUnexpectedPrompt(std::string("dialog \"") + title + "\" waited for input");
            EndDialog(dialog, IDCANCEL);
            break;
        }
        // IsDialogMessageA has already dispatched whatever it accepts; dispatching it here too
        // would deliver it twice.
        if (!IsDialogMessageA(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    INT_PTR result = st ? st->result : -1;
    // The owner comes back before the dialog goes, so that it takes the activation.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    return result;
}

}  // namespace

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM init)
{
    W32DialogTemplate t;
    // A template in memory carries no size: the caller vouches for it.
    if (!W32ParseDialogTemplate(reinterpret_cast<const BYTE*>(dialogTemplate), SIZE_MAX / 2, &t)) {
        SetLastError(ERROR_BAD_FORMAT);
        return 0;
    }
    return Create(instance, t, parent, proc, init);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM init)
{
    W32DialogTemplate t;
    if (!LoadTemplate(instance, templateName, &t)) return 0;
    return Create(instance, t, parent, proc, init);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM init)
{
    W32DialogTemplate t;
    if (!W32ParseDialogTemplate(reinterpret_cast<const BYTE*>(dialogTemplate), SIZE_MAX / 2, &t)) {
        SetLastError(ERROR_BAD_FORMAT);
        return -1;
    }
    // Keeps Create from showing the dialog; RunModal does so once the owner is disabled.
    t.header.style &= ~WS_VISIBLE;
    HWND dialog = Create(instance, t, parent, proc, init);
    if (!dialog) return -1;
    // The owner is read back from the window because Create may have replaced parent with its
    // top-level window. A child dialog has no owner, so nothing is disabled.
    return RunModal(dialog, GetWindow(dialog, GW_OWNER));
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM init)
{
    W32DialogTemplate t;
    if (!LoadTemplate(instance, templateName, &t)) return -1;
    t.header.style &= ~WS_VISIBLE;
    HWND dialog = Create(instance, t, parent, proc, init);
    if (!dialog) return -1;
    return RunModal(dialog, GetWindow(dialog, GW_OWNER));
}

BOOL W32SetDialogMessageBox(HWND dialog, LPCSTR text, LPCSTR caption, const INT controls[8])
{
    auto st = W32DialogStateOf(dialog);
    if (!st) return FALSE;
    st->messageBox = true;
    st->boxText = text ? text : "";
    st->boxCaption = caption ? caption : "";
    // Reads eight entries, so the caller's array must have that many even though index 0 is
    // unused.
    std::copy(controls, controls + 8, st->boxControls);
    return TRUE;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    auto st = W32DialogStateOf(dialog);
    if (!st) return FALSE;
    // Only marks the end: RunModal destroys the window once control returns to its loop, so a
    // handler may go on using the dialog after this call. A modeless dialog is merely hidden. A
    // second call replaces the result.
    st->ended = true;
    st->result = result;
    // The owner is enabled before the dialog hides, so that activation goes back to it.
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (st->ownerDisabled && owner) EnableWindow(owner, TRUE);
    // Cleared so that a repeated call does not enable an owner that something else has disabled in
    // the meantime.
    st->ownerDisabled = false;
    ShowWindow(dialog, SW_HIDE);
    PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}
