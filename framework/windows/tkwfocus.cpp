// Focus changes with their focus and activation events, focus delegates, passing the focus
// on, the mouse capture and the cursor.
#include "framework/windows/tkwfocus.h"

#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwindow.h"
#include "platform/win32/w32shim.h"

#include <cstring>

#include <unistd.h>

namespace {

// An interceptor replaces the normal dispatch altogether. It receives nothing but the event, so
// the target has to be stored there first.
uint32_t Deliver(TKWindowApp* app, TKcWindow* window, TKEventRecord* event)
{
    if (app->focusInterceptor) {
        event->target = window;
        return app->focusInterceptor->OnEvent(event);
    }
    return TKWindowDispatchEvent(window, event);
}

// The other window is the one at the far end of the change: the new holder when the focus is lost,
// the old one (perhaps null) when it is gained.
void SendFocus(TKWindowApp* app, TKcWindow* window, TKcWindow* other, uint16_t code)
{
    TKEventRecord event(kTKEventFocus);
    event.focus.other = other;
    event.focus.code = code;
    Deliver(app, window, &event);
}

// The style bit changes before the event goes out, so handlers see the new state. A closing window
// still gets its bit updated and misses only the event.
void SendActivation(TKWindowApp* app, TKcWindow* window, TKcWindow* other, uint32_t active)
{
    if (active)
        window->style |= kTKStyleFocusChain;
    else
        window->style &= ~kTKStyleFocusChain;
    if (window->Closing()) return;
    TKEventRecord event(kTKEventActivate);
    event.activate.active = active;
    event.activate.other = other;
    Deliver(app, window, &event);
}

// A menu window (the popup class) that has the native focus keeps it.
bool MenuHasFocus()
{
    char name[16] = {};
    HWND focus = GetFocus();
    return focus && GetClassNameA(focus, name, sizeof name) && std::strcmp(name, "#32768") == 0;
}

void SetNativeFocus(TKWindowApp* app, TKcWindow* window)
{
    // Drawn windows without a native handle are left out, and an open menu keeps the keyboard,
    // since taking the native focus from it would disturb it.
    if (!window->nativeWindow || app->nativeFocusSuppressed || MenuHasFocus()) return;
    TKSetFocusIfActive(window->nativeWindow);
}

bool Usable(const TKcWindow* w) { return !w->Closing() && w->Visible() && !w->Disabled(); }

// Climbs from the deeper window, or from a when both are level, until the two meet. For siblings
// at depth 2, a goes to depth 1, then b follows and both stand on the parent. This relies on depth
// growing from parent to child. Null when either window is null or they share no ancestor.
TKcWindow* CommonAncestor(TKcWindow* a, TKcWindow* b)
{
    if (!a || !b) return nullptr;
    while (a && b && a != b) {
        if (a->depth >= b->depth)
            a = a->parent;
        else
            b = b->parent;
    }
    return a == b ? a : nullptr;
}

// The nearest ancestor that is not closing and is shown.
TKcWindow* ShownAncestor(TKcWindow* window)
{
    // Begins at the parent, and unlike Usable it doesn't ask whether the ancestor is disabled.
    for (TKcWindow* p = window->parent; p; p = p->parent)
        if (!p->Closing() && p->Visible()) return p;
    return nullptr;
}

}  // namespace

// Hides the marker kTKFocusChanging, which is no real window and must not be dereferenced.
TKcWindow* TKGetFocus()
{
    TKWindowApp* app = TKGetWindowApp();
    return app && app->focus != kTKFocusChanging ? app->focus : nullptr;
}

