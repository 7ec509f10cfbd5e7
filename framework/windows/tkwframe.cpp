// Frame windows: construction with the untitled name, the native class and window (an MDI
// child through its client, or a top-level frame), the size state kept across hiding and
// showing, focus delegation, activation and release.
#include "framework/windows/tkwframe.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframeops.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwownedmove.h"
#include "framework/windows/tkwplatformtext.h"
#include "framework/windows/tkwtextundo.h"
#include "platform/win32/w32shim.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The number also selects the class name and the bit in TKRegisteredClasses, so the two kinds of
// frame must keep different ones.
constexpr uint16_t kMdiClass = 7;
constexpr uint16_t kSdiClass = 8;
constexpr UINT kClassStyle = 0x5028;
constexpr size_t kTitleBytes = 778;
// Repaints at once, children included, instead of waiting for the next paint message.
constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// Grows with each frame built without a title and is not lowered when one closes, so numbers
// aren't used again.
uint32_t gUntitled = 1;
char gUntitledName[40] = {};

// The native styles of the option bits.
DWORD NativeStyleOf(uint32_t options)
{
    // Only adds styles; the constructor joins the result to those already set, so a missing option
    // doesn't remove anything.
    DWORD s = 0;
    if (options & (kTKFrameSizing | kTKFrameSizing2)) s |= WS_THICKFRAME;
    if (options & kTKFrameCaption) s |= WS_CAPTION;
    if (options & kTKFrameMinMax) s |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    if (options & kTKFrameVScroll) s |= WS_VSCROLL;
    if (options & kTKFrameHScroll) s |= WS_HSCROLL;
    return s;
}

// Null for a frame without a parent and when the top window is no top-level frame, so callers test
// the result.
TKFrameLink* TopLink(TKcFrame* f)
{
    return f->parent ? TKFrameLinkOf(TKGetTopLevelWindow(f->parent)) : nullptr;
}

void Post(TKcFrame* f, uint32_t notice) { f->PostNotice(notice, 0); }

}  // namespace

uint32_t TKUntitledCounter() { return gUntitled; }

// Goes by the four-byte tag, because asking an MDI child frame for kTKcFrameId answers null. This
// way both kinds of frame are recognised; null and other windows give null.
TKcFrame* TKAsFrame(TKcObject* object)
{
    auto* w = TKCastTo<TKcWindow>(object, kTKcWindowId);
    return w && std::memcmp(w->classTag, "Fram", 4) == 0 ? static_cast<TKcFrame*>(w) : nullptr;
}

// Looks at direct children only and ignores the case of the class name. CreateHandle needs the
// result to make an MDI child.
HWND TKFindMdiClient(TKcWindow* window)
{
    if (!window || !window->nativeWindow) return 0;
    for (HWND c = GetWindow(window->nativeWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = {};
        if (GetClassNameA(c, name, sizeof name) && strcasecmp(name, "MDICLIENT") == 0) return c;
    }
    return 0;
}

// Asks the native window itself, whereas the bits in kind are the frame's own record. Without a
// native window both questions are answered with false.
bool TKcSizeStatePart::IsMinimised() { return frame->nativeWindow && IsIconic(frame->nativeWindow); }
bool TKcSizeStatePart::IsMaximised() { return frame->nativeWindow && IsZoomed(frame->nativeWindow); }

// A shown frame changes at once. A hidden one only records the wish in the kept bits, which
// exclude each other, and Show carries it out later.
void TKcSizeStatePart::Maximise()
{
    if (frame->kind & kTKFrameIsMaximised) return;
    if (frame->Visible()) {
        ShowWindow(frame->nativeWindow, SW_MAXIMIZE);
        Post(frame, kTKNoticeFrameMaximised);
        // Set again here although the WM_SIZE that ShowWindow causes may already have done so in
        // WindowProc; both write the same bits.
        frame->kind = (frame->kind | kTKFrameIsMaximised) & ~kTKFrameIsMinimised;
    } else {
        frame->kind =
            (frame->kind & ~(kTKFrameKeptMaximised | kTKFrameKeptMinimised)) | kTKFrameKeptMaximised;
    }
}

// Same scheme as Maximise, with the two states exchanged.
void TKcSizeStatePart::Minimise()
{
    if (frame->kind & kTKFrameIsMinimised) return;
    if (frame->Visible()) {
        ShowWindow(frame->nativeWindow, SW_MINIMIZE);
        Post(frame, kTKNoticeFrameMinimised);
        frame->kind = (frame->kind | kTKFrameIsMinimised) & ~kTKFrameIsMaximised;
    } else {
        frame->kind =
            (frame->kind & ~(kTKFrameKeptMaximised | kTKFrameKeptMinimised)) | kTKFrameKeptMinimised;
    }
}

// Leaves the kept bits alone, so Show can restore a maximised frame, hide it and still remember
// how it looked.
void TKcSizeStatePart::Restore()
{
    ShowWindow(frame->nativeWindow, SW_SHOWNA);
    ShowWindow(frame->nativeWindow, SW_RESTORE);
    Post(frame, kTKNoticeFrameRestored);
    frame->kind &= ~(kTKFrameIsMinimised | kTKFrameIsMaximised);
}

// Gives the place the frame has when neither maximised nor minimised, even while it is. If it
// can't be read, all four results are 0x80000000, the smallest int32_t, which no real size can be.
void TKcSizeStatePart::RestoredRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    WINDOWPLACEMENT p{};
    // Windows requires the length to be filled in before the call.
    p.length = sizeof p;
    if (!frame->nativeWindow || !GetWindowPlacement(frame->nativeWindow, &p)) {
        *x = *y = *width = *height = int32_t(0x80000000);
        return;
    }
    *x = p.rcNormalPosition.left;
    *y = p.rcNormalPosition.top;
    *width = p.rcNormalPosition.right - p.rcNormalPosition.left;
    *height = p.rcNormalPosition.bottom - p.rcNormalPosition.top;
}

