// The application view: its parts and cast, its window class and native window, the slots
// that every application view shares (show, nested enable, activation, focus delegation) and
// the frame link through which its frames, menus and view-state record are found.
#include "framework/windows/tkwappview.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwstatusbar.h"
#include "platform/win32/w32shim.h"

#include <cstring>

namespace {

// Gives each application view its native window and the behaviour that views share.
// RegisterWindowClass must run before CreateHandle, which uses the class name of the same index.
// The view and its access part share one native window, and the access functions change its state
// first and post a notice afterwards. OnActivate records the view in the application, and the
// destructor takes that record back along with the menu, the hook use and the frame links. Menu,
// status text and focus requests all work on state kept in the view.
constexpr UINT kClassStyle = 0x5008;
constexpr DWORD kWindowStyle = 0x02CF0000;

}  // namespace

// Only the pointer to the title is kept, so the text must live at least until CreateHandle has
// used it. The base gets kTKModeBase added to the mode, while TKConstructed gets the mode as it
// was passed in.
TKcAppView::TKcAppView(TKcViewData* data, uint16_t index, const char* text, uint16_t mode)
    : TKcSysWindow(kTKStyleVisible, nullptr, nullptr, nullptr, 0, int32_t(CW_USEDEFAULT),
                   int32_t(CW_USEDEFAULT), int32_t(CW_USEDEFAULT), int32_t(CW_USEDEFAULT),
                   mode | kTKModeBase),
      viewData(data),
      title(text ? text : "")
{
    classTag = "AppV";
    classIndex = index;
    viewPart = new (kTKAllocUnmanaged, kTKGeneralPool) TKcWindowViewPart(data, this, kTKAllocUnmanaged);
    TKAppViewReadMetrics(this);
    TKConstructed(this, mode);
}

// The native window may be gone already, so the menu is detached only from a living one.
TKcAppView::~TKcAppView()
{
    // The menu is the frame's menu part's, not the native window's to destroy.
    if (nativeWindow && IsWindow(nativeWindow)) SetMenu(nativeWindow, 0);
    if (nextViewer && nativeWindow) ChangeClipboardChain(nativeWindow, nextViewer);
    TKRemoveKeyboardHook();  // the use that the view's maker took for it
    // Only a font the view owns is deleted; the stock font belongs to the system.
    if ((layoutFlags & kTKViewOwnFont) && font) DeleteObject(font);
    font = 0;
    // This is the same choice of object as in OnActivate; the two must agree, or the application
    // would keep a pointer to a destroyed view.
    if (TKWindowApp* app = TKGetWindowApp();
        app && app->activeView == (viewData ? static_cast<TKcObject*>(viewData) : this))
        app->activeView = nullptr;
    while (!frames.Empty()) {
        TKListLink* l = frames.First();
        frames.Remove(l, 1, 0);
        // The list's sentinel goes with the view, so each link is made to point to itself instead
        // of into freed memory.
        l->MakeSelfLinked(l->object);
    }
    TKMemFree(statusText);
    TKMemFree(helpFile);
    delete viewPart;
}

// The answer is an untyped pointer and the view has several bases at different addresses, so each
// case converts to one exact type and the receiver must cast back to that type: kTKcAppViewId
// yields a TKAppViewLink, not a TKcAppView. The base class is asked next and the access part last.
void* TKcAppView::CastTo(TKClassId id)
{
    if (id == kTKcAppViewId) return static_cast<TKAppViewLink*>(this);
    if (id == kTKcFrameId) return static_cast<TKFrameLink*>(this);
    if (id == kTKTraitViewPart) return viewPart;
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (void* answer = TKcSysWindow::CastTo(id)) return answer;
    return access.CastTo(id);
}

void* TKcWindowAccessPart::CastTo(TKClassId id) { return id == kTKTraitSizeState ? this : nullptr; }
TKcObject* TKcWindowAccessPart::GetNamedObject() { return window; }

// A view without a native window counts as neither minimised nor maximised.
bool TKWindowIsMinimized(TKcWindowAccessPart* part)
{
    return part->window->nativeWindow && IsIconic(part->window->nativeWindow);
}

bool TKWindowIsMaximized(TKcWindowAccessPart* part)
{
    return part->window->nativeWindow && IsZoomed(part->window->nativeWindow);
}

// The notice is posted even if there is no native window to change; minimising and restoring do
// the same.
void TKWindowMaximize(TKcWindowAccessPart* part)
{
    if (part->window->nativeWindow) ShowWindow(part->window->nativeWindow, SW_MAXIMIZE);
    part->window->PostNotice(kTKNoticeFrameMaximised, 0);
}

void TKWindowMinimize(TKcWindowAccessPart* part)
{
    if (part->window->nativeWindow) ShowWindow(part->window->nativeWindow, SW_MINIMIZE);
    part->window->PostNotice(kTKNoticeFrameMinimised, 0);
}