// Checks everything first, then marks the change as running, sends loss, deactivation and
// activation in that order, and publishes the new window before the gain event. A refusal answers
// the current focus window, so compare the result with care.
TKcWindow* TKSetFocus(TKcWindow* w, uint32_t flags)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!w || !app) return nullptr;
    // A direct focus change overrides a queued one: the task loses its target and goes from ready
    // to idle, or it would move the focus again later.
    if (app->focusTask) {
        app->focusTaskTarget = nullptr;
        app->focusTask->state = uint16_t((app->focusTask->state & ~kTKTaskReady) | kTKTaskIdle);
    }
    TKcWindow* old = app->focus;
    // A handler that calls back in while the change is running gets null and alters nothing.
    if (old == kTKFocusChanging) return nullptr;
    // The window already has the focus, but the native focus may have drifted elsewhere, so that
    // is set again and the event tells of a repeat.
    if (w == old) {
        SetNativeFocus(app, w);
        if (!(flags & kTKFocusNoEvents)) SendFocus(app, w, old, kTKFocusAgain);
        return old;
    }
    if (!Usable(w)) return old;
    TKcWindow* holder = TKFindFocusHolder(w);
    // Asked again because the search calls GetFocusDelegate on the windows, and an override may
    // run code that changes their state. Nothing has been altered up to this point.
    if (!Usable(w)) return old;
    TKcWindow* common = CommonAncestor(old, w);
    app->focus = kTKFocusChanging;
    if (holder) holder->SetFocusDelegate(w);
    if (!(flags & kTKFocusNoEvents) && old && !old->Closing()) SendFocus(app, old, w, kTKFocusLost);
    // The common ancestor and those above it stay active and get no events. Moving between two
    // children of one frame deactivates the first, activates the second and leaves the frame
    // alone. With no old window the common ancestor is null, so the whole chain above w is
    // activated.
    for (TKcWindow* p = old; p && p != common; p = p->parent) SendActivation(app, p, w, 0);
    for (TKcWindow* p = w; p && p != common; p = p->parent) SendActivation(app, p, old, 1);
    SetNativeFocus(app, w);
    // Must come before the gain event: a handler such as TKcFrame::OnFocus may move the focus on,
    // which would be refused while the marker is in place.
    app->focus = w;
    if (!(flags & kTKFocusNoEvents)) SendFocus(app, w, old, kTKFocusGained);
    return old;
}

TKcWindow* TKFindFocusHolder(TKcWindow* window)
{
    if (!window || window->Closing()) return nullptr;
    TKcWindow* found = window;
    for (TKcWindow* w = window; w; w = w->parent) {
        if (w->GetFocusDelegate()) {
            found = w;
            break;
        }
    }
    return found->Closing() ? nullptr : found;
}

// Goes up to the nearest holder, then down from delegate to delegate. A window that names itself
// ends the descent, as a frame without a focus child does.
TKcWindow* TKFocusWindow(TKcWindow* window)
{
    if (!window || window->Closing()) return nullptr;
    TKcWindow* target = TKFindFocusHolder(window);
    while (target && !target->Closing()) {
        TKcWindow* next = target->GetFocusDelegate();
        if (!next || next == target) break;
        target = next;
    }
    while (target && target->Closing()) target = target->parent;
    return TKSetFocus(target, 0);
}

TKcWindow* TKGiveFocus(TKcWindow* window) { return TKFocusWindow(window); }

void TKSetWindowFocus(TKcWindow* window)
{
    if (window && window->nativeWindow) SetFocus(window->nativeWindow);
}

// A process id that stays 0 fails the comparison, so the focus isn't taken while another program
// is in front.
HWND TKSetFocusIfActive(HWND hwnd)
{
    DWORD process = 0;
    GetWindowThreadProcessId(GetActiveWindow(), &process);
    if (process != DWORD(getpid())) return 0;
    return SetFocus(hwnd);
}

void TKPassFocusOn(TKcWindow* window)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    // A window with a delegate of its own skips the climb, and the climb stops at the first
    // ancestor that has one. In both cases the focus is merely cleared below, if this window held
    // it.
    if (!window->GetFocusDelegate()) {
        for (TKcWindow* p = window->parent; p; p = p->parent) {
            if (p->GetFocusDelegate()) break;
            if (Usable(p)) {
                TKSetFocus(p, 0);
                return;
            }
        }
    }
    if (app->focus == window) app->focus = nullptr;
}

namespace {

// A sibling frame that may take the view focus over from v.
bool TakesOver(TKcWindow* w, TKcWindow* v)
{
    // A frame without a delegate can't receive the focus, so it is passed over along with closing,
    // hidden and disabled ones.
    return w != v && TKAsFrame(w) && w->GetFocusDelegate() && !w->Closing() && w->Visible() && !w->Disabled();
}

}  // namespace

