// Painting of the non-client area: frame, caption with its buttons, menu bar, scroll bars.
#include "platform/win32/w32nonclient_internal.h"

#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32menu_internal.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32scrollbar_internal.h"

#include <string>
#include <vector>

namespace {

bool ActiveCaption(const W32Window& w)
{
    if (w.exStyle & WS_EX_MDICHILD) {
        auto client = W32WindowGet(w.parent);
        return client && client->mdiActive == w.hwnd;
    }
    return !w.parent && GetActiveWindow() == w.hwnd;
}

void Line(HDC dc, INT x1, INT y1, INT x2, INT y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// A caption button with its glyph: a cross, the maximise box or the minimise bar.
void CaptionButton(HDC dc, RECT r, LRESULT kind)
{
    RECT box{r.left + 1, r.top + 2, r.right - 1, r.bottom - 2};
    if (W32RectEmpty(box)) return;
    W32FillColour(dc, box, GetSysColor(COLOR_BTNFACE));
    W32DrawEdge3D(dc, box, false, true);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    INT l = box.left + 4, t = box.top + 3, rt = box.right - 5, b = box.bottom - 4;
    if (kind == HTCLOSE) {
        Line(dc, l, t, rt + 1, b + 1);
        Line(dc, rt, t, l - 1, b + 1);
    } else if (kind == HTMAXBUTTON) {
        Rectangle(dc, l, t, rt + 1, b + 1);
        Line(dc, l, t + 1, rt + 1, t + 1);
    } else {
        Line(dc, l, b, rt + 1, b);
        Line(dc, l, b - 1, rt + 1, b - 1);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void Caption(HDC dc, const W32Window& w, const W32NonClientLayout& l)
{
    bool active = ActiveCaption(w);
    W32FillColour(dc, l.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1};
    W32FillColour(dc, line, GetSysColor(COLOR_BTNFACE));
    if (!W32RectEmpty(l.systemBox)) {
        RECT icon{l.systemBox.left + 2, l.systemBox.top + 2, l.systemBox.right - 2, l.systemBox.bottom - 2};
        W32FillColour(dc, icon, GetSysColor(COLOR_BTNFACE));
        W32DrawEdge3D(dc, icon, false, false);
    }
    CaptionButton(dc, l.closeBox, HTCLOSE);
    CaptionButton(dc, l.maxBox, HTMAXBUTTON);
    CaptionButton(dc, l.minBox, HTMINBUTTON);
    RECT text{(W32RectEmpty(l.systemBox) ? l.caption.left : l.systemBox.right) + 2, l.caption.top,
              (W32RectEmpty(l.minBox) ? (W32RectEmpty(l.closeBox) ? l.caption.right : l.closeBox.left)
                                      : l.minBox.left) -
                  2,
              l.caption.bottom};
    HGDIOBJ oldFont = SelectObject(dc, W32ControlFont(0));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(dc, w.text.c_str(), -1, &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
}

}  // namespace

void W32NonClientInvalidate(HWND hwnd)
{
    RECT none{0, 0, 0, 0};
    RedrawWindow(hwnd, &none, 0, RDW_INVALIDATE | RDW_FRAME | RDW_INTERNALPAINT | RDW_NOCHILDREN);
}

void W32NonClientPaint(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return;
    W32NonClientLayout l = W32LayoutNonClient(*w);
    INT width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    RECT all{0, 0, width, height};
    bool framed = l.client.left > 0 || l.client.top > 0 || l.client.right < width || l.client.bottom < height;
    if (!framed) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    ExcludeClipRect(dc, l.client.left, l.client.top, l.client.right, l.client.bottom);
    W32FillColour(dc, all, GetSysColor((w->style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_BTNFACE));
    if (w->style & (WS_THICKFRAME | WS_DLGFRAME)) {
        W32DrawEdge3D(dc, all, false, true);
    } else if (w->style & WS_BORDER) {
        FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (!W32RectEmpty(l.caption)) Caption(dc, *w, l);
    if (!W32RectEmpty(l.menuBar)) W32MenuPaintBar(hwnd, dc);
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        RECT edge{
            l.client.left - GetSystemMetrics(SM_CXEDGE), l.client.top - GetSystemMetrics(SM_CXEDGE),
            (W32RectEmpty(l.vScroll) ? l.client.right : l.vScroll.right) + GetSystemMetrics(SM_CXEDGE),
            (W32RectEmpty(l.hScroll) ? l.client.bottom : l.hScroll.bottom) + GetSystemMetrics(SM_CXEDGE)};
        W32DrawEdge3D(dc, edge, true, true);
    }
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (!W32RectEmpty(l.vScroll)) W32ScrollDraw(dc, w->vScroll, l.vScroll, true, enabled);
    if (!W32RectEmpty(l.hScroll)) W32ScrollDraw(dc, w->hScroll, l.hScroll, false, enabled);
    if (!W32RectEmpty(l.sizeBox)) W32FillColour(dc, l.sizeBox, GetSysColor(COLOR_BTNFACE));
    ReleaseDC(hwnd, dc);
}
