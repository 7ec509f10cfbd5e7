// Painting of menus: the items of open popups and of menu bars.
#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32menu_internal.h"

#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32nonclient_internal.h"
#include "platform/win32/w32paint.h"

namespace {

// Draws menus from the same layout functions that the menu loop uses for hit testing, so an item
// appears exactly where the pointer finds it. Popups are painted in answer to their paint message,
// bars into a window DC that the caller supplies. Both take the highlight from the shared menu
// record, pick the item's colours first and then draw its text with them.
constexpr INT kCheckArea = 20;
// Both widths must equal those in the popup layout, which reserves this room when it measures a
// column.
constexpr INT kArrowArea = 20;

void Text(HDC dc, const std::string& text, RECT r, UINT format)
{
    std::u16string wide = W32AnsiToWide(text);
    DrawTextW(dc, wide.c_str(), static_cast<INT>(wide.size()), &r, format | DT_SINGLELINE | DT_VCENTER);
}

// Draws the two-stroke mark three times, each one pixel lower, to make it thick. In a 20 by 20 box
// the first pass runs from (6, 8) over (8, 10) to (13, 5).
void Tick(HDC dc, RECT r, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    INT x = (r.left + r.right) / 2 - 4, y = (r.top + r.bottom) / 2 - 2;
    for (INT k = 0; k < 3; ++k) {
        MoveToEx(dc, x, y + k, nullptr);
        LineTo(dc, x + 2, y + 2 + k);
        LineTo(dc, x + 7, y - 3 + k);
    }
    // The pen has to leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Colours of an item: highlighted items on the highlight colour, grayed ones in gray text.
void ItemColours(HDC dc, const W32MenuItem& item, bool hilite, const RECT& r)
{
    if (hilite) W32FillColour(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    // Gray wins over the highlight colour, so a disabled item stays recognisable while
    // highlighted.
    COLORREF text = (item.flags & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT)
                    : hilite                                 ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                             : GetSysColor(COLOR_MENUTEXT);
    SetTextColor(dc, text);
}

}  // namespace

void W32MenuPaintWindow(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    W32FillColour(dc, client, GetSysColor(COLOR_MENU));
    auto menu = W32MenuGet(W32MenuOfWindow(hwnd));
    if (menu) {
        HGDIOBJ oldFont = SelectObject(dc, W32ControlFont(0));
        SetBkMode(dc, TRANSPARENT);
        INT width = 0, height = 0;
        std::vector<RECT> rects = W32MenuPopupLayout(*menu, &width, &height);
        for (size_t i = 0; i < menu->items.size(); ++i) {
            const W32MenuItem& item = menu->items[i];
            RECT r = rects[i];
            if (item.flags & MF_SEPARATOR) {
                INT y = (r.top + r.bottom) / 2 - 1;
                W32DrawEdge3D(dc, RECT{r.left + 1, y, r.right - 1, y + 2}, true, false);
                continue;
            }
            ItemColours(dc, item, menu->hilite == static_cast<INT>(i), r);
            // ItemColours left the text colour in the DC; the tick and the arrow reuse it.
            COLORREF ink = GetTextColor(dc);
            if (item.flags & MF_CHECKED) Tick(dc, RECT{r.left, r.top, r.left + kCheckArea, r.bottom}, ink);
            // Keeps the "&" so that DrawTextW underlines the mnemonic. Without a tab, find gives
            // npos and substr takes the whole text.
            Text(dc, item.text.substr(0, item.text.find('\t')),
                 RECT{r.left + kCheckArea, r.top, r.right - kArrowArea, r.bottom}, DT_LEFT);
            // Its "&" marks are already removed, hence DT_NOPREFIX: any "&" still there is meant
            // literally.
            std::string shortcut = W32MenuShortcut(item.text);
            if (!shortcut.empty())
                Text(dc, shortcut, RECT{r.left, r.top, r.right - kArrowArea, r.bottom},
                     DT_RIGHT | DT_NOPREFIX);
            if (item.popup) W32DrawArrow(dc, RECT{r.right - kArrowArea, r.top, r.right, r.bottom}, 3, ink);
        }
        SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

void W32MenuPaintBar(HWND hwnd, HDC dc)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return;
    RECT bar = W32LayoutNonClient(*w).menuBar;
    auto menu = W32MenuGet(w->menu);
    if (W32RectEmpty(bar) || !menu) return;
    W32FillColour(dc, bar, GetSysColor(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(dc, W32ControlFont(0));
    SetBkMode(dc, TRANSPARENT);
    std::vector<RECT> rects = W32MenuBarLayout(*menu, bar);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const W32MenuItem& item = menu->items[i];
        // A separator in a bar is just a blank gap, already filled with the menu colour.
        if (item.flags & MF_SEPARATOR) continue;
        ItemColours(dc, item, menu->hilite == static_cast<INT>(i), rects[i]);
        Text(dc, item.text, rects[i], DT_CENTER);
    }
    SelectObject(dc, oldFont);
}
