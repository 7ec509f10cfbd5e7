// The window base: construction and destruction, the window tree, hit testing, the
// vertical stacking of children, the undoable delete and the operations whose default is
// plain.
#include "framework/windows/tkwindow.h"

#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwhover.h"
#include "framework/windows/tkwmark.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxregion.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <cstring>

namespace {

// Leaves the tree as a destroyed or deleted window does: the focus passes on, the
// top-level window forgets it as its current child, and it is unlinked.
void LeaveTree(TKcWindow* w)
{
    if (w->state & kTKStateUnlinked) return;
    if (w->style & kTKStyleFocusChain) TKPassFocusOn(w);
    TKReleaseFocusChild(w);
    w->UnlinkFromParent();
    w->state |= kTKStateUnlinked;
}

}  // namespace

TKcWindow::TKcWindow(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow, TKcWindow* after,
                     uint16_t windowId, int32_t px, int32_t py, int32_t w, int32_t h, uint16_t mode)
    : TKcBasicObject(mode | kTKModeBase),
      parent(parentWindow),
      id(windowId),
      x(px),
      y(py),
      width(w),
      height(h),
      style(windowStyle & ~kTKStyleFocusChain)
{
    classTag = "Wind";
    host = (style & kTKStyleLightweight) && parent ? parent->host : this;
    owner = ownerWindow ? ownerWindow : parent;
    if (owner) noticeMask |= owner->noticeMask;
    LinkIntoParent(after);
    if (!parent) TKWindowTopLevelAdd(this);
    TKConstructed(this, mode);
}

void* TKcWindow::CastTo(TKClassId classId)
{
    return classId == kTKcWindowId || classId == 0 ? static_cast<TKcObject*>(this) : nullptr;
}

TKcWindow::~TKcWindow()
{
    TKWindowApp* app = TKGetWindowApp();
    if (app && app->focus == this) app->focus = nullptr;
    if (TKAppWindowHandler(this)) TKAppSetWindowHandler(nullptr, nullptr);
    if (app && app->hover && app->hover->window == this) TKHoverTrackerEnd(app->hover, 0);
    if (app && app->destroyNotify) TKNoticeHub()->PostNotice(kTKNoticeWindowDestroyed, uintptr_t(this));
    TKWindowSetBusyMark(this, 0);
    delete markListener;
    state |= kTKStateClosing;
    TKWindowTableRemove(this);
    TKWindowTopLevelRemove(this);
    LeaveTree(this);
    while (lightweightChildren) {
        TKcWindow* child = firstChild;
        while (child && !child->Lightweight()) child = child->nextSibling;
        if (!child) break;
        TKWindowDestroy(child, 0);
    }
    // Children that others own stay, but no longer know this window as their parent (nor as
    // their owner, when it was).
    for (TKcWindow* child = firstChild; child; child = child->nextSibling) {
        child->parent = nullptr;
        if (child->owner == this) child->owner = nullptr;
        TKWindowTopLevelAdd(child);
    }
    if (dockingFrame) SetDockingFrame(nullptr, 0);
    if (HasOwnContext() && context) TKWindowDestroyContext(this);
    TKMemFree(captionText);
    if (app) {
        if (app->capture == this) TKSetCaptureWindow(nullptr);  // lowers the modal nesting too
        if (app->underMouse == this) app->underMouse = nullptr;
        if (app->dragOver == this) app->dragOver = nullptr;
        if (app->cursorWindow == this) app->cursorWindow = nullptr;
        if (app->root == this) app->root = nullptr;
        if (app->activeFrame == this) app->activeFrame = nullptr;
        if (app->mainFrame == this) app->mainFrame = nullptr;
        if (app->focusTaskTarget == this) app->focusTaskTarget = nullptr;
    }
}

void TKcWindow::UndoableDelete()
{
    state |= kTKStateClosing;
    auto* r = static_cast<TKWindowDeleteRecord*>(
        TKUndoAlloc(TKWindowRestoreDeleted, nullptr, sizeof(TKWindowDeleteRecord), true));
    if (r) {
        *r = {this, parent, prevSibling, uint32_t(Visible()), uint32_t((style & kTKStyleFocusChain) != 0)};
        TKUndoCommit();
    }
    Show(0);
    LeaveTree(this);
    TKUndoLogObject(this);
}