TKcLinkIface* TKcSizeStatePart::Listeners() { return frame; }

// Sets up tag, styles and title before the native window is made, because CreateHandle reads them.
// The order of these steps is therefore part of the contract, and TKConstructed comes last, when
// the frame is complete.
TKcFrame::TKcFrame(uint32_t windowStyle, uint32_t optionBits, TKcWindow* parentWindow, TKcWindow* after,
                   uint16_t windowId, int32_t px, int32_t py, int32_t w, int32_t h, const char* text,
                   TKcObject* frameValue, uint16_t mode, bool keepClosed)
    : TKcSysWindow(windowStyle, parentWindow, parentWindow, after, windowId, px, py, w, h,
                   mode | kTKModeBase),
      options(optionBits),
      value(frameValue),
      kind(parentWindow ? kTKFrameMdiChild : kTKFrameTopLevel)
{
    classTag = "Fram";
    // An entry in no list points to itself, so it can be tested and reset without a special case.
    frameEntry.MakeSelfLinked(this);
    classIndex = MdiChild() ? kMdiClass : kSdiClass;
    nativeStyle |= WS_CLIPCHILDREN | WS_SYSMENU;
    if (MdiChild()) nativeStyle |= WS_CHILD;
    if (text) {
        // A given title brings a caption bar with it; this must happen before the options are
        // turned into native styles below.
        options |= kTKFrameCaption;
        title = text;
    } else {
        std::snprintf(gUntitledName, sizeof gUntitledName, "Untitled Tool - %ld", long(gUntitled++));
        title = gUntitledName;
    }
    // New frames go to the head of the top-level frame's list, where OnActivate also puts the
    // frame used last.
    if (TKFrameLink* top = TopLink(this); top && top->FrameList()) top->FrameList()->Prepend(&frameEntry, 0);
    // With keepClosed set, the object and its list entry exist without a native window, and the
    // option styles are not applied.
    if (!keepClosed) {
        state |= kTKStateOwnContext | kTKStateNativeDc;
        nativeStyle |= NativeStyleOf(options);
        CreateContext();
    }
    TKConstructed(this, mode);
}

TKcFrame::~TKcFrame()
{
    // Set first so the searches made below treat this frame as closing and don't choose it.
    state |= kTKStateClosing;
    focusChild = nullptr;
    currentChild = nullptr;
    // The application's frame tells the document of its focus: never a departed one.
    if (TKWindowApp* app = TKGetWindowApp(); app && value && app->currentDocument == value)
        app->currentDocument = nullptr;
    // Needs the parent and siblings, so it is done before the base destructor runs, and skipped if
    // the frame is already unlinked.
    if (!(state & kTKStateUnlinked)) TKViewPassFocus(this);
    if (frameEntry.Linked()) {
        // Removed only from a list that really contains it; otherwise the entry is just reset,
        // since the top-level frame may have none to remove it from.
        if (TKFrameLink* top = TopLink(this);
            top && top->FrameList() && top->FrameList()->Contains(&frameEntry))
            top->FrameList()->Remove(&frameEntry, 1, 0);
        else
            frameEntry.MakeSelfLinked(this);
    }
    // The entries are detached, not deleted: the frames they stand for live on, and each entry
    // must not point into this dying list.
    while (!frames.Empty()) {
        TKListLink* l = frames.First();
        frames.Remove(l, 1, 0);
        l->MakeSelfLinked(l->object);
    }
}

