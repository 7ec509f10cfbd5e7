// Painting of the edit control and its caret.
#include "platform/win32/w32edit_internal.h"

#include "platform/win32/w32cursor.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"

#include <algorithm>

namespace {

// Draws characters [from, to) of a line at x; answers the x after them.
INT Run(W32EditState& e, HDC dc, INT x, INT y, size_t from, size_t to, bool selected)
{
    // An empty run hands x back unchanged, so the parts before, in and after the selection can be
    // chained without tests in the caller.
    if (to <= from) return x;
    std::u16string shown = W32EditShown(e, from, to);
    // Measured from the same string that is drawn, so the next run starts where this one ends.
    INT width = W32MeasureText(e.font, shown);
    RECT cell{x, y, x + width, y + W32EditLineHeight(e)};
    COLORREF old = 0;
    if (selected) {
        W32FillColour(dc, cell, GetSysColor(COLOR_HIGHLIGHT));
        old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &e.format, shown.data(), static_cast<UINT>(shown.size()), nullptr);
    // The next run draws in the same dc and relies on the ordinary text colour being back.
    if (selected) SetTextColor(dc, old);
    return x + width;
}

}  // namespace

void W32EditPlaceCaret(W32EditState& e)
{
    // The system caret is shared with other windows, so it is moved only while this control has
    // the focus.
    if (!e.focused) return;
    POINT p = W32EditPointOf(e, e.caret);
    SetCaretPos(p.x, p.y);
}

void W32EditFocusCaret(W32EditState& e, bool focused)
{
    if (focused) {
        // A new caret starts hidden; it is placed first and then shown, so it does not appear at a
        // stale position.
        CreateCaret(e.hwnd, 0, 1, W32EditLineHeight(e));
        W32EditPlaceCaret(e);
        ShowCaret(e.hwnd);
    } else {
        DestroyCaret();
    }
}

void W32EditPaint(W32EditState& e)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(e.hwnd, &ps);
    if (!dc) return;
    DWORD style = e.Style();
    bool disabled = !IsWindowEnabled(e.hwnd);
    HBRUSH background = W32ControlBrush(
        e.hwnd, dc, (disabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    RECT client{};
    GetClientRect(e.hwnd, &client);
    if (e.ownBackColour) {
        W32FillColour(dc, client, e.backColour);
    } else {
        FillRect(dc, &client, background);
    }
    if (e.ownTextColour) SetTextColor(dc, e.textColour);
    // Set after the own text colour, so grey wins in a disabled control.
    if (disabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, W32ControlFont(e.font));
    bool showSelection = e.focused || (style & ES_NOHIDESEL);
    // A hidden selection becomes 0 to 0. The clamps below turn that into a = b = line.start, and
    // the third run draws the whole line plain.
    size_t selStart = showSelection ? e.SelStart() : 0;
    size_t selEnd = showSelection ? e.SelEnd() : 0;
    INT h = W32EditLineHeight(e);
    // One line more than the visible count, for a line partly showing at the bottom.
    size_t last = std::min(e.lines.size(), e.firstLine + W32EditVisibleLines(e) + 1);
    for (size_t l = e.firstLine; l < last; ++l) {
        const W32EditLine& line = e.lines[l];
        POINT at = W32EditPointOf(e, line.start);
        INT y = e.format.top + static_cast<INT>(l - e.firstLine) * h;
        size_t a = std::clamp(selStart, line.start, line.end);
        size_t b = std::clamp(selEnd, line.start, line.end);
        INT x = Run(e, dc, at.x, y, line.start, a, false);
        x = Run(e, dc, x, y, a, b, true);
        Run(e, dc, x, y, b, line.end, false);
    }
    SelectObject(dc, oldFont);
    EndPaint(e.hwnd, &ps);
}