void TKWindowRestoreDeleted(void* payload)
{
    auto* r = static_cast<TKWindowDeleteRecord*>(payload);
    TKcWindow* w = r->window;
    w->state &= ~kTKStateClosing;
    w->parent = r->parent;
    if (r->wasVisible) w->Show(1);
    if (r->wasFocusChain) TKUndoSetFocusAfter(w);
    TKcWindow* after = r->prevSibling;
    while (after && (after->Closing() || (after->state & kTKStateUnlinked))) after = after->prevSibling;
    w->LinkIntoParent(after);
    w->state &= ~kTKStateUnlinked;
}

void TKcWindow::AttachTo(TKcWindow* newParent) { SetParent(newParent, this, 0); }

TKcWindow* TKcWindow::SetOwnerObject(TKcWindow* newOwner, uint16_t zone)
{
    TKcWindow* old = owner;
    TKUndoSaveWord(&owner, zone);
    owner = newOwner;
    return old;
}

void TKcWindow::PlaceBehind(TKcWindow* sibling)
{
    if (sibling == this) return;
    UnlinkFromParent();
    LinkIntoParent(sibling);
}

uint16_t TKcWindow::SetId(uint16_t newId)
{
    uint16_t old = id;
    id = newId;
    return old;
}

TKcWindow* TKcWindow::HitTest(int32_t px, int32_t py)
{
    if (!Visible() || (style & (kTKStyleDisabled | kTKStyleTransparent))) return nullptr;
    // The graphics library's point-in-rectangle test, inline: it runs for every child.
    if (Lightweight() && !(px >= bounds.x1 && px < bounds.x2 && py >= bounds.y1 && py < bounds.y2))
        return nullptr;
    if (lightweightChildren) {
        for (TKcWindow* child = firstChild; child; child = child->nextSibling) {
            if (!child->Lightweight()) continue;
            if (TKcWindow* hit = child->HitTest(px, py)) return hit;
        }
    }
    return this;
}

void TKcWindow::Refresh()
{
    if (Visible()) TKSetFocus(this, 0);
}

TKcWindow* TKcWindow::GetFocusDelegate() { return nullptr; }
uint32_t TKcWindow::SetFocusDelegate(TKcWindow*) { return 0; }
void TKcWindow::Show(uint32_t on) { DoShow(on & 1); }
void TKcWindow::Enable(uint32_t on) { DoEnable(on & 1); }

void TKcWindow::GetSize(int32_t* w, int32_t* h)
{
    *w = width;
    *h = height;
}

uint32_t TKcWindow::Hook28(uintptr_t, uintptr_t, uintptr_t* out)
{
    *out = 0;
    return 0;
}

void TKcWindow::SetDockingFrame(TKcWindow* frame, uint16_t zone)
{
    TKUndoSaveWord(&dockingFrame, zone);
    dockingFrame = frame;
}

void TKcWindow::ChildCreated(TKcWindow*) {}
uint32_t TKcWindow::Hook38() { return 0; }
void TKcWindow::Hook39() {}

uintptr_t TKcWindow::AskParent40(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e)
{
    return parent ? parent->AskParent40(a, b, c, d, e) : 0;
}

uintptr_t TKcWindow::AskParent41(uintptr_t a, uintptr_t b) { return parent ? parent->AskParent41(a, b) : 0; }
void TKcWindow::Hook42() {}
void TKcWindow::PaintBackground(WGLHCTX) {}

