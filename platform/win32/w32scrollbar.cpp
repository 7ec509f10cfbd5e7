// Scroll-bar ranges, pages and positions, the parts of a bar, and showing a window's bars.
#include "platform/win32/w32scrollbar_internal.h"

#include "platform/win32/w32nonclient_internal.h"

#include <algorithm>

namespace {

// Keeps the range, page and position behind each scroll bar and works out where its parts lie. The
// Set and Get functions reach the stored state through W32ScrollStateOf, and the setters for
// position and range go through SetScrollInfo, so the limits are kept in one place. Layout turns a
// state and a rectangle into part rectangles, which hit-testing then reads in turn. For a window's
// own bars a change of range or page can also flip the style bit that shows the bar.
DWORD StyleOfBar(INT bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// Shows or hides a window's own bars; answers whether the style changed.
bool ShowOwn(HWND hwnd, DWORD bits, bool show)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return false;
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // An unchanged style stops here, so the non-client area is worked out again only when a bar
    // really appears or goes.
    if (style == w->style) return false;
    w->style = style;
    W32NonClientChanged(hwnd);
    return true;
}

void Redraw(HWND hwnd, INT bar)
{
    if (bar == SB_CTL) {
        W32ControlInvalidate(hwnd);
    } else {
        W32NonClientInvalidate(hwnd);
    }
}

}  // namespace

// The pointer leads into the window's or control's own state, so fetch it again after sending a
// message that may destroy the window.
W32ScrollState* W32ScrollStateOf(HWND hwnd, INT bar)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return nullptr;
    if (bar == SB_HORZ) return &w->hScroll;
    if (bar == SB_VERT) return &w->vScroll;
    if (bar == SB_CTL) {
        if (auto c = std::dynamic_pointer_cast<W32ScrollBarControl>(w->control)) return &c->state;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

INT W32ScrollMaxPos(const W32ScrollState& s)
{
    // The page is made signed first, so page 0 gives -1, raised to 0, instead of wrapping. Range
    // 0..99 with page 10 gives 99 - 9 = 90.
    INT top = s.max - std::max<INT>(static_cast<INT>(s.page) - 1, 0);
    return std::max(top, s.min);
}

bool W32ScrollNeeded(const W32ScrollState& s)
{
    // Range 0..99 scrolls with page 99 but not with page 100, which shows everything; page 0 asks
    // only for max above min.
    return s.max > s.min && (s.page == 0 || s.page <= static_cast<UINT>(s.max - s.min));
}

W32ScrollGeometry W32ScrollLayout(const W32ScrollState& s, RECT bar, bool vertical)
{
    W32ScrollGeometry g{vertical, bar, {}, {}, {}, 0, 0};
    INT start = vertical ? bar.top : bar.left;
    INT end = vertical ? bar.bottom : bar.right;
    INT length = end - start;
    // On a short bar the two arrows share the length and never overlap.
    INT arrow = std::min(GetSystemMetrics(SM_CXVSCROLL), length / 2);
    auto span = [&](INT a, INT b) {
        return vertical ? RECT{bar.left, a, bar.right, b} : RECT{a, bar.top, b, bar.bottom};
    };
    g.lineUp = span(start, start + arrow);
    g.lineDown = span(end - arrow, end);
    g.shaftStart = start + arrow;
    g.shaftEnd = end - arrow;
    INT shaft = g.shaftEnd - g.shaftStart;
    // The thumb stays empty here, which W32ScrollPartAt takes as a shaft that can't be pressed.
    if (!W32ScrollNeeded(s) || shaft < W32_THUMB_MIN) return g;
    INT range = s.max - s.min + 1;
    INT thumb =
        s.page ? std::max(W32_THUMB_MIN, static_cast<INT>(static_cast<long long>(shaft) * s.page / range))
               : std::min(GetSystemMetrics(SM_CXVSCROLL), shaft);
    thumb = std::min(thumb, shaft);
    INT span2 = W32ScrollMaxPos(s) - s.min;
    // During a drag the thumb follows the pointer while the stored position waits for the
    // receiver.
    INT pos = s.tracking ? s.trackPos : s.pos;
    // With a shaft of 168, range 0..99, page 50 and position 25, the thumb is 168 * 50 / 100 = 84
    // long and starts (168 - 84) * 25 / 50 = 42 into the shaft. The product is taken in long long
    // so that large ranges don't overflow it.
    INT offset =
        span2 > 0 ? static_cast<INT>(static_cast<long long>(shaft - thumb) * (pos - s.min) / span2) : 0;
    g.thumb = span(g.shaftStart + offset, g.shaftStart + offset + thumb);
    return g;
}

W32ScrollPart W32ScrollPartAt(const W32ScrollGeometry& g, POINT p)
{
    if (!W32InRect(g.bar, p)) return W32ScrollPart::None;
    if (W32InRect(g.lineUp, p)) return W32ScrollPart::LineUp;
    if (W32InRect(g.lineDown, p)) return W32ScrollPart::LineDown;
    if (W32RectEmpty(g.thumb)) return W32ScrollPart::None;
    if (W32InRect(g.thumb, p)) return W32ScrollPart::Thumb;
    INT along = g.vertical ? p.y : p.x;
    INT thumbStart = g.vertical ? g.thumb.top : g.thumb.left;
    return along < thumbStart ? W32ScrollPart::PageUp : W32ScrollPart::PageDown;
}

RECT W32ScrollBarRect(HWND hwnd, INT bar)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return RECT{};
    if (bar == SB_CTL) {
        RECT c{};
        GetClientRect(hwnd, &c);
        return c;
    }
    W32NonClientLayout l = W32LayoutNonClient(*w);
    return bar == SB_HORZ ? l.hScroll : l.vScroll;
}

