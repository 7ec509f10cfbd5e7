// Mouse, frame-change and activation payloads from messages, delivery of built events, the
// senders of frame changes, the default procedure, and the frame-state step that keeps a
// system window in line with its native window.
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwsys.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/win32/w32shim.h"

#include <cstring>

namespace {

// Mouse positions are signed 16-bit words, since a captured mouse may be left of or above the
// window: the word 0xFFFF must read as -1, not 65535.
int32_t LowSigned(LPARAM l) { return int16_t(LOWORD(uintptr_t(l))); }
int32_t HighSigned(LPARAM l) { return int16_t(HIWORD(uintptr_t(l))); }

// A button message names its own button, because on release wParam no longer contains it:
// WM_LBUTTONUP with wParam 0 still gives the left button. For other messages the held buttons are
// read from wParam, and there may be several.
uint32_t ButtonsOf(const TKMessageRecord* m)
{
    if (m->message >= WM_LBUTTONDOWN && m->message <= WM_LBUTTONDBLCLK) return kTKButtonLeft;
    if (m->message >= WM_RBUTTONDOWN && m->message <= WM_RBUTTONDBLCLK) return kTKButtonRight;
    if (m->message >= WM_MBUTTONDOWN && m->message <= WM_MBUTTONDBLCLK) return kTKButtonMiddle;
    uint32_t b = 0;
    if (m->wParam & MK_LBUTTON) b |= kTKButtonLeft;
    if (m->wParam & MK_MBUTTON) b |= kTKButtonMiddle;
    if (m->wParam & MK_RBUTTON) b |= kTKButtonRight;
    return b;
}

// The window must not be null. Message and event live on the stack, so a receiver may not keep
// pointers to them after the dispatch. A change that TKStateEventCtor rejects is not sent.
void SendMadeUp(TKcWindow* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TKMessageRecord m{window->nativeWindow, message, wParam, lParam};
    m.window = window;
    TKEventRecord event(kTKEventFrameChange);
    if (TKStateEventCtor(&event, window, &m)) TKWindowDispatchEvent(window, &event);
}

// The window object directly above a native window in its stack: from insertAfter on, the
// first native window that has one.
TKcWindow* ObjectAbove(HWND insertAfter)
{
    for (HWND h = insertAfter; h; h = GetWindow(h, GW_HWNDNEXT))
        if (TKcWindow* o = TKWindowFromHandle(h)) return o;
    return nullptr;
}

}  // namespace

void TKMouseEventCtor(TKEventRecord* e, TKcWindow* window, TKMessageRecord* m)
{
    e->message = m;
    e->target = window;
    TKWindowApp* app = TKGetWindowApp();
    // When the message came to the native window of the capture holder, the holder becomes the
    // target, whichever window the caller passed.
    if (app && app->capture && app->capture->nativeWindow == m->hwnd) e->target = app->capture;
    e->modifiers = TKGetModifierState();
    // The press bit depends on the kind of the event, so the kind must be set before this call.
    e->mouse.buttons = ButtonsOf(m) | (e->kind == kTKEventMouseDown ? uint32_t(kTKButtonPress) : 0u);
    e->mouse.x = LowSigned(m->lParam);
    e->mouse.y = HighSigned(m->lParam);
}

bool TKStateEventCtor(TKEventRecord* e, TKcWindow* window, TKMessageRecord* m)
{
    e->message = m;
    e->target = window;
    // These two WM_SIZE values tell of another window being restored or maximised, so this
    // window's own frame has not changed. Message and target are filled in even when the answer is
    // false.
    if (!window || m->wParam == SIZE_MAXSHOW || (m->message == WM_SIZE && m->wParam == SIZE_MAXHIDE))
        return false;
    TKFramePayload& f = e->frame;
    switch (m->message) {
    case WM_MOVE:
        f.change = kTKChangeMoved;
        // A lightweight window takes its position from the message. Any other reports its own x
        // and y, which TKWindowFollowNative stores, so those must be up to date before the event
        // is built.
        f.x = window->Lightweight() ? LowSigned(m->lParam) : window->x;
        f.y = window->Lightweight() ? HighSigned(m->lParam) : window->y;
        return true;
    case WM_SIZE:
        f.change = kTKChangeSized;
        if (m->wParam == SIZE_RESTORED) f.change |= kTKChangeRestored;
        if (m->wParam == SIZE_MINIMIZED) f.change |= kTKChangeMinimised;
        if (m->wParam == SIZE_MAXIMIZED) f.change |= kTKChangeMaximised;
        f.width = LOWORD(uintptr_t(m->lParam));
        f.height = HIWORD(uintptr_t(m->lParam));
        return true;
    case WM_ENABLE:
        f.change = m->wParam ? kTKChangeEnabled : kTKChangeDisabled;
        return true;
    case WM_SHOWWINDOW:
        f.change = m->wParam ? kTKChangeShown : kTKChangeHidden;
        return true;
    default:
        return false;
    }
}

void TKActivateEventCtor(TKEventRecord* e, TKcWindow* window, TKMessageRecord* m)
{
    e->message = m;
    e->target = window;
    switch (m->message) {
    case WM_ACTIVATE:
        // The low word is 0 on deactivation; the high word holds the minimised flag and is left
        // out of the test.
        e->activate.active = LOWORD(m->wParam) != 0;
        e->activate.other = TKWindowFromHandle(HWND(m->lParam));
        break;
    case WM_MDIACTIVATE:
        // lParam is the child being activated and wParam the one losing activation. The message
        // goes to both, so the comparison tells which side this window is on.
        e->activate.active = window && HWND(m->lParam) == window->nativeWindow;
        e->activate.other = TKWindowFromHandle(HWND(m->wParam));
        break;
    default:
        e->activate.active = 1;
        e->activate.other = window;
        break;
    }
}

void TKSendStateEvent(TKcWindow* window, int32_t x, int32_t y)
{
    // The position is packed into 16-bit words: -5 travels as 65531 and LowSigned turns it back
    // into -5. Values outside -32768 to 32767 do not survive. Only a lightweight window reads
    // them; others report their stored position.
    SendMadeUp(window, WM_MOVE, 0, LPARAM(MAKELONG(WORD(x), WORD(y))));
}

// The change is reported as sized and restored, whatever state the window is in.
void TKWindowSendSizeEvent(TKcWindow* window, uint16_t width, uint16_t height)
{
    SendMadeUp(window, WM_SIZE, SIZE_RESTORED, LPARAM(MAKELONG(width, height)));
}

void TKSendShowEvent(TKcWindow* window, uint32_t shown)
{
    SendMadeUp(window, WM_SHOWWINDOW, shown ? 1 : 0, 0);
}
void TKSendEnableEvent(TKcWindow* window, uint32_t enabled)
{
    SendMadeUp(window, WM_ENABLE, enabled ? 1 : 0, 0);
}

// An event goes one of three ways: refused by the target's mask and marked unhandled, given to the
// target's handler, or dispatched to the window itself. Without a target the answer is 0.
uint32_t TKDeliverEvent(TKMessageRecord* m, TKEventRecord* e, uintptr_t*)
{
    TKcWindow* target = e->target;
    if (!target) return 0;
    if (target->refusedKinds & m->messageClass) {
        e->eventFlags |= kTKEventNotHandled;
    } else if (TKcEventHandler* handler = TKAppWindowHandler(target)) {
        e->target = target;
        if (!handler->Event(e)) e->eventFlags |= kTKEventNotHandled;
    } else {
        TKWindowDispatchEvent(target, e);
    }
    uint32_t kind = e->kind;
    // The handled flag counts only if the target is the message's own window or the event is a key
    // or focus event. A mouse move redirected to a capture holder answers 1 even when unhandled;
    // an unhandled key down answers 0.
    bool own = target == m->window || kind == kTKEventKeyDown || kind == kTKEventKeyUp ||
               kind == kTKEventChar || kind == kTKEventFocusRequest || kind == kTKEventFocusCommand;
    return own ? !(e->eventFlags & kTKEventNotHandled) : 1;
}

LRESULT TKDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A frame with an MDI client among its direct children needs DefFrameProc, which takes the
    // client as an argument. The name buffer holds 15 characters, enough for the 9 compared; a
    // longer class name is cut and cannot match.
    if (TKWindowFromHandle(hwnd)) {
        char name[16];
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetClassNameA(c, name, sizeof name) && std::strcmp(name, "MDICLIENT") == 0)
                return DefFrameProcA(hwnd, c, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Copies what the native window has already done into the object's fields and does not change the
// native window for enabling or showing. A lightweight window has no native window of its own to
// follow.
void TKWindowFollowNative(TKcWindow* window, const TKMessageRecord* m)
{
    if (window->Lightweight()) return;
    if (m->message == WM_ENABLE) {
        if (m->wParam)
            window->style &= ~kTKStyleDisabled;
        else
            window->style |= kTKStyleDisabled;
        return;
    }
    if (m->message == WM_SHOWWINDOW) {
        if (m->wParam)
            window->style |= kTKStyleVisible;
        else
            window->style &= ~kTKStyleVisible;
        return;
    }
    if (m->message != WM_WINDOWPOSCHANGED || !m->lParam) return;
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(m->lParam);
    bool changed = false;
    if (!(pos->flags & SWP_NOMOVE)) {
        int32_t px = pos->x, py = pos->y;
        // The native position goes through this conversion before it is compared and stored. The
        // comparison has to come before the assignment, or no move would be noticed.
        TKNativeUnderLightweight(window, -1, &px, &py);
        changed |= px != window->x || py != window->y;
        window->x = px;
        window->y = py;
    }
    if (!(pos->flags & SWP_NOSIZE)) {
        changed |= pos->cx != window->width || pos->cy != window->height;
        window->width = pos->cx;
        window->height = pos->cy;
    }
    // Done once after both position and size are stored, so a combined move and resize sets the
    // bounds a single time, and an unchanged frame not at all.
    if (changed && window->HasOwnContext()) TKWindowSetBounds(window, 0, 0);
    // A null above places the window in front; above equal to window leaves the order alone. The
    // latter happens when it is already the last child, or when the object found has another
    // parent. The special insert values are sorted out first because they are not real window
    // handles. The qualified PlaceBehind call bypasses overrides.
    if (!(pos->flags & SWP_NOZORDER)) {
        TKcWindow* above = nullptr;
        if (pos->hwndInsertAfter == HWND_BOTTOM) {
            above = TKWindowLastChild(window->parent);
        } else if (pos->hwndInsertAfter != HWND_TOP && pos->hwndInsertAfter != HWND_TOPMOST &&
                   pos->hwndInsertAfter != HWND_NOTOPMOST) {
            above = ObjectAbove(pos->hwndInsertAfter);
            if (above && above->parent != window->parent) above = window;
        }
        // The child list follows the native order; the native window is already in place.
        if (above != window) window->TKcWindow::PlaceBehind(above);
    }
}