// The focus moves on before the base class acts, while siblings are still reachable and this frame
// already counts as closing.
void TKcFrame::UndoableDelete()
{
    state |= kTKStateClosing;
    TKViewPassFocus(this);
    TKcSysWindow::UndoableDelete();
}

void* TKcFrame::CastTo(TKClassId id)
{
    // An MDI child gives null here, so TKFrameLinkOf can find only top-level frames by this id.
    // The casts matter because the result is a void pointer: each base must be chosen before its
    // type is lost.
    if (id == kTKcFrameId) return MdiChild() ? nullptr : static_cast<TKFrameLink*>(this);
    if (id == kTKTraitSizeState) return &sizeState;
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    return TKcSysWindow::CastTo(id);
}

// The frame answers first and its value only for what the frame doesn't know, so an interface of
// the frame hides the same one of the value.
void* TKcFrame::QueryIface(TKClassId id)
{
    if (void* own = CastTo(id)) return own;
    return value ? value->QueryIface(id) : nullptr;
}

void TKcFrame::Refresh()
{
    if (!MdiChild()) return TKcWindow::Refresh();
    if (!Visible() || !nativeWindow) return;
    // Activation goes through the MDI client, the native parent, so that it also deactivates the
    // previous child.
    if (HWND client = GetParent(nativeWindow)) SendMessageA(client, WM_MDIACTIVATE, WPARAM(nativeWindow), 0);
}

// Prefers the recorded focus child, then adopts a shown current child and records it, and last
// names the frame itself. As the answer is never null, TKFindFocusHolder stops at the nearest
// frame on its way up.
TKcWindow* TKcFrame::GetFocusDelegate()
{
    if (focusChild && focusChild != this) return focusChild;
    if (currentChild && !currentChild->Closing() && currentChild->Visible()) focusChild = currentChild;
    return focusChild ? focusChild : this;
}

uint32_t TKcFrame::SetFocusDelegate(TKcWindow* child)
{
    if (child) {
        // The outer holder is pointed at this frame first, and does the same in turn, so following
        // delegates from the top leads down to the child.
        if (TKcWindow* holder = parent ? TKFindFocusHolder(parent) : nullptr; holder && holder != this)
            holder->SetFocusDelegate(this);
    } else {
        // Without this, GetFocusDelegate would pick the current child up again and undo the
        // clearing.
        currentChild = nullptr;
    }
    bool had = focusChild != nullptr;
    focusChild = child;
    return had ? 1 : 0;
}

