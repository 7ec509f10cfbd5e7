// Showing and enabling windows (the style bits, the native window, the docking frame and the
// children kept in step, with frame-change events), the undoable show, move and resize, and
// closing windows.
#include "framework/windows/tkwshow.h"

#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwsys.h"
#include "platform/win32/w32shim.h"

namespace {

// Shows, enables, moves, resizes and closes windows, keeping style bits, native windows and
// children in step. DoShow and DoEnable read the state before acting; a call passed down with
// kTKShowPassOnly leaves the window's own bit as it was, so a child hidden by itself stays hidden
// when its parent is shown again. The undoable variants write a ShowRecord or PlaceRecord with the
// old values first, then act through the plain methods. TKWindowDestroy deletes at once in mode 0
// and otherwise leaves the window to its undoable delete.
struct ShowRecord {
    TKcWindow* window;
    uint32_t state;
};
// Shared by move and resize: a and b hold the old x and y, or the old width and height. The window
// is a bare pointer, so it must still exist when the record is played back.
struct PlaceRecord {
    TKcWindow* window;
    int32_t a;
    int32_t b;
    uint16_t flags;
};

// What a window gives up when it is hidden: the capture, the focus, its place as current child.
void LeaveOnHide(TKcWindow* w)
{
    if (TKGetCaptureWindow() == w) TKSetCaptureWindow(nullptr);
    if (w->style & kTKStyleFocusChain) TKPassFocusOn(w);
    TKReleaseFocusChild(w);
}

// Puts the visible bit back to the value read on entry, whatever the native call or the walk over
// the children did to it.
void Reassert(TKcWindow* w, bool visible)
{
    if (visible)
        w->style |= kTKStyleVisible;
    else
        w->style &= ~kTKStyleVisible;
}

// Callers must pass a TKcSysWindow, since the cast is unchecked.
bool Native(TKcWindow* w)
{
    auto* sys = static_cast<TKcSysWindow*>(w);
    return !w->HasOwnContext() || !w->context || sys->NativeDevice();
}

}  // namespace

void TKcSysWindow::DoShow(uint32_t flags)
{
    if (Lightweight()) return TKcWindow::DoShow(flags);
    bool want = flags & kTKShowOn, shown = Visible();
    bool change = !(flags & kTKShowPassOnly) && want != shown;
    if (change) {
        if (want)
            style |= kTKStyleVisible;
        else {
            style &= ~kTKStyleVisible;
            LeaveOnHide(this);
        }
    }
    // The native call is made even without a change: a visible child reached by a hide of its
    // parent gets SW_HIDE but keeps its visible bit, and that bit lets the next show reach it
    // again. SW_SHOWNA shows without activating.
    if (Native(this))
        ShowWindow(nativeWindow, want ? SW_SHOWNA : SW_HIDE);
    else if (change)
        TKSendShowEvent(this, want);
    if (!change) Reassert(this, shown);
}

void TKcWindow::DoShow(uint32_t flags)
{
    bool want = flags & kTKShowOn, shown = Visible();
    bool change = !(flags & kTKShowPassOnly) && want != shown;
    if (change) {
        if (want)
            style |= kTKStyleVisible;
        else
            LeaveOnHide(this);
        TKSendShowEvent(this, want);
    }
    // Children that are not visible are skipped. The others do not invalidate themselves, because
    // the window whose state changes deals with its whole bounds below.
    for (TKcWindow* child = firstChild; child; child = child->nextSibling)
        if (child->Visible()) child->DoShow(flags | kTKShowPassOnly | kTKShowNoInvalidate);
    if (!change) return Reassert(this, shown);
    if (want) {
        if (!(flags & kTKShowNoInvalidate)) InvalidateRect(&bounds, kTKInvalidateRaw);
    } else {
        if (parent) parent->InvalidateRect(&bounds, kTKInvalidateRaw);
        // Cleared last on a hide, so that the event and the walk over the children above still
        // find the window visible.
        style &= ~kTKStyleVisible;
    }
}

