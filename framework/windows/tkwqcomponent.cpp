// The dialog component's entry (ordinal 50 of "VEDNAB8.DLL"): the requests of the framework's
// hosts (register, show, close, information, item refresh) and the host window's commands.
#include "framework/windows/tkwqcomponent_internal.h"

#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwqlist.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <iterator>

namespace {

std::vector<TKDlgClient*> gClients;
inline constexpr uint32_t kPopupHost = 2;
// A class background up to this system colour + 1 names the colour, not a brush.
inline constexpr DWORD kLastSystemColour = 30;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TKDlgClient* client = TKQClientOfWindow(hwnd);
    if (!client) return DefWindowProcA(hwnd, message, wParam, lParam);
    WNDPROC previous = client->hostPrevious;
    if (message == WM_COMMAND && lParam && HIWORD(wParam) == LBN_SELCHANGE &&
        GetParent(HWND(lParam)) == hwnd) {
        TKQListChanged(client, HWND(lParam));
        return 0;
    }
    if (message == WM_COMMAND && lParam && HIWORD(wParam) == BN_CLICKED) {
        for (const TKQControl& c : client->controls) {
            if (c.window == HWND(lParam) && c.pushButton) {
                TKQPress(client, c.id);
                return 0;
            }
            if (c.window == HWND(lParam) && c.kind == kTKCtlNumber && client->storesAtOnce) {
                const TKQControl clicked = c;
                TKQStoreControl(client, clicked);
                return 0;
            }
        }
    }
    // Labels stand on the host's own background, not on the button face.
    if (message == WM_CTLCOLORSTATIC) {
        const DWORD background = GetClassLongA(hwnd, GCL_HBRBACKGROUND);
        if (background > 0 && background <= kLastSystemColour + 1) {
            const INT colour = INT(background) - 1;
            SetBkColor(HDC(wParam), GetSysColor(colour));
            SetTextColor(HDC(wParam), GetSysColor(COLOR_WINDOWTEXT));
            return LRESULT(GetSysColorBrush(colour));
        }
    }
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

}  // namespace

void TKQCloseClient(TKDlgClient* client)
{
    TKQPanelClientGone(client);
    gClients.erase(std::remove(gClients.begin(), gClients.end(), client), gClients.end());
    for (TKQControl& c : client->controls) {
        if (c.range) {
            TKDlgReleaseRecord released{0, c.range};
            TKDlgReleaseControl(client->part, &released);
            c.range = nullptr;
        }
        if (IsWindow(c.window)) DestroyWindow(c.window);
    }
    if (IsWindow(client->host) && client->hostPrevious)
        SetWindowLongA(client->host, GWL_WNDPROC, W32ProcToLong(client->hostPrevious));
    if (client->ownsHost && IsWindow(client->host)) DestroyWindow(client->host);
    client->part->client = nullptr;
    delete client;
}

bool TKQOpenClient(TKDlgClient* client, bool required)
{
    gClients.push_back(client);
    client->part->client = client;
    if (!TKQMakeControls(client) && required) {
        TKQCloseClient(client);
        return false;
    }
    client->hostPrevious =
        W32ProcFromLong(SetWindowLongA(client->host, GWL_WNDPROC, W32ProcToLong(HostProc)));
    return true;
}

