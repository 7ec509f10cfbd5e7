// The MDI application window: the MDI frame with its saved placement and its MDI client, the
// frame and client procedures, the view's window procedure, frame changes, system commands and
// the MDI menus.
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32shim.h"

namespace {

// Runs the MDI frame and its MDI client as a pair of native windows behind one view. CreateHandle
// makes the frame, puts MdiFrameProc on it, applies a saved placement, then makes the client and
// puts MdiClientProc in front of its own procedure; both procedures find the view through the
// frame's handle. Closing and the frame commands go to the view data, or to the view itself
// without one. Size changes pass through OnFrameChange, which fits the client into the room the
// bars leave. The destructor stores the placement and gives the client its procedure back.
constexpr DWORD kFrameStyle = 0x02CF0000;
constexpr DWORD kClientStyle = 0x52000001;  // WS_CHILD, WS_VISIBLE, WS_CLIPCHILDREN, MDIS_ALLCHILDSTYLES
constexpr int32_t kClientTop = 25;
// The system numbers the MDI children upwards from this id, so the frame's own command ids must
// stay below it.
constexpr UINT kFirstChildId = 0xFF00;

// Null for a handle that has no framework window or whose window is not an MDI application view;
// both procedures test for it.
TKcAppMDIView* ViewOf(HWND frame) { return dynamic_cast<TKcAppMDIView*>(TKWindowFromHandle(frame)); }

// DefFrameProcA needs the client's handle. CreateHandle installs this procedure before the client
// exists, so messages sent in between, such as those from SetWindowPlacement, take the plain
// default.
LRESULT MdiFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TKcAppMDIView* view = ViewOf(hwnd);
    if (!view || !view->client) return DefWindowProcA(hwnd, message, wParam, lParam);
    return DefFrameProcA(hwnd, view->client, message, wParam, lParam);
}

// The ranges are the non-client mouse, client mouse and keyboard messages. The mouse range ends at
// the middle button's double click (521), so the wheel message, 522, is not treated as input here.
bool ClientInput(UINT m)
{
    return m == WM_MOUSEACTIVATE || (m >= 160 && m <= 169) || (m >= 512 && m <= 521) ||
           (m >= 256 && m <= 262);
}

// Input is offered to TKMdiClientInput first; whatever it does not consume goes on to the client's
// previous procedure, which does the real MDI work.
LRESULT MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TKcAppMDIView* view = ViewOf(GetParent(hwnd));
    if (!view) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (ClientInput(message)) {
        TKMessageRecord record{hwnd, message, wParam, lParam};
        record.window = view;
        LRESULT answer = 0;
        bool consumed = false;
        // An exception must not leave a window procedure through the system's frames, so it ends
        // here. After a throw, consumed is still false and the message takes its normal way; an
        // abandon is dropped without a report.
        TKCaught caught = TKCatch([&] { consumed = TKMdiClientInput(view, &record, &answer); });
        if (caught && caught.code != kTKErrAbandon)
            TKReportError(caught.code, nullptr, nullptr, nullptr, 0, kTKReportReturn);
        if (consumed) return answer;
    }
    // clientProc is still null while CreateHandle swaps the procedures, and null again after the
    // destructor; the plain default covers both.
    return view->clientProc ? CallWindowProcA(view->clientProc, hwnd, message, wParam, lParam)
                            : DefWindowProcA(hwnd, message, wParam, lParam);
}

// A notice to the view's listeners with the modal nesting raised around it.
void PostRaised(TKcLinkIface* link, uint32_t notice)
{
    if (!link) return;
    TKModalCount(0);
    link->PostNotice(notice, 0);
    TKModalCount(1);
}

// The view data stands for the view when there is one, so commands reach the document rather than
// its window.
TKcObject* CommandObject(TKcAppView* view)
{
    return view->viewData ? static_cast<TKcObject*>(view->viewData) : view;
}

// A command of the view's object; the last word is the mode the frame commands take.
void Execute(TKcAppView* view, uint32_t command)
{
    TKExecuteCommand(CommandObject(view), nullptr, command, nullptr, 0, 0, 2);
}

}  // namespace

