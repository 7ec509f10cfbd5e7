// The scroll bar wrapper: its native scroll bar, the rectangles of its parts, its focus
// rule, and the native scroll messages turned into notices to its owner and listeners.
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkweventpos.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwitems.h"
#include "platform/win32/w32shim.h"

#include <iterator>

// Wraps a native scroll bar as a control window and turns its WM_HSCROLL and WM_VSCROLL messages
// into notices. NativeMessage maps the scroll code to a kind bit through TKScrollCodeBit, drops
// kinds set in refusedKinds, and sends the rest to the owner first and the listeners second. With
// kTKScrollOwnBar the object stands for a bar of its parent's native window, which Show then
// addresses instead of its own.
TKcScrollBar::TKcScrollBar(uint32_t windowStyle, uint32_t barStyle, TKcWindow* parentWindow,
                           TKcWindow* ownerWindow, int32_t px, int32_t py, int32_t w, int32_t h,
                           uint16_t mode)
    : TKcControlWindow(windowStyle | 0x200, parentWindow, ownerWindow, nullptr, 0, px, py, w, h, 0, nullptr,
                       mode | kTKModeBase),
      scrollStyle(barStyle)
{
    classTag = "SBar";
    classIndex = 6;
    nativeStyle |= WS_CHILD | ((scrollStyle & kTKScrollVertical) ? SBS_VERT : SBS_HORZ);
    CreateContext();
    TKConstructed(this, mode);
}

uint32_t TKScrollCodeBit(uint32_t code)
{
    // The index is the native SB_ code: SB_LINEUP (0) gives 1024, SB_THUMBTRACK (5) gives 0x8000.
    // The order must stay as it is; a code past the end gives 0, which NativeMessage ignores.
    static constexpr uint32_t kBits[] = {1024, 2048, 4096, 8192, 0x4000, 0x8000, 512, 256, 0x10000};
    return code < std::size(kBits) ? kBits[code] : 0;
}

BOOL TKShowScrollBar(HWND hwnd, INT bar, BOOL show) { return ShowScrollBar(hwnd, bar, show); }

void TKcScrollBar::Show(uint32_t on)
{
    if (scrollStyle & kTKScrollOwnBar) {
        if (parent)
            TKShowScrollBar(parent->nativeWindow, (scrollStyle & kTKScrollHorizontal) ? SB_HORZ : SB_VERT,
                            on);
        return;
    }
    TKShowScrollBar(nativeWindow, SB_CTL, on);
    // The shown state is kept, so that hiding and showing its parent pass on to the bar.
    if (on)
        style |= kTKStyleVisible;
    else
        style &= ~kTKStyleVisible;
}

uint32_t TKcScrollBar::OnMouseDown(TKEventRecord*) { return 0; }

uint32_t TKcScrollBar::GetEventRect(TKEventRecord* e)
{
    int32_t w = 0, h = 0;
    GetSize(&w, &h);
    int32_t cy = GetSystemMetrics(SM_CYVSCROLL), cx = GetSystemMetrics(SM_CXHSCROLL);
    int32_t r[4] = {0, 0, 0, 0};
    // For a bar 16 wide and 200 high with arrows 17 high, request 2 gives 0,183,16,200 and request
    // 5, the part between the arrows, gives 0,17,16,183. Another request gives an empty rectangle
    // and still answers 1.
    switch (e->rect.request) {
    case 1:
        r[0] = 0, r[1] = 0, r[2] = w, r[3] = cy;
        break;
    case 2:
        r[0] = 0, r[1] = h - cy, r[2] = w, r[3] = h;
        break;
    case 3:
        r[0] = 0, r[1] = 0, r[2] = cx, r[3] = h;
        break;
    case 4:
        r[0] = w - cx, r[1] = 0, r[2] = w, r[3] = h;
        break;
    case 5:
        if (scrollStyle & kTKScrollHorizontal) {
            r[0] = cx, r[1] = 0, r[2] = w - cx, r[3] = h;
        } else {
            r[0] = 0, r[1] = cy, r[2] = w, r[3] = h - cy;
        }
        break;
    default:
        break;
    }
    TKViewSetRect(e, r, e->rect.data);
    return 1;
}

uint32_t TKcScrollBar::StateAcceptance() { return owner ? owner->StateAcceptance() : 0; }

LRESULT TKcScrollBar::WindowProc(TKMessageRecord* r)
{
    // Focus given to such a bar is offered back to the window that lost it, named in wParam;
    // neither message reaches the base class.
    if ((scrollStyle & kTKScrollKeepsNoFocus) && (r->message == WM_SETFOCUS || r->message == WM_KILLFOCUS)) {
        if (r->message == WM_SETFOCUS && r->wParam) TKSetFocusIfActive(HWND(r->wParam));
        return 0;
    }
    return TKcSysWindow::WindowProc(r);
}

uint32_t TKcScrollBar::NativeMessage(TKMessageRecord* r)
{
    if (r->message != WM_HSCROLL && r->message != WM_VSCROLL) return 0;
    uint32_t code = LOWORD(r->wParam);
    uint32_t bit = TKScrollCodeBit(code);
    if (!bit || (refusedKinds & bit)) return 0;
    uint32_t position = 0;
    // The two thumb codes carry a 16-bit place in the high word, scaled back up here: place 300
    // with shiftCount 4 gives 4800. A shift of 32 or more is undefined for a 32-bit value, so it
    // gives 0.
    if (bit == 0x4000 || bit == 0x8000) {
        position = HIWORD(r->wParam);
        if (shifts && shiftCount) position = shiftCount >= 32 ? 0 : position << shiftCount;
    }
    TKEventRecord notice(kTKEventNotice);
    notice.message = r;
    TKNoticeFill(this, &notice, this, kTKNoticeScroll, bit, position);
    uint32_t result = TKWindowNotifyOwner(this, &notice);
    link.PostNotice(1, reinterpret_cast<uintptr_t>(&notice));
    return result;
}
