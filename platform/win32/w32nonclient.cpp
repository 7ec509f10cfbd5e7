// Layout and hit-testing of a window's non-client area.
#include "platform/win32/w32nonclient_internal.h"

#include "platform/win32/w32menu.h"

namespace {

constexpr RECT kNone{0, 0, 0, 0};

INT FrameWidth(const W32Window& w)
{
    if (w.style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (w.style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

bool HasCaption(const W32Window& w) { return (w.style & WS_CAPTION) == WS_CAPTION; }

bool HasMenuBar(const W32Window& w) { return !(w.style & WS_CHILD) && w.menu != 0 && IsMenu(w.menu); }

}  // namespace

W32NonClientLayout W32LayoutNonClient(const W32Window& w)
{
    W32NonClientLayout l{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    INT width = w.rect.right - w.rect.left;
    INT height = w.rect.bottom - w.rect.top;
    RECT r{0, 0, width, height};
    INT frame = FrameWidth(w);
    r = RECT{frame, frame, width - frame, height - frame};
    if (HasCaption(w)) {
        l.caption = RECT{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYCAPTION) - 1};
        INT box = GetSystemMetrics(SM_CYCAPTION) - 1;
        if (w.style & WS_SYSMENU) {
            l.systemBox = RECT{l.caption.left, l.caption.top, l.caption.left + box, l.caption.bottom};
            l.closeBox = RECT{l.caption.right - box, l.caption.top, l.caption.right, l.caption.bottom};
            INT right = l.closeBox.left;
            if (w.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
                l.maxBox = RECT{right - box, l.caption.top, right, l.caption.bottom};
                l.minBox = RECT{right - 2 * box, l.caption.top, right - box, l.caption.bottom};
            }
        }
        r.top += GetSystemMetrics(SM_CYCAPTION);
    }
    if (HasMenuBar(w)) {
        l.menuBar = RECT{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYMENU)};
        r.top += GetSystemMetrics(SM_CYMENU);
    }
    if (w.exStyle & WS_EX_CLIENTEDGE) {
        r = RECT{r.left + GetSystemMetrics(SM_CXEDGE), r.top + GetSystemMetrics(SM_CXEDGE),
                 r.right - GetSystemMetrics(SM_CXEDGE), r.bottom - GetSystemMetrics(SM_CXEDGE)};
    }
    if (w.style & WS_VSCROLL) {
        l.vScroll = RECT{r.right - GetSystemMetrics(SM_CXVSCROLL), r.top, r.right, r.bottom};
        r.right -= GetSystemMetrics(SM_CXVSCROLL);
    }
    if (w.style & WS_HSCROLL) {
        l.hScroll = RECT{r.left, r.bottom - GetSystemMetrics(SM_CYHSCROLL), r.right, r.bottom};
        r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
        if (w.style & WS_VSCROLL) {
            l.vScroll.bottom -= GetSystemMetrics(SM_CYHSCROLL);
            l.sizeBox = RECT{l.vScroll.left, l.hScroll.top, l.vScroll.right, l.hScroll.bottom};
        }
    }
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    // An iconic window has no client area.
    if (w.style & WS_MINIMIZE) r = RECT{r.left, r.top, r.left, r.top};
    l.client = r;
    return l;
}

RECT W32ClientArea(const W32Window& w) { return W32LayoutNonClient(w).client; }

LRESULT W32NonClientHit(const W32Window& w, POINT p)
{
    INT width = w.rect.right - w.rect.left;
    INT height = w.rect.bottom - w.rect.top;
    if (!W32InRect(RECT{0, 0, width, height}, p)) return HTNOWHERE;
    W32NonClientLayout l = W32LayoutNonClient(w);
    if (W32InRect(l.client, p)) return HTCLIENT;
    if (W32InRect(l.vScroll, p)) return HTVSCROLL;
    if (W32InRect(l.hScroll, p)) return HTHSCROLL;
    if (W32InRect(l.sizeBox, p)) return HTSIZE;
    if (W32InRect(l.menuBar, p)) return HTMENU;
    if (W32InRect(l.systemBox, p)) return HTSYSMENU;
    if (W32InRect(l.closeBox, p)) return HTCLOSE;
    if (W32InRect(l.maxBox, p)) return HTMAXBUTTON;
    if (W32InRect(l.minBox, p)) return HTMINBUTTON;
    if (W32InRect(l.caption, p)) return HTCAPTION;
    return HTBORDER;
}

POINT W32WindowOrigin(const std::shared_ptr<W32Window>& w)
{
    POINT o{w->rect.left, w->rect.top};
    if (auto p = w->parent ? W32WindowGet(w->parent) : nullptr) {
        POINT po = W32ClientOrigin(p);
        o.x += po.x;
        o.y += po.y;
    }
    return o;
}

POINT W32ClientOrigin(const std::shared_ptr<W32Window>& w)
{
    POINT o = W32WindowOrigin(w);
    RECT c = W32ClientArea(*w);
    return POINT{o.x + c.left, o.y + c.top};
}

void W32NonClientChanged(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return;
    RECT c{};
    GetClientRect(hwnd, &c);
    WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                             : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, kind,
                 static_cast<LPARAM>(MAKELONG(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom))));
    W32NonClientInvalidate(hwnd);
}
