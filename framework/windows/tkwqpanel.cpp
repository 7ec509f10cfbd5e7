// The dialog component's property panel: a floating window owned by the window the panel
// serves, with the object list of its owner (the property panel object) at the top, a tab per
// page of the shown object, and the chosen page's controls below, filled through the owner's
// items and stored through them as soon as one is changed.
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwqcomponent_internal.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32combobox.h"
#include "platform/win32/w32hook.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32registry.h"
#include "platform/win32/w32resource.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

inline constexpr uint32_t kObjectListId = 100;
inline constexpr uint32_t kFirstTabId = 200;  // the pages' tabs, in page order
inline constexpr int32_t kListHeight = 24;
inline constexpr int32_t kTabHeight = 22;
inline constexpr int32_t kPlaceMargin = 24, kPlaceTop = 96;
inline constexpr int32_t kMinWidth = 208;
inline constexpr uint32_t kPanelHandle = 1;
// The panel speaks the languages its texts are in.
inline constexpr const char* kLanguages[] = {"EN"};

struct Panel {
    TKcDialogIface* owner;
    HWND window;
    HWND objects;
    TKDlgClient* page = nullptr;
    uint32_t pageNumber = 0;
    uint32_t pageModule = 0;
    uint32_t flags;
    std::vector<HWND> tabs{};  // one per page of the shown object when it has more than one
    std::vector<std::pair<uint32_t, uint32_t>> tabPages{};  // their pages: module, number
    size_t chosen = 0;  // the page shown, by its place
    HWND parent = 0;
    uintptr_t callback = 0;  // the application's: request 3 names the key the panel keeps its place under
    bool placed = false;  // put in its place when first shown
};
std::unique_ptr<Panel> gPanel;

TKcInfo* InfoOf(const Panel* panel)
{
    return panel->owner ? static_cast<TKcInfo*>(panel->owner->Cast(kTKcInfoId)) : nullptr;
}

void FillPage(Panel* panel);
void KeepPlace(const Panel* panel);

