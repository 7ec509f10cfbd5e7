// Dialog item helpers: texts, numbers, check states, messages, and dialog units.
#include "platform/win32/w32dialog_internal.h"

#include "platform/win32/w32button.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The product is taken in 64 bits so that large coordinates cannot overflow, and half the divisor
// is added so that the division rounds: 7 units at base 6 per 4 give (42 + 2) / 4 = 11, for 10.5.
INT Scale(INT units, INT base, INT per)
{
    return static_cast<INT>((static_cast<long long>(units) * base + per / 2) / per);
}

}  // namespace

BOOL SetDlgItemTextA(HWND dialog, INT id, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, INT id, LPSTR buffer, INT size)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // A missing control still leaves the caller a terminated, empty text, provided there is
        // room for the terminator.
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, INT id, UINT value, BOOL isSigned)
{
    // The longest result, "-2147483648", takes 11 characters and the terminator.
    char text[16];
    if (isSigned) {
        std::snprintf(text, sizeof text, "%d", static_cast<INT>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", value);
    }
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, INT id, BOOL* translated, BOOL isSigned)
{
    // Cleared before anything can fail, so every early return reports failure; a returned 0 alone
    // cannot be told from a real zero.
    if (translated) *translated = FALSE;
    char text[64] = {};
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemTextA(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    // Unsigned reading refuses a minus sign here, so even "-0" fails.
    if (!*p || (!isSigned && *p == '-')) return 0;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Trailing blanks are allowed but nothing else: "12 " reads as 12, "12x" fails, and so does
    // text without digits.
    if (!end || *end || end == p || errno == ERANGE) return 0;
    // The value is still 64 bits wide here: 4294967295 passes as unsigned and fails as signed.
    if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, INT id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, INT id)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, INT first, INT last, INT check)
{
    // Ids without a control are skipped.
    for (INT id = first; id <= last; ++id) {
        if (HWND item = GetDlgItem(dialog, id))
            SendMessageA(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Tells only that the chosen control exists, not that its id lay within the range.
    return GetDlgItem(dialog, check) ? TRUE : FALSE;
}

LRESULT SendDlgItemMessageA(HWND dialog, INT id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    auto st = W32DialogStateOf(dialog);
    if (!st || !rect) return FALSE;
    rect->left = Scale(rect->left, st->baseX, 4);
    rect->right = Scale(rect->right, st->baseX, 4);
    rect->top = Scale(rect->top, st->baseY, 8);
    rect->bottom = Scale(rect->bottom, st->baseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // The 52 letters' width over 26 is twice the average; adding 1 before halving rounds it: 338
    // gives 13, then 7.
    INT width = (W32MeasureText(0, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(W32MeasureFont(0).height)));
}