void TKWindowRestore(TKcWindowAccessPart* part)
{
    if (HWND h = part->window->nativeWindow) {
        // The first call makes a hidden window visible in its present state without activating it;
        // the second then undoes minimising or maximising.
        ShowWindow(h, SW_SHOWNA);
        ShowWindow(h, SW_RESTORE);
    }
    part->window->PostNotice(kTKNoticeFrameRestored, 0);
}

// The normal rectangle does not depend on the present state, so a maximised window still gives the
// size it would return to. Edges of 100, 50, 900, 650 give 100, 50, 800, 600. The failure value
// equals CW_USEDEFAULT.
void TKWindowGetPlacement(TKcWindowAccessPart* part, int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    if (!part->window->nativeWindow || !GetWindowPlacement(part->window->nativeWindow, &p)) {
        *x = *y = *width = *height = int32_t(0x80000000);
        return;
    }
    *x = p.rcNormalPosition.left;
    *y = p.rcNormalPosition.top;
    *width = p.rcNormalPosition.right - p.rcNormalPosition.left;
    *height = p.rcNormalPosition.bottom - p.rcNormalPosition.top;
}

void TKPrefsRememberPlacement(TKcPlacementPrefs* prefs, bool maximised, const int32_t words[8])
{
    if (prefs) prefs->RememberPlacement(maximised, words);
}

// Falls back to the view itself, so the answer is never null; OnFocus compares it with the view
// for that reason.
TKcWindow* TKcAppView::GetFocusDelegate()
{
    if (currentChild && currentChild != this) return currentChild;
    for (TKcWindow* c = firstChild; c; c = c->nextSibling)
        if (c->GetFocusDelegate()) return c;
    return this;
}

// The view itself is stored as null, which keeps it from being its own child. The result tells
// whether a child was set before, not whether the new one was accepted.
uint32_t TKcAppView::SetFocusDelegate(TKcWindow* child)
{
    bool had = currentChild != nullptr;
    currentChild = child == this ? nullptr : child;
    return had ? 1 : 0;
}

void TKcAppView::Show(uint32_t on) { TKcSysWindow::Show(on); }

// Calls must come in pairs. Two disables raise the count to 2 but disable the window once; the
// first enable lowers it to 1 and changes nothing, the second reaches 0 and enables the window. An
// enable at count 0 is ignored, so the count never goes negative.
void TKcAppView::Enable(uint32_t on)
{
    if (on) {
        if (enableNesting > 0 && --enableNesting == 0) TKcSysWindow::Enable(1);
    } else if (enableNesting++ == 0) {
        TKcSysWindow::Enable(0);
    }
}

uint32_t TKcAppView::OnActivate(TKEventRecord* e)
{
    TKWindowApp* app = TKGetWindowApp();
    TKcObject* answer = viewData ? static_cast<TKcObject*>(viewData) : this;
    if (e->activate.active) {
        if (app) {
            app->activeView = answer;
            app->activeFrame = this;
        }
        if (nativeWindow) BringWindowToTop(nativeWindow);
    } else if (app && app->activeView == answer) {
        app->activeView = nullptr;
    }
    if (viewData && viewData->viewLink.Linked())
        if (TKcList* list = TKViewListOf(viewData->owner); list && list->Contains(&viewData->viewLink))
            list->MoveAfter(&viewData->viewLink, &list->sentinel, 0);
    return 1;
}

// Acts only when bit 0 of the code is set. If the view is its own delegate, the focus stays where
// it is.
uint32_t TKcAppView::OnFocus(TKEventRecord* e)
{
    if (!(e->focus.code & 1)) return 1;
    TKcWindow* delegate = GetFocusDelegate();
    if (delegate && delegate != this) TKFocusWindow(delegate);
    return 1;
}

uint32_t TKcAppView::RegisterWindowClass()
{
    // One bit per class index marks a registered class: index 19 is bit 0x80000. The limit keeps
    // the shift within 32 bits; a higher index calls RegisterClassA each time and relies on the
    // already-exists case below.
    if (classIndex < 32 && (TKRegisteredClasses() & (1u << classIndex))) return 0;
    WNDCLASSA wc{};
    wc.style = kClassStyle;
    // The class has no handling of its own; CreateHandle of the MDI view replaces the procedure
    // window by window.
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 8;
    wc.hInstance = GetModuleHandleA(nullptr);
    TKWindowApp* app = TKGetWindowApp();
    wc.hIcon = app ? app->icon : 0;
    // A system colour is passed as its index plus one, so that it cannot be taken for a null
    // brush.
    wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = TKWindowClassName(classIndex);
    if (!wc.lpszClassName) return kTKErrNotSupported;
    // A class that is already there counts as success, and its bit is then set.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return kTKErrNotSupported;
    TKSetClassRegistered(classIndex, true);
    return 0;
}