// Hiding saves activation and size state before the base class hides the window; showing lets the
// base class show it and then brings both back.
void TKcFrame::Show(uint32_t on)
{
    bool shown = on & 1;
    uint32_t remembered = 0;
    bool redraw = false;
    // Noted before anything changes, for the activation and the repaint further down.
    if (MdiChild() && shown) redraw = activation & (kTKFrameActivationPending | kTKFrameDeactivationPending);
    if (MdiChild() && !shown && (activation & kTKFrameActive)) {
        TKFrameDeactivatePart(this);
        // Remembered so the next showing activates the frame again.
        activation = (activation | kTKFrameActivationPending) & ~kTKFrameDeactivationPending;
    }
    if (MdiChild() && !shown) {
        // Restored before hiding, with the maximised state moved to the kept bits, so a hidden
        // child doesn't stay maximised in the client area.
        if (sizeState.IsMaximised()) {
            sizeState.Restore();
            kind = (kind | kTKFrameKeptMaximised) & ~kTKFrameKeptMinimised;
        }
        if (TKFrameLink* top = TopLink(this); top && top->ContentObject() == this)
            top->SetContentObject(nullptr);
    } else if (MdiChild()) {
        // Taken before the base class shows the window, which could alter kind on the way.
        remembered = kind & (kTKFrameKeptMaximised | kTKFrameKeptMinimised);
    }
    TKcSysWindow::Show(on);
    // Comes after the hiding, so the frame no longer counts as shown when a successor is sought.
    if (!shown) TKViewPassFocus(this);
    // The menu that lists the MDI children must follow the change.
    if (MdiChild() && nativeWindow)
        if (HWND client = GetParent(nativeWindow)) SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
    if (!shown) return;
    if (redraw && (activation & kTKFrameActivationPending)) {
        activation &= ~kTKFrameActivationPending;
        TKFrameActivatePart(this);
    } else if (redraw) {
        activation &= ~kTKFrameDeactivationPending;
        TKFrameDeactivatePart(this);
    }
    // Looks again in case showing the window left a kept state behind.
    if (!remembered) remembered = kind & (kTKFrameKeptMaximised | kTKFrameKeptMinimised);
    if (remembered & kTKFrameKeptMaximised) {
        // The wish is used up here. Maximise now finds the frame shown and acts natively instead
        // of recording the wish once more.
        kind &= ~kTKFrameKeptMaximised;
        sizeState.Maximise();
    } else if (remembered) {
        kind &= ~kTKFrameKeptMinimised;
        sizeState.Minimise();
    }
    // An ordinary showing needs no extra repaint; only a changed size or activation does.
    if (!remembered && !redraw) return;
    TKcWindow* active = TKFrameGetActiveChild(TKGetTopLevelWindow(this));
    if (active && active->nativeWindow) RedrawWindow(active->nativeWindow, nullptr, 0, kRedrawAll);
}

void TKcFrame::Move(int32_t px, int32_t py, uint32_t flags) { TKWindowMoveWithOwned(this, px, py, flags); }

uint32_t TKcFrame::OnActivate(TKEventRecord* e)
{
    // The active and inactive bits replace each other, so one of the two is set after the first
    // such event.
    activation = e->activate.active ? (activation | kTKFrameActive) & ~kTKFrameInactive
                                    : (activation | kTKFrameInactive) & ~kTKFrameActive;
    // Losing activation stops here: the current document stays until another frame becomes active
    // or this one is destroyed.
    if (!e->activate.active) return 0;
    if (TKWindowApp* app = TKGetWindowApp()) app->currentDocument = value;
    TKFrameLink* top = TopLink(this);
    if (MdiChild() && top) top->SetContentObject(this);
    // Moves the entry right behind the list's sentinel, so the list runs from the frame used last
    // to the one used longest ago. The entry must already be in that list to be moved.
    if (top && top->FrameList() && top->FrameList()->Contains(&frameEntry))
        top->FrameList()->MoveAfter(&frameEntry, &top->FrameList()->sentinel, 0);
    return 0;
}

uint32_t TKcFrame::OnFrameChange(TKEventRecord* e)
{
    uint16_t change = e->frame.change;
    // Keeps kind in step with the reported size. If several bits are set, restored goes before
    // maximised, and maximised before minimised.
    if (change & kTKChangeSized) {
        if (change & kTKChangeRestored)
            kind &= ~(kTKFrameIsMinimised | kTKFrameIsMaximised);
        else if (change & kTKChangeMaximised)
            kind = (kind | kTKFrameIsMaximised) & ~kTKFrameIsMinimised;
        else if (change & kTKChangeMinimised)
            kind = (kind | kTKFrameIsMinimised) & ~kTKFrameIsMaximised;
    }
    StackChildren();
    return 0;
}

uint32_t TKcFrame::OnFocus(TKEventRecord* e)
{
    // Hands the focus on to the delegate. A repeated focus on the frame itself names the frame as
    // the other window and is left out.
    if ((e->focus.code & 1) && e->focus.other != this) {
        TKcWindow* delegate = GetFocusDelegate();
        if (delegate && delegate != this) TKSetFocus(delegate, 0);
    }
    return 1;
}

uint32_t TKcFrame::RegisterWindowClass()
{
    // Each class is registered once, tracked by one bit per class number.
    if (TKRegisteredClasses() & (1u << classIndex)) return 0;
    WNDCLASSA wc{};
    wc.style = kClassStyle;
    // MDI children need their own default procedure, which works with the client on activation,
    // sizing and menus.
    wc.lpfnWndProc = MdiChild() ? DefMDIChildProcA : DefWindowProcA;
    wc.cbWndExtra = 8;
    wc.hInstance = GetModuleHandleA(nullptr);
    TKWindowApp* app = TKGetWindowApp();
    wc.hIcon = app ? app->icon : 0;
    // Windows takes a system colour as a brush in the form of its number plus one.
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = TKWindowClassName(classIndex);
    // A class that exists already can be used, so that error counts as success.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return kTKErrNotSupported;
    TKSetClassRegistered(classIndex, true);
    return 0;
}

