// Following a press on a scroll bar: repeated line and page steps, thumb dragging.
#include "platform/win32/w32scrollbar_internal.h"

#include "platform/win32/w32modal_internal.h"
#include "platform/win32/w32nonclient_internal.h"
#include "platform/win32/w32timer.h"

#include <algorithm>

namespace {

// Follows a press on a bar with a message loop of its own and turns it into scroll codes.
// W32ScrollTrack finds the pressed part, takes the capture, then either repeats a step on a timer
// or maps the pointer to a position for the thumb. Sent codes run the receiver's handler, which
// may change the bar or destroy the window, so the loop fetches the state and layout again.
// Release ends the loop, and SB_ENDSCROLL is the last code sent.
constexpr UINT_PTR kRepeatTimer = 0xFFF0;  // the id of the timer that repeats a held press
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeat = 50;

bool Vertical(HWND hwnd, INT bar)
{
    if (bar == SB_CTL) return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    return bar == SB_VERT;
}

WORD CodeOf(W32ScrollPart part)
{
    switch (part) {
    case W32ScrollPart::LineUp:
        return SB_LINEUP;
    case W32ScrollPart::PageUp:
        return SB_PAGEUP;
    case W32ScrollPart::PageDown:
        return SB_PAGEDOWN;
    case W32ScrollPart::LineDown:
        return SB_LINEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

// A point of a mouse message under the capture (client coordinates) in the bar's own.
POINT BarPoint(HWND hwnd, INT bar, LPARAM lParam)
{
    // The words are signed, since under capture the pointer can lie left of or above the client
    // area.
    POINT p{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
    if (bar == SB_CTL) return p;
    auto w = W32WindowGet(hwnd);
    if (!w) return p;
    RECT c = W32ClientArea(*w);
    return POINT{p.x + c.left, p.y + c.top};
}

void Redraw(HWND hwnd, INT bar)
{
    if (bar == SB_CTL) {
        W32ControlInvalidate(hwnd);
    } else {
        W32NonClientInvalidate(hwnd);
    }
}

// The position that puts the thumb's leading edge at `edge` along the bar.
INT PosAtEdge(const W32ScrollState& s, const W32ScrollGeometry& g, INT edge)
{
    INT thumb = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
    INT room = g.shaftEnd - g.shaftStart - thumb;
    INT span = W32ScrollMaxPos(s) - s.min;
    // Guards the division below when the thumb fills the shaft.
    if (room <= 0 || span <= 0) return s.min;
    INT offset = std::clamp(edge - g.shaftStart, 0, room);
    // Adding half of room rounds to the nearest position. With room 84, span 50 and min 0, an
    // offset of 42 gives (2100 + 42) / 84, cut to 25.
    return s.min + static_cast<INT>((static_cast<long long>(offset) * span + room / 2) / room);
}

bool ArrowDisabled(const W32ScrollState& s, W32ScrollPart part)
{
    // The shaft on either side is blocked together with its arrow.
    if (part == W32ScrollPart::LineUp || part == W32ScrollPart::PageUp)
        return (s.disabledArrows & ESB_DISABLE_LTUP) != 0;
    return (s.disabledArrows & ESB_DISABLE_RTDN) != 0;
}

}  // namespace

void W32ScrollSend(HWND hwnd, INT bar, WORD code, INT pos)
{
    UINT message = Vertical(hwnd, bar) ? WM_VSCROLL : WM_HSCROLL;
    // Only 16 bits of the position fit: 70000 arrives as 4464. During SB_THUMBTRACK the full value
    // is in nTrackPos of GetScrollInfo.
    WPARAM wParam = MAKELONG(code, static_cast<WORD>(pos));
    if (bar == SB_CTL) {
        SendMessageA(GetParent(hwnd), message, wParam, static_cast<LPARAM>(hwnd));
    } else {
        SendMessageA(hwnd, message, wParam, 0);
    }
}

void W32ScrollTrack(HWND hwnd, INT bar, POINT at)
{
    W32ScrollState* s = W32ScrollStateOf(hwnd, bar);
    if (!s) return;
    bool vertical = Vertical(hwnd, bar);
    W32ScrollGeometry g = W32ScrollLayout(*s, W32ScrollBarRect(hwnd, bar), vertical);
    W32ScrollPart part = W32ScrollPartAt(g, at);
    // Turned away before the capture is taken, so there is nothing to undo and no SB_ENDSCROLL.
    if (part == W32ScrollPart::None || (part != W32ScrollPart::Thumb && ArrowDisabled(*s, part))) return;
    bool thumb = part == W32ScrollPart::Thumb;
    // Where on the thumb it was gripped; subtracting this later keeps the thumb from jumping to
    // the pointer.
    INT grab = (vertical ? at.y - g.thumb.top : at.x - g.thumb.left);
    SetCapture(hwnd);
    if (thumb) {
        s->tracking = true;
        s->trackPos = s->pos;
    } else {
        W32ScrollSend(hwnd, bar, CodeOf(part), 0);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
    }
    bool over = true;
    for (;;) {
        MSG m;
        W32ModalTake take = W32ModalTakeMessage(&m, hwnd, true);
        if (take == W32ModalTake::Again) continue;
        if (take != W32ModalTake::Message) break;  // nothing will release the button
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
            s = W32ScrollStateOf(hwnd, bar);
            if (!s) break;
            // A page press repeats only while the thumb has not reached the pointer.
            g = W32ScrollLayout(*s, W32ScrollBarRect(hwnd, bar), vertical);
            if (over) W32ScrollSend(hwnd, bar, CodeOf(part), 0);
            // The same id replaces the timer, so the long first wait gives way to the short one.
            SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
            continue;
        }
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            if (m.message == WM_LBUTTONUP) break;
            if (m.message != WM_MOUSEMOVE || !IsWindow(hwnd)) continue;
            s = W32ScrollStateOf(hwnd, bar);
            if (!s) break;
            POINT p = BarPoint(hwnd, bar, m.lParam);
            g = W32ScrollLayout(*s, W32ScrollBarRect(hwnd, bar), vertical);
            if (thumb) {
                INT pos = PosAtEdge(*s, g, (vertical ? p.y : p.x) - grab);
                if (pos != s->trackPos) {
                    // Stored before the redraw and the send, so that both see the new position.
                    s->trackPos = pos;
                    Redraw(hwnd, bar);
                    W32ScrollSend(hwnd, bar, SB_THUMBTRACK, pos);
                }
            } else {
                // Leaving the part only pauses the repeats; the timer runs on and coming back
                // resumes them.
                over = W32ScrollPartAt(g, p) == part;
            }
            continue;
        }
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;  // keys wait for the release
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (!IsWindow(hwnd)) return;
    }
    if (!IsWindow(hwnd)) return;
    KillTimer(hwnd, kRepeatTimer);
    ReleaseCapture();
    s = W32ScrollStateOf(hwnd, bar);
    if (thumb && s) {
        INT pos = s->trackPos;
        // Cleared before the send, so the thumb then shows the stored position and springs back if
        // the receiver sets none.
        s->tracking = false;
        W32ScrollSend(hwnd, bar, SB_THUMBPOSITION, pos);
    }
    if (IsWindow(hwnd)) W32ScrollSend(hwnd, bar, SB_ENDSCROLL, 0);
    Redraw(hwnd, bar);
}