// Does nothing for a window that is not an MDI application view or has no client yet, so callers
// may pass any frame. The four words of space are the left, top, right and bottom margins: without
// a frame state, a client area of 800 by 600 gives a client at 0, 25 of 800 by 575.
void TKAppViewFitClient(TKcWindow* frame)
{
    auto* view = dynamic_cast<TKcAppMDIView*>(frame);
    if (!view || !view->client || !view->nativeWindow) return;
    RECT r{};
    GetClientRect(view->nativeWindow, &r);
    // A frame with bars gives its client what they leave; without, the band at the top stays.
    int32_t space[4] = {0, kClientTop, 0, 0};
    if (TKcFrameState* state = TKFrameStateOf(view)) TKStateBarsSpace(state, space);
    int32_t width = r.right - space[0] - space[2], height = r.bottom - space[1] - space[3];
    // In a very small frame the margins can exceed the area, for example 10 - 25 = -15; the size
    // is then held at 0.
    MoveWindow(view->client, space[0], space[1], width > 0 ? width : 0, height > 0 ? height : 0, TRUE);
}

// CreateContext is called here and not in the base constructor, because virtual calls during
// construction reach only the class being built: earlier, this class's CreateHandle would not be
// found. The state bits are set before it runs.
TKcAppMDIView::TKcAppMDIView(TKcViewData* data, const char* text, uint16_t mode)
    : TKcAppView(data, kTKClassAppMDIView, text, mode | kTKModeBase)
{
    classTag = "AMDI";
    state |= kTKStateOwnContext | kTKStateNativeDc;
    CreateContext();
    TKConstructed(this, mode);
}

// The placement is read while the native window still exists.
TKcAppMDIView::~TKcAppMDIView()
{
    state |= kTKStateClosing;
    TKcAppl* appl = TKGetApp();
    if (auto* prefs = appl ? static_cast<TKcPlacementPrefs*>(appl->QueryIface(kPREFcDeskPrefsId)) : nullptr) {
        // The words stay zero if there is no native window or its placement cannot be read. Their
        // order is fixed: normal rectangle, minimised position, maximised position.
        int32_t words[8] = {};
        WINDOWPLACEMENT p{};
        p.length = sizeof p;
        if (nativeWindow && GetWindowPlacement(nativeWindow, &p)) {
            const LONG all[8] = {p.rcNormalPosition.left,   p.rcNormalPosition.top, p.rcNormalPosition.right,
                                 p.rcNormalPosition.bottom, p.ptMinPosition.x,      p.ptMinPosition.y,
                                 p.ptMaxPosition.x,         p.ptMaxPosition.y};
            for (int i = 0; i < 8; ++i) words[i] = int32_t(all[i]);
        }
        TKPrefsRememberPlacement(prefs, TKWindowIsMaximized(&access), words);
    }
    // The client may already have been destroyed, hence the IsWindow test. If it is alive, its
    // later messages must no longer come to MdiClientProc, which depends on this view.
    if (client && clientProc && IsWindow(client))
        SetWindowLongA(client, GWL_WNDPROC, W32ProcToLong(clientProc));
    clientProc = nullptr;
}

void TKcAppMDIView::CreateContext()
{
    TKcAppView::CreateContext();
    if (nativeWindow) frameMenu = GetMenu(nativeWindow);
}

uint32_t TKcAppMDIView::RegisterWindowClass() { return TKcAppView::RegisterWindowClass(); }