INT SetScrollInfo(HWND hwnd, INT bar, const SCROLLINFO* info, BOOL redraw)
{
    W32ScrollState* s = info ? W32ScrollStateOf(hwnd, bar) : nullptr;
    if (!s) return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) s->page = info->nPage;
    // A narrower range can leave the old page too large, so either change cuts it: range 0..9
    // turns page 20 into 10.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        s->page = std::min<UINT>(s->page, static_cast<UINT>(s->max - s->min + 1));
    }
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // Runs whatever the mask names, since a new range or page may leave the old position outside.
    s->pos = std::clamp(s->pos, s->min, W32ScrollMaxPos(*s));
    INT pos = s->pos;
    // A position alone never shows or hides a bar, and a control is never hidden here.
    if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE))) {
        bool needed = W32ScrollNeeded(*s);
        if (info->fMask & SIF_DISABLENOSCROLL) {
            s->disabledArrows = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
            ShowOwn(hwnd, StyleOfBar(bar), true);
        } else {
            ShowOwn(hwnd, StyleOfBar(bar), needed);
        }
    }
    if (redraw) Redraw(hwnd, bar);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, INT bar, SCROLLINFO* info)
{
    const W32ScrollState* s = info ? W32ScrollStateOf(hwnd, bar) : nullptr;
    if (!s) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->tracking ? s->trackPos : s->pos;
    return TRUE;
}

INT SetScrollPos(HWND hwnd, INT bar, INT pos, BOOL redraw)
{
    const W32ScrollState* s = W32ScrollStateOf(hwnd, bar);
    if (!s) return 0;
    INT old = s->pos;
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

INT GetScrollPos(HWND hwnd, INT bar)
{
    const W32ScrollState* s = W32ScrollStateOf(hwnd, bar);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, INT bar, INT min, INT max, BOOL redraw)
{
    // Checked first because the 0 that SetScrollInfo answers for a missing bar is also a valid
    // position.
    if (!W32ScrollStateOf(hwnd, bar)) return FALSE;
    SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, INT bar, INT* min, INT* max)
{
    const W32ScrollState* s = W32ScrollStateOf(hwnd, bar);
    if (!s) return FALSE;
    if (min) *min = s->min;
    if (max) *max = s->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, INT bar, BOOL show)
{
    if (!W32WindowOwn(hwnd)) return FALSE;
    switch (bar) {
    case SB_CTL:
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    case SB_HORZ:
    case SB_VERT:
        ShowOwn(hwnd, StyleOfBar(bar), show != FALSE);
        return TRUE;
    case SB_BOTH:
        ShowOwn(hwnd, WS_HSCROLL | WS_VSCROLL, show != FALSE);
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (bar == static_cast<UINT>(SB_BOTH)) {
        return EnableScrollBar(hwnd, SB_HORZ, arrows) && EnableScrollBar(hwnd, SB_VERT, arrows) ? TRUE
                                                                                                : FALSE;
    }
    W32ScrollState* s = W32ScrollStateOf(hwnd, static_cast<INT>(bar));
    if (!s) return FALSE;
    // FALSE also means that the arrows were already in this state.
    if (s->disabledArrows == (arrows & ESB_DISABLE_BOTH)) return FALSE;
    s->disabledArrows = arrows & ESB_DISABLE_BOTH;
    Redraw(hwnd, static_cast<INT>(bar));
    return TRUE;
}
