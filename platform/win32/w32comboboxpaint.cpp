// Painting of combo boxes: the selection field of a drop-down list and the drop button.
#include "platform/win32/w32combobox_internal.h"

#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"

#include <vector>

// Paints the field's edge and the drop button and, where there is no edit control, the current
// item, all within one BeginPaint/EndPaint pair. The item index comes from the list box, or from
// the saved selection while the list is down. The item itself is drawn either by the parent
// through WM_DRAWITEM or here as text. Later steps paint over earlier ones, so their order
// matters.
void W32ComboBoxPaint(W32ComboBoxState& c)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(c.hwnd, &ps);
    if (!dc) return;
    bool enabled = IsWindowEnabled(c.hwnd) != FALSE;
    HGDIOBJ oldFont = SelectObject(dc, W32ControlFont(c.font));
    RECT client{};
    GetClientRect(c.hwnd, &client);
    // The edge stops at the field height even when the client area is taller: with a client bottom
    // of 120 and a field height of 24 it ends at 24.
    W32DrawEdge3D(dc, RECT{0, 0, client.right, std::min<LONG>(client.bottom, c.fieldHeight)}, true, true);
    RECT button = W32ComboButtonRect(c);
    if (button.right > button.left) {
        W32FillColour(dc, button, GetSysColor(COLOR_BTNFACE));
        if (c.dropped) {
            FrameRect(dc, &button, GetSysColorBrush(COLOR_BTNSHADOW));
        } else {
            W32DrawEdge3D(dc, button, false, true);
        }
        W32DrawArrow(dc, button, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
    if (!c.edit) {
        // A drop-down list shows its selected item in the field, highlighted with the focus.
        RECT field = W32ComboFieldRect(c);
        HBRUSH background = W32ControlBrush(c.hwnd, dc, WM_CTLCOLORLISTBOX);
        FillRect(dc, &field, background);
        // While the list is down the pointer marks items there; the field keeps its own.
        INT sel = c.dropped ? c.fieldSelection : static_cast<INT>(SendMessageA(c.list, LB_GETCURSEL, 0, 0));
        RECT inner{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
        bool highlight = c.focused && !c.dropped;
        if (highlight) W32FillColour(dc, inner, GetSysColor(COLOR_HIGHLIGHT));
        DWORD style = static_cast<DWORD>(GetWindowLongA(c.hwnd, GWL_STYLE));
        // LB_GETCURSEL gives -1 when nothing is selected. Both branches are then skipped and the
        // field shows its background, plus the highlight and focus rectangle when it has the
        // focus.
        if (sel >= 0 && (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
            // A focused, enabled, closed box sends ODS_SELECTED, ODS_FOCUS and ODS_COMBOBOXEDIT;
            // the last tells the owner that it is drawing the field and not a row of the list.
            UINT state =
                (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | ODS_COMBOBOXEDIT | (enabled ? 0 : ODS_DISABLED);
            uintptr_t data =
                static_cast<uintptr_t>(SendMessageA(c.list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
            DRAWITEMSTRUCT di{ODT_COMBOBOX,
                              static_cast<UINT>(GetDlgCtrlID(c.hwnd)),
                              static_cast<UINT>(sel),
                              ODA_DRAWENTIRE,
                              state,
                              c.hwnd,
                              dc,
                              inner,
                              data};
            SendMessageA(GetParent(c.hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        } else if (sel >= 0) {
            LRESULT n = SendMessageA(c.list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
            // LB_GETTEXTLEN does not count the terminator, so a length of 5 gives 6 bytes. An
            // error (-1) still gives one zero byte, which reads as an empty label.
            std::vector<char> text(static_cast<size_t>(n > 0 ? n : 0) + 1);
            SendMessageA(c.list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
            std::u16string label = W32AnsiToWide(text.data());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(!enabled    ? COLOR_GRAYTEXT
                                         : highlight ? COLOR_HIGHLIGHTTEXT
                                                     : COLOR_WINDOWTEXT));
            RECT cell{inner.left + 1, inner.top, inner.right, inner.bottom};
            DrawTextW(dc, label.c_str(), static_cast<INT>(label.size()), &cell,
                      DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        // DrawFocusRect works by XOR on the pixels already there, so it has to follow the fill and
        // the item.
        if (highlight) DrawFocusRect(dc, &inner);
    }
    SelectObject(dc, oldFont);
    EndPaint(c.hwnd, &ps);
}