LRESULT PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Panel* panel = gPanel.get();
    if (!panel || panel->window != hwnd || !panel->owner)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_COMMAND && HWND(lParam) == panel->objects && HIWORD(wParam) == CBN_SELCHANGE) {
        LRESULT at = SendMessageA(panel->objects, CB_GETCURSEL, 0, 0);
        if (at != CB_ERR)
            InfoOf(panel)->ChooseObject(
                uint32_t(SendMessageA(panel->objects, CB_GETITEMDATA, WPARAM(at), 0)));
        return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const auto at = std::find(panel->tabs.begin(), panel->tabs.end(), HWND(lParam));
        if (at != panel->tabs.end()) {
            panel->chosen = size_t(at - panel->tabs.begin());
            FillPage(panel);
            return 0;
        }
    }
    if (message == WM_CLOSE) {
        KeepPlace(panel);
        ShowWindow(hwnd, SW_HIDE);
        TKcInfo* info = InfoOf(panel);
        info->shown = 0;
        info->Deactivate(nullptr);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The owner's object list into the list control: the entries' texts with their places, the
// selected one chosen.
void FillObjects(Panel* panel)
{
    TKQControl control{panel->objects, kObjectListId, kTKCtlList, false, true, nullptr};
    TKQItem item(control, 0);
    TKcInfo* info = InfoOf(panel);
    info->FillObjectList(&item);
    if (!item.needed) return;
    item.buffer.assign(item.needed, 0);
    info->FillObjectList(&item);
    SendMessageA(panel->objects, CB_RESETCONTENT, 0, 0);
    for (const TKDlgListEntry& e : TKQListFromBuffer(item.buffer.data(), item.buffer.size()).entries) {
        const LRESULT index = SendMessageA(panel->objects, CB_ADDSTRING, 0, LPARAM(e.text.c_str()));
        SendMessageA(panel->objects, CB_SETITEMDATA, WPARAM(index), LPARAM(e.value));
        if (e.flags & kTKItemSelected) SendMessageA(panel->objects, CB_SETCURSEL, WPARAM(index), 0);
    }
}

// The title of a page's dialog resource, for its tab.
std::string PageTitle(uint32_t module, uint32_t number)
{
    HMODULE from = HMODULE(module ? module : TKGetMainModule());
    HRSRC found = FindResourceA(from, MAKEINTRESOURCEA(number), MAKEINTRESOURCEA(RT_DIALOG));
    auto* bytes = found ? static_cast<const BYTE*>(LockResource(LoadResource(from, found))) : nullptr;
    TKQTemplate dialog;
    if (!bytes || !TKQReadTemplate(bytes, SizeofResource(from, found), &dialog)) return {};
    return dialog.title;
}

// A tab per page when the shown object has several, made again when its pages changed; the
// tab of the page shown is pressed. Answers the height the tabs take.
int32_t MakeTabs(Panel* panel, const std::vector<std::pair<uint32_t, uint32_t>>& pages)
{
    if (pages != panel->tabPages) {
        for (HWND tab : panel->tabs) DestroyWindow(tab);
        panel->tabs.clear();
        panel->tabPages = pages;
        panel->chosen = 0;
        int32_t x = 2;
        for (size_t i = 0; pages.size() > 1 && i < pages.size(); ++i) {
            const std::string title = PageTitle(pages[i].first, pages[i].second);
            const int32_t w = int32_t(title.size()) * LOWORD(GetDialogBaseUnits()) + 12;
            panel->tabs.push_back(CreateWindowExA(0, "BUTTON", title.c_str(),
                                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x,
                                                  kListHeight, w, kTabHeight - 2, panel->window,
                                                  HMENU(uintptr_t(kFirstTabId + i)), 0, nullptr));
            x += w + 2;
        }
    }
    for (size_t i = 0; i < panel->tabs.size(); ++i)
        SendMessageA(panel->tabs[i], BM_SETSTATE, i == panel->chosen ? 1 : 0, 0);
    return panel->tabs.empty() ? 0 : kTabHeight;
}

// The controls of the chosen page of the shown object: made again when the page changed, else
// read again from the owner's items; the window sized around the list, the tabs and the page.
void FillPage(Panel* panel)
{
    std::vector<std::pair<uint32_t, uint32_t>> pages;
    for (const TKQPageDescriptor* d = InfoOf(panel)->BuildPages(); d; d = d->next)
        pages.emplace_back(d->module, d->number);
    if (pages.empty()) pages.emplace_back(0, kTKPanelPageNumber);
    const int32_t tabs = MakeTabs(panel, pages);
    const auto [module, number] = pages[std::min(panel->chosen, pages.size() - 1)];
    if (panel->page && panel->pageNumber == number && panel->pageModule == module) {
        TKQFillControls(panel->page);
        return;
    }
    if (TKDlgClient* old = panel->page) {
        panel->page = nullptr;  // closed here: the owner stays
        TKQCloseClient(old);
    }
    HWND host = CreateWindowExA(0, "TKQPanelPage", "", WS_CHILD | WS_VISIBLE, 0, kListHeight + tabs, 10, 10,
                                panel->window, 0, 0, nullptr);
    if (!host) return;
    auto* client = new TKDlgClient{panel->owner, host, number, nullptr, {}, false, true, module};
    client->storesAtOnce = true;
    panel->pageNumber = number;
    panel->pageModule = module;
    // A page without a dialog resource (the framework's own) shows no controls.
    TKQOpenClient(client, false);
    panel->page = client;
    TKQFillControls(client);
    RECT page{}, outer{}, inner{};
    GetWindowRect(host, &page);
    GetWindowRect(panel->window, &outer);
    GetClientRect(panel->window, &inner);
    int32_t tabsWidth = 0;
    for (HWND tab : panel->tabs) {
        RECT r{};
        GetWindowRect(tab, &r);
        tabsWidth += (r.right - r.left) + 2;
    }
    const int32_t w = std::max({kMinWidth, int32_t(page.right - page.left), tabsWidth + 2});
    const int32_t h = kListHeight + tabs + (page.bottom - page.top);
    SetWindowPos(panel->window, 0, 0, 0, (outer.right - outer.left) - inner.right + w,
                 (outer.bottom - outer.top) - inner.bottom + h, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(panel->objects, 0, 2, 2, w - 4, kListHeight - 4, SWP_NOZORDER);
}

// The panel's registry key, asked of the application; empty when it names none.
std::string PlaceKey(const Panel* panel)
{
    char key[32] = {};
    auto ask = reinterpret_cast<TKQandelCallback>(panel->callback);
    if (!ask || !ask(panel->owner, 3, key)) return {};
    return std::string(key, strnlen(key, sizeof key));
}

constexpr const char* kPlaceValue = "Place";  // the left and top of the panel, in screen points

// Where a person last left the panel, when that is still on the screen.
bool RememberedPlace(const Panel* panel, int32_t* x, int32_t* y)
{
    const std::string key = PlaceKey(panel);
    HKEY open = 0;
    if (key.empty() || RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &open) != ERROR_SUCCESS)
        return false;
    int32_t place[2] = {};
    DWORD type = 0, size = sizeof place;
    const bool read = RegQueryValueExA(open, kPlaceValue, nullptr, &type, reinterpret_cast<BYTE*>(place),
                                       &size) == ERROR_SUCCESS &&
                      type == REG_BINARY && size == sizeof place;
    RegCloseKey(open);
    if (!read || place[0] < 0 || place[1] < 0 || place[0] >= GetSystemMetrics(SM_CXSCREEN) ||
        place[1] >= GetSystemMetrics(SM_CYSCREEN))
        return false;
    *x = place[0];
    *y = place[1];
    return true;
}

// The place the panel is left at, for the next time it opens.
void KeepPlace(const Panel* panel)
{
    RECT own{};
    const std::string key = PlaceKey(panel);
    if (!panel->placed || key.empty() || !GetWindowRect(panel->window, &own)) return;
    HKEY open = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &open, nullptr) !=
        ERROR_SUCCESS)
        return;
    const int32_t place[2] = {int32_t(own.left), int32_t(own.top)};
    RegSetValueExA(open, kPlaceValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(place), sizeof place);
    RegCloseKey(open);
}