void TKViewPassFocus(TKcWindow* v)
{
    TKcFrame* frame = TKAsFrame(v);
    // Anything other than an MDI child frame is left alone.
    if (!frame || !frame->MdiChild()) return;
    TKcWindow* top = v->parent ? TKGetTopLevelWindow(v->parent) : nullptr;
    if (TKFrameLink* link = TKFrameLinkOf(top); link && link->ContentObject() == v)
        TKWindowSetCurrentChild(top, nullptr);
    // Ceasing to be the current child applies to each view; the handover below concerns only one
    // that lies in the focus chain.
    if (!(v->style & kTKStyleFocusChain)) return;
    TKcWindow* successor = nullptr;
    // Later siblings are tried nearest first, then the earlier ones, also nearest first.
    for (TKcWindow* w = v->nextSibling; w && !successor; w = w->nextSibling)
        if (TakesOver(w, v)) successor = w;
    for (TKcWindow* w = v->prevSibling; w && !successor; w = w->prevSibling)
        if (TakesOver(w, v)) successor = w;
    if (!successor) successor = TKFrameGetActiveChild(top);
    // For an MDI child frame, Refresh asks the MDI client to activate it, and this can already
    // change delegates.
    if (successor) successor->Refresh();
    // Cleared only if the holder still names v, so a delegate set by the successor's activation
    // survives.
    if (TKcWindow* holder = TKFindFocusHolder(v->parent); holder && holder->GetFocusDelegate() == v)
        holder->SetFocusDelegate(nullptr);
    v->style &= ~kTKStyleFocusChain;
}

void TKFocusBackInside(TKcWindow* window)
{
    TKWindowApp* app = TKGetWindowApp();
    TKcWindow* focus = TKGetFocus();
    if (!app || !focus || app->nativeFocusSuppressed || MenuHasFocus()) return;
    bool inside = false;
    HWND native = 0;
    for (TKcWindow* w = focus; w; w = w->parent) {
        // Takes the first native handle met on the way up from the focus window, which is the one
        // that really receives the keys.
        if (!native) native = w->nativeWindow;  // a window without one is drawn on its host's
        inside = inside || w == window;
    }
    if (inside && native && GetFocus() != native) TKSetFocusIfActive(native);
}

// Called while the window is still linked to its parent, since both the holder and the replacement
// are looked up from there.
void TKReleaseFocusChild(TKcWindow* window)
{
    if (window->parent) {
        TKcWindow* holder = TKFindFocusHolder(window->parent);
        if (holder && (holder->GetFocusDelegate() == window || (window->style & kTKStyleFocusChain))) {
            TKcWindow* ancestor = ShownAncestor(window);
            // With no shown ancestor the holder names itself, which ends the search for a delegate
            // there.
            holder->SetFocusDelegate(ancestor ? ancestor : holder);
        }
    }
    TKWindowApp* app = TKGetWindowApp();
    if (!app || !app->focusTask || app->focusTaskTarget != window) return;
    uint16_t st = app->focusTask->state;
    // Only a task that is ready and not running, held or waiting is pointed at the ancestor; in
    // other states its target is left as it is.
    if ((st & kTKTaskReady) && !(st & (kTKTaskRunning | kTKTaskHeld | kTKTaskWaiting)))
        app->focusTaskTarget = ShownAncestor(window);
}

TKcWindow* TKGetCaptureWindow()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? app->capture : nullptr;
}

TKcWindow* TKSetCaptureWindow(TKcWindow* window)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return nullptr;
    TKcWindow* previous = app->capture;
    // Nesting is counted on the step from no capture to some and back. Passing the capture from
    // one window to another changes neither count, so raises and lowers stay paired.
    if (window && !previous) TKModalCount(0);
    if (!window && previous) TKModalCount(1);
    if (window)
        SetCapture(window->nativeWindow);
    else
        ReleaseCapture();
    app->capture = window;
    return previous;
}

void TKWindowSetCursor(TKcWindow* window, HCURSOR cursor) { SetCursor(cursor ? cursor : window->cursor); }
