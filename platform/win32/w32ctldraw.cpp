// Drawing shared by the built-in controls: background colours, 3-D edges, arrows.
#include "platform/win32/w32control_internal.h"

#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"

#include <algorithm>

// Draws the parts that controls have in common and picks the colours behind them. A control gets
// its background brush from W32ControlBrush, which asks the parent first and falls back on the
// system colours, setting the DC's text and background colours on the way. The drawing functions
// take a rectangle whose right and bottom lie just outside it. Pens, brushes and memory DCs made
// here live only for one call, and the DC gets its former objects back before they are deleted.
void W32ControlInvalidate(HWND control) { InvalidateRect(control, nullptr, TRUE); }

HBRUSH W32DefaultControlColor(UINT message, HDC dc)
{
    bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    INT face = window ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(face));
    // A scroll bar differs only in the brush returned; the DC's background colour is still the
    // button face.
    return message == WM_CTLCOLORSCROLLBAR ? GetSysColorBrush(COLOR_SCROLLBAR) : GetSysColorBrush(face);
}

HBRUSH W32ControlBrush(HWND control, HDC dc, UINT message)
{
    HWND parent = GetParent(control);
    HBRUSH brush =
        parent ? static_cast<HBRUSH>(SendMessageA(parent, message, dc, static_cast<LPARAM>(control))) : 0;
    // No parent and an answer of 0 are treated alike. The parent received the DC as wParam and may
    // already have set its colours; the fallback sets them again to match its own brush.
    return brush ? brush : W32DefaultControlColor(message, dc);
}

void W32FillColour(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void W32DrawEdge3D(HDC dc, const RECT& r, bool sunken, bool thick)
{
    auto line = [&](COLORREF colour, INT inset, bool topLeft) {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(dc, pen);
        // The last pixels inside r are right - 1 and bottom - 1. For r from 0 to 10 with inset 1,
        // the lines run from 1 to 8 both ways.
        INT l = r.left + inset, t = r.top + inset, rt = r.right - 1 - inset, b = r.bottom - 1 - inset;
        if (topLeft) {
            MoveToEx(dc, l, b, nullptr);
            LineTo(dc, l, t);
            // LineTo leaves out its end point, so going one pixel past the corner is what paints
            // the corner itself.
            LineTo(dc, rt + 1, t);
        } else {
            MoveToEx(dc, l, b, nullptr);
            LineTo(dc, rt, b);
            LineTo(dc, rt, t - 1);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF dark = GetSysColor(COLOR_3DDKSHADOW), face = GetSysColor(COLOR_3DLIGHT);
    if (sunken) {
        // Both strokes touch the bottom-left and top-right corners, so the one drawn second
        // decides their colour.
        line(shadow, 0, true);
        line(light, 0, false);
        if (thick) {
            line(dark, 1, true);
            line(face, 1, false);
        }
    } else {
        line(thick ? face : light, 0, true);
        line(dark, 0, false);
        if (thick) {
            line(light, 1, true);
            line(shadow, 1, false);
        }
    }
}

void W32DrawArrow(HDC dc, const RECT& r, int direction, COLORREF colour)
{
    // A quarter of the shorter side, but at least 2 so that a tiny box still shows an arrow. In a
    // 16 x 16 box at 0 the size is 4, and the down arrow has the corners (4,6), (12,6) and (8,11).
    INT size = std::max<INT>(std::min(r.right - r.left, r.bottom - r.top) / 4, 2);
    INT cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    POINT p[3];
    switch (direction) {
    case 0:
        p[0] = {cx - size, cy + size / 2};
        p[1] = {cx + size, cy + size / 2};
        p[2] = {cx, cy - size / 2 - 1};
        break;
    case 1:
        p[0] = {cx - size, cy - size / 2};
        p[1] = {cx + size, cy - size / 2};
        p[2] = {cx, cy + size / 2 + 1};
        break;
    case 2:
        p[0] = {cx + size / 2, cy - size};
        p[1] = {cx + size / 2, cy + size};
        p[2] = {cx - size / 2 - 1, cy};
        break;
    // A direction other than 0, 1 or 2 ends up here and points right.
    default:
        p[0] = {cx - size / 2, cy - size};
        p[1] = {cx - size / 2, cy + size};
        p[2] = {cx + size / 2 + 1, cy};
        break;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, p, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

bool W32DrawBitmap(HDC dc, HANDLE bitmap, const RECT& r, bool centre)
{
    // The type check comes before GetObjectA, so a handle of another kind never leaves bm zeroed
    // and gets drawn as an empty picture.
    if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP) return false;
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    // A bitmap 8 wide in a box from 0 to 20 starts at 6. One 30 wide starts at -5: the copy is not
    // cut to r.
    INT x = centre ? (r.left + r.right - bm.bmWidth) / 2 : r.left;
    INT y = centre ? (r.top + r.bottom - bm.bmHeight) / 2 : r.top;
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
    // Putting the old bitmap back releases this one, which can be selected into only one DC at a
    // time.
    SelectObject(source, old);
    DeleteDC(source);
    return true;
}

HFONT W32ControlFont(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }
