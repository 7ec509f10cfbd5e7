// The application view's handling of system messages: enabling, colours and international
// settings, activation, the cursor, help, context menus, menu initialisation, the clipboard
// chain and the registered messages of the object dialogs; and the keyboard hook that turns F1
// in a menu into a help request.
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwmenuinput.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32shim.h"

#include <cstring>

namespace {

// The record WM_HELP points to.
struct HelpInfo {
    UINT size;
    INT contextType;  // 2: a menu item
    INT controlId;
    HANDLE item;
    uintptr_t contextId;
    POINT at;
};
constexpr INT kHelpMenuItem = 2;
// The mask covers bits 28 to 31 and bit 25. One of them set among the active states is enough for
// WM_CONTEXTMENU to beep and show nothing.
constexpr UINT kStatesForbiddingMenus = 0xF2000000;

// One hook for the thread, shared by the callers that install it. gHookUses counts them, and the
// handle is meaningful only while the count is above zero.
HHOOK gHook = 0;
uint32_t gHookUses = 0;

void ShowHelp(uint32_t context, HWND window)
{
    TKWindowApp* app = TKGetWindowApp();
    if (app && app->showHelp && context) app->showHelp(context, window);
}

// The cell caches the message number. Zero means not registered yet, so a registration that failed
// is tried again on the next call.
UINT Registered(UINT* cell, const char* name)
{
    if (!*cell) *cell = RegisterWindowMessageA(name);
    return *cell;
}

// F1 in an open menu asks the application window for the menu's help on its release.
LRESULT KeyboardHook(INT code, WPARAM key, LPARAM data)
{
    TKcWindow* view = TKGetActiveFrame();
    if (!view) return 0;
    if (code == HC_ACTION && key == VK_F1 && TKMenuHasInput()) {
        // Bit 31 of the hook's data is set on release. Press and release are both swallowed by the
        // return of 1, but only the release posts, so holding F1 down with its repeats gives one
        // help request. Posting lets the hook return before help starts.
        if ((uint32_t(data) & 0x80000000u) && view->nativeWindow)
            PostMessageA(view->nativeWindow, kTKMsgMenuHelp, 0, 0);
        return 1;
    }
    return CallNextHookEx(gHook, code, key, data);
}

// The frame popup whose native menu the handle is, brought up to date.
bool SyncPopup(TKcMenuPart* part, HMENU native)
{
    // Looks one level down: the handle must belong to the entries of an item in one of the bar's
    // popups. The first match is rebuilt and ends the search; a part without a bar gives false.
    TKcMenuBar* bar = part ? part->bar : nullptr;
    if (!bar) return false;
    for (uint32_t index = 0; index < bar->popups.size(); ++index) {
        TKcMenuPopup* popup = bar->popups[index];
        for (uint32_t position = 0; position < popup->Positions(); ++position) {
            TKcItem* item = popup->At(position);
            // The position limit holds for popups after the first: an item at position 16 can
            // match in popup 0 but is passed over in popup 1.
            if (!item || !item->entries || item->entries->native != native || (index && position > 15))
                continue;
            TKMenuBuildPopup(part, TKMenuComposeId(bar, index, position), false);
            return true;
        }
    }
    return false;
}

}  // namespace