void TKcSysWindow::DoEnable(uint32_t flags)
{
    if (Lightweight()) return TKcWindow::DoEnable(flags);
    bool want = flags & kTKShowOn, enabled = !Disabled();
    bool change = !(flags & kTKShowPassOnly) && want != enabled;
    // A call passed down from a parent does not go back up to the docking frame.
    if (dockingFrame && !(flags & kTKShowPassOnly)) dockingFrame->Enable(want);
    if (change) {
        if (Native(this))
            EnableWindow(nativeWindow, want);
        else
            TKSendEnableEvent(this, want);
    }
    // The result is want after a change and the old state otherwise, so a passed-down call leaves
    // the disabled bit alone.
    if ((change && want) || (!change && enabled))
        style &= ~kTKStyleDisabled;
    else
        style |= kTKStyleDisabled;
    if (change && !want && (style & kTKStyleFocusChain)) TKPassFocusOn(this);
    if (change && want) TKFocusBackInside(this);
}

void TKcWindow::DoEnable(uint32_t flags)
{
    bool want = flags & kTKShowOn, enabled = !Disabled();
    bool change = !(flags & kTKShowPassOnly) && want != enabled;
    // A call passed down from a parent does not go back up to the docking frame.
    if (dockingFrame && !(flags & kTKShowPassOnly)) dockingFrame->Enable(want);
    if (change) TKSendEnableEvent(this, want);
    for (TKcWindow* child = firstChild; child; child = child->nextSibling)
        if (!child->Lightweight() && !child->Disabled()) child->DoEnable(flags | kTKShowPassOnly);
    if ((change && want) || (!change && enabled))
        style &= ~kTKStyleDisabled;
    else
        style |= kTKStyleDisabled;
    // No native window redraws a lightweight one in its new look.
    if (change && Lightweight()) InvalidateRect(nullptr, 0);
    if (change && !want && (style & kTKStyleFocusChain)) TKPassFocusOn(this);
}

void TKWindowShow(TKcWindow* window, uint32_t on) { window->Show(on); }
void TKWindowEnable(TKcWindow* window, uint32_t on) { window->Enable(on); }

void TKWindowShowUndoable(TKcWindow* window, uint32_t shown, uint16_t zone)
{
    bool visible = window->Visible();
    if (zone == kTKUndoMode && bool(shown) != visible) {
        auto restore = [](void* p) {
            auto* r = static_cast<ShowRecord*>(p);
            r->window->Show(r->state);
        };
        // Without a record the window still changes, but that change cannot be undone.
        if (auto* r = static_cast<ShowRecord*>(TKUndoAlloc(restore, nullptr, sizeof(ShowRecord), true))) {
            *r = {window, visible ? 1u : 0u};
            TKUndoCommit();
        }
    }
    window->Show(shown);
}

void TKWindowMoveUndoable(TKcWindow* window, int32_t x, int32_t y, uint16_t zone, uint32_t flags)
{
    if (zone == kTKUndoMode) {
        auto restore = [](void* p) {
            auto* r = static_cast<PlaceRecord*>(p);
            r->window->Move(r->a, r->b, r->flags);
        };
        // Unlike the show record, this one is written even when the place does not change. Flags
        // keep their low 16 bits, so 0x12345 comes back as 0x2345.
        if (auto* r = static_cast<PlaceRecord*>(TKUndoAlloc(restore, nullptr, sizeof(PlaceRecord), true))) {
            *r = {window, window->x, window->y, uint16_t(flags)};
            TKUndoCommit();
        }
    }
    window->Move(x, y, flags);
}

void TKWindowSizeUndoable(TKcWindow* window, int32_t width, int32_t height, uint16_t zone, uint32_t flags)
{
    if (zone == kTKUndoMode) {
        auto restore = [](void* p) {
            auto* r = static_cast<PlaceRecord*>(p);
            r->window->Resize(r->a, r->b, r->flags);
        };
        if (auto* r = static_cast<PlaceRecord*>(TKUndoAlloc(restore, nullptr, sizeof(PlaceRecord), true))) {
            *r = {window, window->width, window->height, uint16_t(flags)};
            TKUndoCommit();
        }
    }
    window->Resize(width, height, flags);
}

TKcWindow* TKWindowDestroy(TKcWindow* window, uint16_t mode)
{
    if (!window) return nullptr;
    if (mode == 0) {
        // Set before the delete, so that code run by the destructor sees a window already going.
        window->state |= kTKStateClosing | kTKStateDestroyed;
        delete window;
        return nullptr;
    }
    // Saves the two bits before they are set, so that undo finds their old values.
    TKUndoSaveMasked(&window->state, kTKStateClosing | kTKStateDestroyed, kTKUndoMode);
    window->state |= kTKStateClosing | kTKStateDestroyed;
    window->UndoableDelete();
    return window;
}