// The top-level window that holds the window the panel serves (a document window may be small
// and lie anywhere in its frame).
HWND FrameOf(HWND window)
{
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
    return window ? window : GetActiveWindow();
}

// The first time it shows, the panel goes where it was last left; the first time ever, to the
// top right of the frame, below its bars, so that the cells at the top left of the documents
// (where a new sheet's work is) stay in view.
void Place(Panel* panel)
{
    if (panel->placed) return;
    panel->placed = true;
    int32_t x = 0, y = 0;
    RECT frame{}, own{};
    if (!RememberedPlace(panel, &x, &y)) {
        const HWND holder = FrameOf(panel->parent);
        if (!holder || holder == panel->window || !GetWindowRect(holder, &frame)) return;
        GetWindowRect(panel->window, &own);
        x = std::max<int32_t>(frame.left, frame.right - (own.right - own.left) - kPlaceMargin);
        y = frame.top + kPlaceTop;
    }
    SetWindowPos(panel->window, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Fill(Panel* panel)
{
    FillObjects(panel);
    FillPage(panel);
    Place(panel);
}

// The shortcuts of the menus of the window the panel serves work from the panel's controls as
// from that window: Ctrl with a letter (as the character it types) and Ctrl or Alt with another
// key. The clipboard's keys stay with a text field that has the focus.
HHOOK gKeyHook = 0;

bool IsClipboardKey(HWND focus, uint32_t character)
{
    char cls[16] = {};
    GetClassNameA(focus, cls, sizeof cls);
    return strcasecmp(cls, "EDIT") == 0 && (character == 3 || character == 22 || character == 24);
}

bool RunFrameKey(const Panel* panel, const MSG& m)
{
    TKEventRecord e(kTKEventKeyDown);
    e.modifiers = TKGetModifierState();
    if (!(e.modifiers & (kTKModCtrl | kTKModAlt))) return false;
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
        if (IsClipboardKey(m.hwnd, uint32_t(m.wParam))) return false;
        e.kind = kTKEventChar;
        e.key.flags = kTKKeyHasChar;
        e.key.character = uint16_t(m.wParam);
    } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        e.key.flags = kTKKeyHasCode;
        e.key.keyCode = uint16_t(m.wParam);
    } else {
        return false;
    }
    const uint32_t code = TKKeyAcceleratorCode(&e);
    TKFrameLink* frame = TKFrameLinkOf(TKGetTopLevelOf(TKWindowFromHandle(panel->parent)));
    return code && frame && frame->RunMenuKey(code, TKAppActiveStates());
}

// After a shortcut with Alt ran, the release of Alt is the shortcut's, not a press of the menu key:
// it goes on as a plain key release, so that the keyboard's state still sees Alt let go.
bool gAltTaken = false;

LRESULT PanelKeys(INT code, WPARAM removed, LPARAM data)
{
    auto* m = reinterpret_cast<MSG*>(data);
    const Panel* panel = gPanel.get();
    if (code == HC_ACTION && removed == PM_REMOVE && panel && panel->parent &&
        (m->hwnd == panel->window || IsChild(panel->window, m->hwnd))) {
        if ((m->message == WM_SYSKEYUP || m->message == WM_KEYUP) && m->wParam == VK_MENU && gAltTaken) {
            gAltTaken = false;
            m->message = WM_KEYUP;
        } else if (RunFrameKey(panel, *m)) {
            gAltTaken = (TKGetModifierState() & kTKModAlt) != 0;
            m->message = WM_NULL;
        }
    }
    return CallNextHookEx(gKeyHook, code, removed, data);
}