uint32_t TKcFrame::CreateHandle()
{
    DWORD native = nativeStyle;
    // A frame whose record says minimised or maximised is created that way from the start.
    if (kind & kTKFrameIsMinimised) native |= WS_MINIMIZE;
    if (kind & kTKFrameIsMaximised) native |= WS_MAXIMIZE;
    if (MdiChild()) {
        // An MDI child is made by its client, on request by message; without a client there is
        // nothing to hold it and the creation fails.
        HWND client = TKFindMdiClient(parent);
        if (!client) return kTKErrNotSupported;
        MDICREATESTRUCTA create{
            TKWindowClassName(classIndex), title, GetModuleHandleA(nullptr), x, y, width, height, native, 0};
        nativeWindow = HWND(SendMessageA(client, WM_MDICREATE, 0, LPARAM(&create)));
    } else {
        nativeWindow = CreateWindowExA(0, TKWindowClassName(classIndex), title, native, x, y, width, height,
                                       0, 0, GetModuleHandleA(nullptr), nullptr);
    }
    return nativeWindow ? 0u : uint32_t(kTKErrNotSupported);
}

LRESULT TKcFrame::WindowProc(TKMessageRecord* r)
{
    // Updates the record before the base class handles the message, so code run from there sees
    // the new state. Other size codes leave it unchanged.
    if (r->message == WM_SIZE) {
        if (r->wParam == SIZE_RESTORED)
            kind &= ~(kTKFrameIsMinimised | kTKFrameIsMaximised);
        else if (r->wParam == SIZE_MINIMIZED)
            kind = (kind | kTKFrameIsMinimised) & ~kTKFrameIsMaximised;
        else if (r->wParam == SIZE_MAXIMIZED)
            kind = (kind | kTKFrameIsMaximised) & ~kTKFrameIsMinimised;
    }
    return TKcSysWindow::WindowProc(r);
}

TKViewState* TKcFrame::ViewState() { return TKFrameStateFor(this); }

bool TKcFrame::RunMenuKey(uint32_t code, uint32_t states)
{
    return TKMenuPartRunKey(&menuPart, code, states);
}
bool TKcFrame::RunMenuCommand(uint32_t id) { return TKMenuPartRunCommand(&menuPart, id); }

void TKcFrame::SetTitle(const char* text, uint16_t zone)
{
    char converted[kTitleBytes] = {};
    TKStrConvertForPlatform(converted, text ? text : "", sizeof converted);
    // The undo record has to be taken before the native text is replaced.
    if (zone == kTKUndoMode) TKWindowSaveTextUndo(this);
    if (nativeWindow) SetWindowTextA(nativeWindow, converted);
    // The menu of MDI children shows their titles, so it is rebuilt after a change.
    if (MdiChild() && nativeWindow)
        if (HWND client = GetParent(nativeWindow)) SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
}

// Searches the application's list in order; null when the frame has no state yet, or when there is
// no application or no frame.
TKcFrameState* TKFrameStateFor(TKcWindow* frame)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app || !frame) return nullptr;
    for (TKcFrameState* s : app->frameStates)
        if (s->frame == frame) return s;
    return nullptr;
}

// Does its work once; later calls return at the first line and ignore their arguments. A given
// native handle goes before the frame's own, and a null rect leaves the stored one as it is.
void TKStateRecInit(TKcFrameState* s, const int32_t* rect, HWND native)
{
    if (s->initialised) return;
    TKCaught caught = TKCatch([&] {
        s->native = native ? native : (s->frame ? s->frame->nativeWindow : 0);
        if (rect) std::copy(rect, rect + 4, s->rect);
        // Set last, so a failure before it leaves the record open for another try.
        s->initialised = true;
    });
    if (!caught) return;
    // Only running out of memory also marks the application for an update; each error is raised
    // again for the caller.
    if (caught.code == kTKErrOutOfMemory) TKAppMarkUpdate(0);
    TKThrow(caught.code);
}