uint32_t TKcAppView::CreateHandle()
{
    nativeWindow =
        CreateWindowExA(0, TKWindowClassName(classIndex), title, kWindowStyle | (nativeStyle & WS_VISIBLE),
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, menuPart.installed,
                        GetModuleHandleA(nullptr), nullptr);
    if (!nativeWindow) return kTKErrNotSupported;
    return 0;
}

HWND TKcAppView::MdiClient() { return 0; }

// An item without entries, or none, removes the menu. Before the native window exists the call is
// dropped; CreateHandle passes the installed menu itself.
void TKcAppView::SetMenuItem(TKcItem* item, TKcItem*)
{
    if (!nativeWindow) return;
    SetMenu(nativeWindow, item && item->entries ? item->entries->native : 0);
    DrawMenuBar(nativeWindow);
}

uint32_t TKcAppView::PreTranslateKey(TKMessageRecord*, TKMessageRecord*) { return 0; }

TKViewState* TKcAppView::ViewState() { return TKFrameStateFor(this); }

bool TKcAppView::RunMenuKey(uint32_t code, uint32_t states)
{
    // The states must be current before the key is looked up, or a shortcut could act on an item's
    // old state. RunMenuCommand does not refresh them.
    TKUpdateMenuStates();
    return TKMenuPartRunKey(&menuPart, code, states);
}
bool TKcAppView::RunMenuCommand(uint32_t id) { return TKMenuPartRunCommand(&menuPart, id); }

void TKUpdateMenuStates()
{
    if (TKcAppl* app = TKGetApp()) app->UpdateMenuStates();
}

// A repeat call reads the metrics again and replaces a font the view owns with the stock font; a
// font it does not own is kept.
void TKAppViewReadMetrics(TKcAppView* v)
{
    v->metrics[0] = GetSystemMetrics(32);
    v->metrics[1] = GetSystemMetrics(33);
    v->metrics[2] = GetSystemMetrics(5);
    v->metrics[3] = GetSystemMetrics(6);
    v->metrics[4] = GetSystemMetrics(30);
    v->captionHeight = GetSystemMetrics(4);
    if ((v->layoutFlags & kTKViewOwnFont) && v->font) {
        DeleteObject(v->font);
        v->font = 0;
    }
    if (!v->font) v->font = GetStockObject(SYSTEM_FONT);
}

uint32_t TKAppViewMdiMaximized(TKcAppView* v)
{
    HWND client = v->MdiClient();
    BOOL maximised = FALSE;
    // The message answers the active child and writes its maximised flag through the pointer;
    // without a client or an active child the result is 0.
    if (!client || !SendMessageA(client, WM_MDIGETACTIVE, 0, LPARAM(&maximised))) return 0;
    return maximised ? 1 : 0;
}

// The limits themselves fail: in an area of 800 by 600, x stands from 21 to 779 and y from 31 to
// 569. Width and height are not tested, only replaced. With no window the area is empty, so every
// position becomes the default.
void TKAppViewCheckPosition(TKcAppView* v, int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    RECT client{};
    HWND area = v->MdiClient() ? v->MdiClient() : v->nativeWindow;
    if (area) GetClientRect(area, &client);
    if (*x > client.left + 20 && *x < client.right - 20 && *y > client.top + 30 && *y < client.bottom - 30)
        return;
    *x = *y = *width = *height = int32_t(0x80000000);
}

// The old text is freed before the new one is copied, so text must not point into statusText. A
// null text still marks the status as set and stores the id.
void TKAppViewSetStatusText(TKcAppView* v, uint32_t id, const char* text)
{
    TKMemFree(v->statusText);
    v->statusText = text ? TKStrDupIn(kTKGeneralPool, 0, 0, text) : nullptr;
    v->statusId = id;
    v->statusSet = true;
    TKStatusBarSay(v, v->statusText);
}

void TKAppViewClearStatusText(TKcAppView* v)
{
    TKMemFree(v->statusText);
    // Nulled after freeing, since the destructor frees this pointer again.
    v->statusText = nullptr;
    v->statusId = 0;
    v->statusSet = false;
    TKStatusBarSay(v, nullptr);
}

// Answers TRUE in every case, so the enumeration goes on past children of other classes. The
// caller owns the region, which collects rectangles in screen coordinates; the temporary one can
// be deleted because CombineRgn copies its shape.
BOOL TKAddIconBarRegion(HWND child, LPARAM region)
{
    char name[33] = {};
    if (!GetClassNameA(child, name, sizeof name) || std::strcmp(name, "ZintIconBar") != 0) return TRUE;
    RECT r{};
    GetWindowRect(child, &r);
    HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    CombineRgn(HRGN(region), HRGN(region), part, RGN_OR);
    DeleteObject(part);
    return TRUE;
}