void RegisterClasses()
{
    static const bool done = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PanelProc;
        wc.lpszClassName = "TKQPanelFrame";
        wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
        RegisterClassA(&wc);
        WNDCLASSA page{};
        page.lpfnWndProc = DefWindowProcA;
        page.lpszClassName = "TKQPanelPage";
        page.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
        RegisterClassA(&page);
        return true;
    }();
    (void)done;
}

}  // namespace

uintptr_t TKQPanelStart(TKQStartRecord* r)
{
    if (!r->owner || !r->owner->Cast(kTKcInfoId)) return 1;
    if (gPanel) {
        r->panelHandle = kPanelHandle;
        return 11;  // started already
    }
    if (std::none_of(std::begin(kLanguages), std::end(kLanguages),
                     [&](const char* code) { return std::strncmp(r->language, code, 2) == 0; }))
        return 8;
    RegisterClasses();
    HWND window = CreateWindowExA(0, "TKQPanelFrame", "Properties", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                                  kMinWidth, 120, r->parent, 0, 0, nullptr);
    if (!window) return 1;
    HWND objects =
        CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 2, 2,
                        kMinWidth - 4, 160, window, HMENU(uintptr_t(kObjectListId)), 0, nullptr);
    gPanel.reset(new Panel{r->owner, window, objects, nullptr, 0, 0, r->flags});
    gPanel->parent = r->parent;
    gPanel->callback = r->callback;
    gKeyHook = SetWindowsHookExA(WH_GETMESSAGE, PanelKeys, 0, GetCurrentThreadId());
    r->panelHandle = kPanelHandle;
    return 0;
}

uintptr_t TKQPanelShow(const TKQPanelRecord*)
{
    Panel* panel = gPanel.get();
    if (!panel || !panel->owner) return 0;
    // Placed before it shows, so that it never appears where it does not stay.
    Fill(panel);
    ShowWindow(panel->window, SW_SHOW);
    return IsWindowVisible(panel->window) ? 1 : 0;
}

uintptr_t TKQPanelRequest(const TKQPanelRecord* r)
{
    Panel* panel = gPanel.get();
    if (!panel || !r || r->handle != kPanelHandle) return 0;
    switch (r->kind) {
    case kTKQPanelPref0:
    case kTKQPanelPref1: {
        const uint32_t bit = 1u << r->kind;
        panel->flags = r->value ? (panel->flags | bit) : (panel->flags & ~bit);
        break;
    }
    case kTKQPanelAgain:
        ShowWindow(panel->window, SW_SHOW);
        break;
    case kTKQPanelRefresh:
        if (panel->owner && IsWindowVisible(panel->window)) Fill(panel);
        // What changed shows in the window the panel serves at once, though the panel keeps
        // the activation.
        if (panel->parent) RedrawWindow(panel->parent, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
        break;
    default:
        return 0;
    }
    return 1;
}

uintptr_t TKQPanelHide()
{
    if (!gPanel) return 0;
    if (IsWindowVisible(gPanel->window)) KeepPlace(gPanel.get());
    ShowWindow(gPanel->window, SW_HIDE);
    return 1;
}

uintptr_t TKQPanelObject(const TKQPanelObjectRecord* r)
{
    Panel* panel = gPanel.get();
    if (!panel || !panel->owner || !r) return 0;
    if (r->show || IsWindowVisible(panel->window)) Fill(panel);
    if (r->show) ShowWindow(panel->window, SW_SHOW);
    return 1;
}

uintptr_t TKQPanelInfo(TKQPanelInfoRecord* r)
{
    if (!r || !gPanel || r->kind != kTKQPanelInfoWord) return 0;
    r->answer = uint32_t(gPanel->window);
    return 1;
}

void TKQPanelEnd()
{
    if (!gPanel) return;
    if (gKeyHook) UnhookWindowsHookEx(gKeyHook);
    gKeyHook = 0;
    if (gPanel->page) TKQCloseClient(gPanel->page);
    for (HWND tab : gPanel->tabs)
        if (IsWindow(tab)) DestroyWindow(tab);
    if (IsWindow(gPanel->window)) DestroyWindow(gPanel->window);
    gPanel.reset();
}

void TKQPanelClientGone(TKDlgClient* client)
{
    if (!gPanel || gPanel->page != client) return;
    gPanel->page = nullptr;
    gPanel->owner = nullptr;  // the panel object goes with its part
}

uint32_t TKQPanelFlags() { return gPanel ? gPanel->flags : 0; }