// The window class must be registered first. Returns 0 on success; the steps depend on their
// order, as the client needs the frame as its parent and the client's procedure looks the view up
// through that parent.
uint32_t TKcAppMDIView::CreateHandle()
{
    TKWindowApp* app = TKGetWindowApp();
    DWORD native = kFrameStyle | (nativeStyle & WS_VISIBLE);
    if (app && (app->flags & kTKAppOpenMaximised)) native |= WS_MAXIMIZE;
    const TKSavedPlacement* saved = app ? &app->placement : nullptr;
    // A rectangle of four zeros means that nothing was saved. One nonzero edge is enough, so 0, 0,
    // 800, 600 counts as a placement.
    bool placed = saved && (saved->rect[0] || saved->rect[1] || saved->rect[2] || saved->rect[3]);
    INT px = CW_USEDEFAULT, py = CW_USEDEFAULT, pw = CW_USEDEFAULT, ph = CW_USEDEFAULT;
    if (placed) {
        px = saved->rect[0];
        py = saved->rect[1];
        // The saved rectangle holds edges, while CreateWindowExA takes a size: 100, 50, 900, 650
        // becomes 800 by 600 at 100, 50.
        pw = saved->rect[2] - saved->rect[0];
        ph = saved->rect[3] - saved->rect[1];
    }
    nativeWindow = CreateWindowExA(0, TKWindowClassName(classIndex), title, native, px, py, pw, ph, 0,
                                   menuPart.installed, GetModuleHandleA(nullptr), nullptr);
    if (!nativeWindow) return kTKErrNotSupported;
    // Messages sent during CreateWindowExA have already gone to the class's own procedure,
    // DefWindowProcA.
    SetWindowLongA(nativeWindow, GWL_WNDPROC, W32ProcToLong(MdiFrameProc));
    if (placed) {
        WINDOWPLACEMENT p{};
        p.length = sizeof p;
        // Shown as restored, a frame that opens maximised would lose its state.
        p.showCmd = !(native & WS_VISIBLE)   ? SW_HIDE
                    : (native & WS_MAXIMIZE) ? SW_MAXIMIZE
                                             : SW_SHOWNOACTIVATE;
        p.ptMinPosition = {saved->minimised[0], saved->minimised[1]};
        p.ptMaxPosition = {saved->maximised[0], saved->maximised[1]};
        p.rcNormalPosition = {saved->rect[0], saved->rect[1], saved->rect[2], saved->rect[3]};
        SetWindowPlacement(nativeWindow, &p);
    }
    RECT r{};
    GetClientRect(nativeWindow, &r);
    // No window menu is named here; SetMenuItem supplies it later with WM_MDISETMENU.
    CLIENTCREATESTRUCT create{0, kFirstChildId};
    // For a child window the menu argument carries the child's id. The client first fills the
    // frame below the top band; TKAppViewFitClient corrects this when there are bars.
    client = CreateWindowExA(0, "MDICLIENT", nullptr, kClientStyle, 0, kClientTop, r.right,
                             r.bottom > kClientTop ? r.bottom - kClientTop : 0, nativeWindow,
                             HMENU(uintptr_t(TKWindowNativeId(this))), GetModuleHandleA(nullptr), &create);
    if (!client) return kTKErrNotSupported;
    clientProc = W32ProcFromLong(SetWindowLongA(client, GWL_WNDPROC, W32ProcToLong(MdiClientProc)));
    if (!clientProc) return kTKErrNotSupported;
    return 0;
}

// Messages that are not answered here, and those that only trigger a notice, go on to the
// application view's handler.
LRESULT TKcAppMDIView::WindowProc(TKMessageRecord* r)
{
    TKWindowApp* app = TKGetWindowApp();
    switch (r->message) {
    case WM_SIZE:
        // These three kinds end here, since the client is laid out in OnFrameChange. The remaining
        // kinds tell of another window being maximised or restored, and pass on.
        if (r->wParam == SIZE_RESTORED || r->wParam == SIZE_MINIMIZED || r->wParam == SIZE_MAXIMIZED)
            return 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The notice goes to the current document's listeners, not the view's; without a document,
        // or without a link interface on it, PostRaised does nothing.
        TKcObject* active = app ? app->currentDocument : nullptr;
        PostRaised(active ? static_cast<TKcLinkIface*>(active->CastTo(kTKTraitLinkIface)) : nullptr,
                   r->message == WM_SETFOCUS ? kTKNoticeFrameFocusGained : kTKNoticeFrameFocusLost);
        break;
    }
    case WM_QUERYENDSESSION:
        // While a command runs the session may not end: the refusal is reported and answered,
        // not passed on to a default that would let the session end.
        if (app && (app->flags & kTKAppSessionEndRefused)) {
            TKReportError(kTKErrSessionEndRefused, nullptr, nullptr, nullptr, 0, kTKReportReturn);
            return 0;
        }
        break;
    // Closing only runs the quit command. Answering 0 keeps the default from destroying the
    // window, so a quit that is refused leaves the frame standing.
    case WM_CLOSE: {
        TKValue arg;
        TKValueInitRecord(&arg);
        TKCaught caught =
            TKCatch([&] { TKExecuteCommand(CommandObject(this), nullptr, kVRDCmdQuit, &arg, 1, 0, 0); });
        // The argument is cleared on both paths before a caught error is thrown on to the caller.
        TKValueClear(&arg);
        if (caught) TKThrow(caught.code);
        return 0;
    }
    default:
        break;
    }
    return TKcAppView::WindowProc(r);
}