namespace {

uintptr_t Register(const TKQRegisterRecord* r)
{
    if (!r->part || !r->window || TKQClientOfPart(r->part)) return 0;
    auto* client = new TKDlgClient{r->part, r->window, r->dialogId, nullptr, {}, false, false, r->module};
    if (r->flags & kPopupHost) {
        // A popup gets a window of its own, owned by the anchor's.
        static const ATOM popupClass = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "TKQPopupHost";
            wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
            return RegisterClassA(&wc);
        }();
        (void)popupClass;
        client->host =
            CreateWindowExA(0, "TKQPopupHost", "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, r->window, 0, 0, 0);
        client->ownsHost = true;
        if (!client->host) {
            delete client;
            return 0;
        }
    }
    return TKQOpenClient(client, true) ? 1 : 0;
}

uintptr_t Show(const TKQShowRecord* r)
{
    TKDlgClient* client = TKQClientOfPart(r->part);
    if (!client) return 0;
    if (r->mode == 2) SetWindowPos(client->host, 0, r->x, r->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (client->ownsHost) ShowWindow(client->host, r->show ? SW_SHOWNA : SW_HIDE);
    if (r->show && !client->filled) TKQFillControls(client);
    if (r->show) TKQFocusFirst(client);
    return 1;
}

uintptr_t Info(TKQInfoRecord* r)
{
    TKDlgClient* client = TKQClientOfPart(r->part);
    if (!client) return 0;
    RECT rect{};
    GetWindowRect(client->host, &rect);
    switch (r->kind) {
    case kTKQInfoWidth:
        r->answer = rect.right - rect.left;
        break;
    case kTKQInfoHeight:
        r->answer = rect.bottom - rect.top;
        break;
    case kTKQInfoWord:  // the control that takes the focus
        r->answer = 0;
        for (const TKQControl& c : client->controls)
            if (c.tabStop) {
                r->answer = intptr_t(uintptr_t(c.window));
                break;
            }
        break;
    case kTKQInfoVisible:
        r->answer = IsWindowVisible(client->host) ? 1 : 0;
        break;
    case kTKQInfoTitle:  // into the caller's buffer, cut to its capacity
        if (r->text && r->capacity) {
            size_t n = std::min<size_t>(client->title.size(), r->capacity - 1);
            client->title.copy(r->text, n);
            r->text[n] = '\0';
        }
        r->answer = intptr_t(client->title.size());
        break;
    default:
        r->answer = 0;  // kTKQInfoCodes: texts travel as they are
        break;
    }
    return 1;
}

uintptr_t Refresh(const TKQItemRecord* r)
{
    TKDlgClient* client = TKQClientOfPart(r->part);
    if (!client) return 0;
    for (const TKQControl& c : client->controls)
        if (c.id == r->id) TKQFillControl(client, c);
    return 1;
}

// The entry: answers 0 for the requests that need nothing of it.
uintptr_t Entry(uint32_t code, void* record)
{
    switch (code) {
    case kTKQRegister:
        return Register(static_cast<const TKQRegisterRecord*>(record));
    case kTKQShow:
        return Show(static_cast<const TKQShowRecord*>(record));
    case kTKQClose:
        if (TKDlgClient* client = TKQClientOfPart(static_cast<TKcDialogIface*>(record)))
            TKQCloseClient(client);
        return 0;
    case kTKQInfo:
        return Info(static_cast<TKQInfoRecord*>(record));
    case kTKQItem:
        return Refresh(static_cast<const TKQItemRecord*>(record));
    case kTKQEnd:
        TKQListsEnd();
        TKQPanelEnd();
        while (!gClients.empty()) TKQCloseClient(gClients.back());
        return 0;
    case kTKQStart:
        return TKQPanelStart(static_cast<TKQStartRecord*>(record));
    case kTKQShowPanel:
        return TKQPanelShow(static_cast<const TKQPanelRecord*>(record));
    case kTKQPanel:
        return TKQPanelRequest(static_cast<const TKQPanelRecord*>(record));
    case kTKQPanelInfo:
        return TKQPanelInfo(static_cast<TKQPanelInfoRecord*>(record));
    case kTKQHidePanel:
        return TKQPanelHide();
    case kTKQPanelObject:
        return TKQPanelObject(static_cast<const TKQPanelObjectRecord*>(record));
    case kTKQListRequest:
        return TKQListServe(static_cast<TKQListBlock*>(record));
    default:
        return 0;  // item state (23) and groups (27)
    }
}

const W32ModuleEntry kEntries[] = {{"QandelEntry", 50, reinterpret_cast<FARPROC>(Entry)}};

}  // namespace

TKDlgClient* TKQClientOfPart(TKcDialogIface* part)
{
    for (TKDlgClient* c : gClients)
        if (c->part == part) return c;
    return nullptr;
}

TKDlgClient* TKQClientOfWindow(HWND hwnd)
{
    for (TKDlgClient* c : gClients)
        if (c->host == hwnd) return c;
    return nullptr;
}

void TKDialogComponentRegister() { W32RegisterModule("VEDNAB8.DLL", kEntries, std::size(kEntries)); }