// A case that breaks goes on to the base class procedure, whose result becomes the answer. A case
// that returns, or clears passOn, keeps the message from the base class.
LRESULT TKcAppView::WindowProc(TKMessageRecord* r)
{
    TKWindowApp* app = TKGetWindowApp();
    LRESULT answer = 0;
    bool passOn = true;
    switch (r->message) {
    case WM_ENABLE:
        TKNoticeHub()->PostNotice(r->wParam ? kTKNoticeAppEnabled : kTKNoticeAppDisabled, uintptr_t(this));
        break;
    case WM_SYSCOLORCHANGE:
        TKNoticeHub()->PostNotice(kTKNoticeAppColours, uintptr_t(this));
        TKAppViewReadMetrics(this);
        break;
    case WM_WININICHANGE:
        // lParam names the changed section and may be null. The old country is the default of the
        // read, so a missing entry keeps it. The metrics are read again whatever section changed.
        if (r->lParam && std::strcmp(reinterpret_cast<const char*>(r->lParam), "intl") == 0 && app)
            app->country = GetProfileIntA("intl", "iCountry", int32_t(app->country));
        TKAppViewReadMetrics(this);
        break;
    case WM_ACTIVATEAPP:
        PostNotice(kTKNoticeAppActivated, uintptr_t(r->wParam));
        break;
    case WM_SETCURSOR:
        if ((layoutFlags & kTKViewCursor) && app) SetCursor(app->defaultCursor);
        break;
    case WM_HELP: {
        auto* info = reinterpret_cast<const HelpInfo*>(r->lParam);
        if (info && info->contextType == kHelpMenuItem) {
            // Help on a menu item is answered by the same case as F1 in a menu. The initialiser
            // fills only the first four members, so the window is copied separately.
            TKMessageRecord asMenu{r->hwnd, kTKMsgMenuHelp, 0, 0};
            asMenu.window = r->window;
            return WindowProc(&asMenu);
        }
        if (helpContext) {
            ShowHelp(helpContext, nativeWindow);
            return 1;
        }
        break;
    }
    case kTKMsgMenuHelp: {
        // The active child's menu is asked first; the frame's own menu serves when there is no
        // child or it has no menu. A context of 0 means none, and the message goes to the base
        // class.
        TKcWindow* child = TKGetActiveChild();
        HMENU menu = child && child->nativeWindow ? GetMenu(child->nativeWindow) : 0;
        if (!menu) menu = nativeWindow ? GetMenu(nativeWindow) : 0;
        if (DWORD context = menu ? GetMenuContextHelpId(menu) : 0) {
            ShowHelp(context, nativeWindow);
            return 1;
        }
        break;
    }
    case WM_CONTEXTMENU:
        if (TKAppActiveStates() & kStatesForbiddingMenus) {
            TKBeep();
            return 0;
        }
        // A release of the right button on the frame's own area (its client between the
        // document windows): the popup of the window arrangement. Requests that come up from a
        // document window are not the frame's.
        if (r->lParam != -1 &&
            (HWND(r->wParam) == nativeWindow || (MdiClient() && HWND(r->wParam) == MdiClient()))) {
            TKShowPopupMenu(0, kTKMenuFramePopup, 0);
            return 0;
        }
        // Keyboard requests, whose lParam is -1, and those from document windows end here and go
        // to the base class.
        break;
    case WM_INITMENU:
        // Item states are updated before the bar is refreshed from them. Another menu than the
        // installed one skips both, yet still sets the open bit and sends the notice.
        if (!r->wParam || HMENU(r->wParam) == menuPart.installed) {
            TKUpdateMenuStates();
            TKMenuBarRefresh(&menuPart, false, true);
        }
        menuState |= 1;
        PostNotice(kTKNoticeMenuOpened, 0);
        break;
    case WM_INITMENUPOPUP:
        // A nonzero high word marks the window menu, which is not built from the bar.
        if (!HIWORD(uint32_t(r->lParam))) SyncPopup(&menuPart, HMENU(r->wParam));
        break;
    case WM_EXITMENULOOP:
        menuState &= ~1u;
        break;
    case WM_DRAWCLIPBOARD:
        // Each viewer in the chain has to hand the message on, or the viewers behind it miss the
        // change.
        if (nextViewer) SendMessageA(nextViewer, WM_DRAWCLIPBOARD, r->wParam, r->lParam);
        break;
    case WM_CHANGECBCHAIN:
        // wParam is the viewer that leaves and lParam its successor. With the chain view, B, C,
        // the removal of B arrives as (B, C) and nextViewer becomes C; the removal of C is passed
        // to B.
        if (HWND(r->wParam) == nextViewer)
            nextViewer = HWND(r->lParam);
        else if (nextViewer)
            SendMessageA(nextViewer, WM_CHANGECBCHAIN, r->wParam, r->lParam);
        break;
    default:
        // Registered numbers are known only at run time, so they cannot be case labels and are
        // compared here.
        if (r->message == Registered(&dialogEntryMessage, "OLEUI_MSG_DIALOGENTRY")) {
            TKAppViewSetStatusText(this, uint32_t(r->wParam), reinterpret_cast<const char*>(r->lParam));
        } else if (r->message == Registered(&dialogExitMessage, "OLEUI_MSG_DIALOGEXIT")) {
            TKAppViewClearStatusText(this);
        } else if (r->message == Registered(&helpMessage, "OLEUI_MSG_HELP")) {
            ShowHelp(uint32_t(r->wParam), nativeWindow);
            answer = 1;
            passOn = false;
        }
        break;
    }
    if (passOn) answer = TKcSysWindow::WindowProc(r);
    return answer;
}

void TKInstallKeyboardHook()
{
    // Calls must pair with TKRemoveKeyboardHook: after two installs and one removal the count is 1
    // and the hook stays. Only the calling thread's keys are hooked.
    if (gHookUses++ == 0) gHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHook, 0, GetCurrentThreadId());
}

void TKRemoveKeyboardHook()
{
    if (gHookUses == 0 || --gHookUses) return;
    UnhookWindowsHookEx(gHook);
    gHook = 0;
}