uint32_t TKcAppMDIView::PreTranslateKey(TKMessageRecord* r, TKMessageRecord*)
{
    // The document windows' system-menu keys: Ctrl+F4 closes the one in front, Ctrl+F6 and
    // Ctrl+Shift+F6 bring the next and the one before forward.
    MSG m{r->hwnd, r->message, r->wParam, r->lParam, 0, {}};
    return client && TranslateMDISysAccel(client, &m) ? 1 : 0;
}

// The change is compared as a whole value, not bit by bit, so any other combination does nothing.
// A minimised frame posts the notice but skips the layout.
uint32_t TKcAppMDIView::OnFrameChange(TKEventRecord* e)
{
    uint16_t change = e->frame.change;
    if (change == kTKChangeMoved) {
        PostRaised(this, kTKNoticeFrameMoved);
    } else if (change == (kTKChangeSized | kTKChangeMinimised)) {
        PostRaised(this, kTKNoticeFrameSized);
    } else if (change == (kTKChangeSized | kTKChangeMaximised) ||
               change == (kTKChangeSized | kTKChangeRestored)) {
        // The bars must take their new size first, because the client is fitted to the space they
        // leave. The notice comes last, when the layout is finished.
        if (TKcFrameState* state = TKFrameStateOf(this)) TKStateBarsFrameSized(state);
        TKAppViewFitClient(this);
        if (client) ::InvalidateRect(client, nullptr, TRUE);
        PostRaised(this, kTKNoticeFrameSized);
    }
    return 0;
}

// Only notices with this value that carry this view as their data are handled. The command runs
// before its notice, so listeners hear of a change already carried out.
uint32_t TKcAppMDIView::OnNotice(TKEventRecord* e)
{
    if (e->notice.value != 128 || e->notice.data != reinterpret_cast<uintptr_t>(this)) return 0;
    switch (e->notice.classBit) {
    case 0x400:
        Execute(this, kTKCmdFrameMinimise);
        PostRaised(this, kTKNoticeFrameMinimised);
        return 0;
    case 0x800:
        Execute(this, kTKCmdFrameMaximise);
        PostRaised(this, kTKNoticeFrameMaximised);
        return 0;
    case 0x2000:
        Execute(this, kTKCmdFrameRestore);
        PostRaised(this, kTKNoticeFrameRestored);
        return 0;
    case 0x1000:
        // The close item runs only if the bar has one, but the notice is answered with 1 either
        // way.
        if (menuPart.bar && TKMenuGetItem(menuPart.bar, kTKMenuCloseItem))
            TKMenuPartRunCommand(&menuPart, kTKMenuCloseItem);
        return 1;
    default:
        return 0;
    }
}

// With a client, the menus go through the client, which also keeps the window list. A null handle
// in WM_MDISETMENU leaves that menu as it is, whereas SetMenu with 0 takes the menu off the frame.
void TKcAppMDIView::SetMenuItem(TKcItem* item, TKcItem* second)
{
    HMENU frame = item && item->entries ? item->entries->native : 0;
    HMENU window = second && second->entries ? second->entries->native : 0;
    if (client) {
        SendMessageA(client, WM_MDISETMENU, WPARAM(frame), LPARAM(window));
        SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
    } else if (nativeWindow) {
        SetMenu(nativeWindow, frame);
    }
    if (nativeWindow) DrawMenuBar(nativeWindow);
}

// Never answers null: the current child wins, then a child that can take the focus, then the view.
// The child itself is returned, not the delegate it named.
TKcWindow* TKcAppMDIView::GetFocusDelegate()
{
    if (currentChild && currentChild != this) return currentChild;
    for (TKcWindow* c = firstChild; c; c = c->nextSibling)
        if (c->GetFocusDelegate()) return c;
    for (TKcWindow* c = TKWindowLastChild(this); c; c = c->prevSibling)
        if (c->GetFocusDelegate()) return c;
    return this;
}

// False leaves answer untouched, so the caller may read it only after true. A click on a blocked
// client beeps and is eaten, so that no button message follows and nothing is activated; other
// input is dropped silently.
bool TKMdiClientInput(TKcAppMDIView* view, TKMessageRecord* r, LRESULT* answer)
{
    if (!TKTopLevelBlocked(view)) return false;
    if (r->message == WM_MOUSEACTIVATE) {
        TKBeep();
        *answer = MA_NOACTIVATEANDEAT;
    } else {
        *answer = 0;
    }
    return true;
}