uint32_t TKcWindow::OnKeyDown(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnKeyUp(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnKey(TKEventRecord*) { return 0; }

uint32_t TKcWindow::OnMouseDown(TKEventRecord* event)
{
    if ((event->mouse.buttons & kTKButtonLeft) && TKObjectActiveChild(this) != this) TKSetFocus(this, 0);
    return 0;
}

uint32_t TKcWindow::OnMouseUp(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnMouseMove(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnDoubleClick(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnActivate(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnFrameChange(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnFocus(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnEvent1024(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnNotice(TKEventRecord* event) { return TKWindowNotifyOwner(this, event); }

uint32_t TKcWindow::OnPaint(TKEventRecord*)
{
    if (!HasOwnContext() || (state & kTKStatePaintsItself)) return 0;
    EndPaint(BeginPaint(nullptr));
    return 1;
}

uint32_t TKcWindow::GetEventRect(TKEventRecord* event)
{
    event->rect.rect[0] = 0;
    event->rect.rect[1] = 0;
    event->rect.rect[2] = width;
    event->rect.rect[3] = height;
    return 1;
}

uint32_t TKcWindow::OnDragEnter(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnDragOver(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnDrop(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnDragLeave(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnHitTestPress(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnFocusCommand(TKEventRecord*) { return 0; }
uint32_t TKcWindow::OnFocusRequest(TKEventRecord* event) { return event->request.flag == 0 ? 1 : 0; }
uint32_t TKcWindow::Hook69() { return 1; }
uint32_t TKcWindow::StateAcceptance() { return acceptance; }

void TKcWindow::StackChildren()
{
    int32_t w = 0, h = 0;
    GetSize(&w, &h);
    auto ornament = [](const TKcWindow* c) { return std::memcmp(c->classTag, "OrnM", 4) == 0; };
    // The dialogs and popups the window owns stand on the screen in windows of their own,
    // outside its area: they take no share.
    auto own = [](const TKcWindow* c) {
        return !c->Lightweight() && c->nativeWindow &&
               !(GetWindowLongA(c->nativeWindow, GWL_STYLE) & WS_CHILD);
    };
    int32_t count = 0;
    for (TKcWindow* c = firstChild; c; c = c->nextSibling)
        if (!ornament(c) && !own(c)) count++;
    if (count == 0) return;
    int32_t share = h / count;
    int32_t at = 0;
    for (TKcWindow* c = firstChild; c; c = c->nextSibling) {
        if (own(c)) continue;
        if (!ornament(c)) {
            c->Move(0, at, 0);
            c->Resize(w, share, 0);
        }
        at += share;
    }
}

uint32_t TKcWindow::AcceptsClass(TKClassId) { return 0; }
uint32_t TKcWindow::TableHook(uintptr_t argument) { return (style & kTKStyleInTable) ? Hook74(argument) : 0; }
uint32_t TKcWindow::Hook74(uintptr_t) { return 0; }

void TKcWindow::LinkIntoParent(TKcWindow* after)
{
    prevSibling = after;
    if (parent) {
        if (!after) {
            nextSibling = parent->firstChild;
            parent->firstChild = this;
        }
        if (Lightweight()) parent->lightweightChildren++;
        depth = uint16_t(parent->depth + 1);
    } else {
        depth = 0;
    }
    if (after) {
        nextSibling = after->nextSibling;
        after->nextSibling = this;
    }
    if (nextSibling) nextSibling->prevSibling = this;
}

uint32_t TKcWindow::CaptionChanged(uint32_t) { return 0; }

void TKcWindow::UnlinkFromParent()
{
    if (parent) {
        if (parent->firstChild == this) parent->firstChild = nextSibling;
        if (Lightweight() && parent->lightweightChildren) parent->lightweightChildren--;
    }
    if (prevSibling) prevSibling->nextSibling = nextSibling;
    if (nextSibling) nextSibling->prevSibling = prevSibling;
    prevSibling = nextSibling = nullptr;
}

TKcWindow* TKWindowLastChild(TKcWindow* window)
{
    TKcWindow* last = window ? window->firstChild : nullptr;
    while (last && last->nextSibling) last = last->nextSibling;
    return last;
}

void TKWindowHostOffset(const TKcWindow* window, int32_t* ox, int32_t* oy)
{
    *ox = *oy = 0;
    if (!window->Lightweight()) return;
    *ox = window->x;
    *oy = window->y;
    for (const TKcWindow* p = window->parent; p && p->Lightweight(); p = p->parent) {
        *ox += p->x;
        *oy += p->y;
    }
}

void TKWindowSetBounds(TKcWindow* w, int32_t ox, int32_t oy)
{
    w->bounds = {std::min(ox, ox + w->width), std::min(oy, oy + w->height), std::max(ox, ox + w->width),
                 std::max(oy, oy + w->height)};
    if (w->context) WGLSetWinBounds(w->context, &w->bounds);
}
