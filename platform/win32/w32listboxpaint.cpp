// Painting of list boxes: the items, the selection and the focus rectangle.
#include "platform/win32/w32listbox_internal.h"

#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"

namespace {

// A multiple-selection list keeps a flag on each item; any other list compares with the one index
// in l.current and ignores the flags. i must lie in 0 to Count() - 1, as l.items is indexed
// unchecked.
bool Selected(const W32ListBoxState& l, INT i)
{
    return l.Multiple() ? l.items[static_cast<size_t>(i)].selected : i == l.current;
}

// For a list that belongs to a combo box, the type, control id and window handle are the combo's
// and the message goes to the combo's parent, so the owner deals with the combo and not with its
// inner list.
void OwnerDraw(W32ListBoxState& l, HDC dc, INT i, RECT r, bool focus)
{
    UINT state = (Selected(l, i) ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                 (IsWindowEnabled(l.hwnd) ? 0 : ODS_DISABLED);
    HWND parent = l.combo ? GetParent(l.combo) : GetParent(l.hwnd);
    UINT id = static_cast<UINT>(GetDlgCtrlID(l.combo ? l.combo : l.hwnd));
    DRAWITEMSTRUCT di{l.combo ? ODT_COMBOBOX : ODT_LISTBOX,
                      id,
                      static_cast<UINT>(i),
                      ODA_DRAWENTIRE,
                      state,
                      l.combo ? l.combo : l.hwnd,
                      dc,
                      r,
                      l.items[static_cast<size_t>(i)].data};
    SendMessageA(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&di));
}

}  // namespace

void W32ListBoxPaint(W32ListBoxState& l)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(l.hwnd, &ps);
    if (!dc) return;
    RECT client{};
    GetClientRect(l.hwnd, &client);
    HWND colourOf = l.combo ? l.combo : l.hwnd;
    // Must precede GetTextColor below: the DC goes along with the request, so a text colour set on
    // it there is picked up for the items.
    HBRUSH background = W32ControlBrush(colourOf, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &client, background);
    HGDIOBJ oldFont = SelectObject(dc, W32ControlFont(l.font));
    bool ownerDraw = (l.Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    bool enabled = IsWindowEnabled(l.hwnd) != FALSE;
    SetBkMode(dc, TRANSPARENT);
    COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    for (INT i = l.top; i < l.Count(); ++i) {
        RECT r = W32ListItemRect(l, i);
        // Items run downwards, so the first one wholly below the client area ends the loop. With a
        // client height of 100 and rows of 16 from y 0, the row at 96 is still drawn and the one
        // at 112 stops it.
        if (r.top >= client.bottom) break;
        bool focus = (l.focused || l.combo) && i == l.caret;
        if (ownerDraw) {
            OwnerDraw(l, dc, i, r, focus && l.focused);
            continue;
        }
        bool selected = Selected(l, i);
        if (selected) W32FillColour(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        // Set for each item, because the previous one may have left the highlight colour in the
        // DC.
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        std::u16string label = W32AnsiToWide(l.items[static_cast<size_t>(i)].text);
        RECT cell{r.left + 2, r.top, r.right, r.bottom};
        DrawTextW(dc, label.c_str(), static_cast<INT>(label.size()), &cell,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                      ((l.Style() & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0));
        if (focus && l.focused) DrawFocusRect(dc, &r);
    }
    SelectObject(dc, oldFont);
    EndPaint(l.hwnd, &ps);
}
