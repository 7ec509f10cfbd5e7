// The dialog component's property panel: a floating window owned by the window the panel
// serves, with the object list of its owner (the property panel object) at the top and the
// controls of the shown object's first page below, filled through the owner's items.
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwqcomponent_internal.h"

#include "platform/win32/w32combobox.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

inline constexpr uint32_t kObjectListId = 100;
inline constexpr int32_t kListHeight = 24;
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
};
std::unique_ptr<Panel> gPanel;

TKcInfo* InfoOf(const Panel* panel)
{
    return panel->owner ? static_cast<TKcInfo*>(panel->owner->Cast(kTKcInfoId)) : nullptr;
}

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
    if (message == WM_CLOSE) {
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

// The controls of the shown object's first page: made again when the page changed, else read
// again from the owner's items; the window sized around the list and the page.
void FillPage(Panel* panel)
{
    const TKQPageDescriptor* head = InfoOf(panel)->BuildPages();
    const uint32_t number = head ? head->number : kTKPanelPageNumber;
    const uint32_t module = head ? head->module : 0;
    if (panel->page && panel->pageNumber == number && panel->pageModule == module) {
        TKQFillControls(panel->page);
        return;
    }
    if (TKDlgClient* old = panel->page) {
        panel->page = nullptr;  // closed here: the owner stays
        TKQCloseClient(old);
    }
    HWND host = CreateWindowExA(0, "TKQPanelPage", "", WS_CHILD | WS_VISIBLE, 0, kListHeight, 10, 10,
                                panel->window, 0, 0, nullptr);
    if (!host) return;
    auto* client = new TKDlgClient{panel->owner, host, number, nullptr, {}, false, true, module};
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
    const int32_t w = std::max<int32_t>(kMinWidth, page.right - page.left);
    const int32_t h = kListHeight + (page.bottom - page.top);
    SetWindowPos(panel->window, 0, 0, 0, (outer.right - outer.left) - inner.right + w,
                 (outer.bottom - outer.top) - inner.bottom + h, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(panel->objects, 0, 2, 2, w - 4, kListHeight - 4, SWP_NOZORDER);
}

void Fill(Panel* panel)
{
    FillObjects(panel);
    FillPage(panel);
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
    r->panelHandle = kPanelHandle;
    return 0;
}

uintptr_t TKQPanelShow(const TKQPanelRecord*)
{
    Panel* panel = gPanel.get();
    if (!panel || !panel->owner) return 0;
    ShowWindow(panel->window, SW_SHOW);
    Fill(panel);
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
        break;
    default:
        return 0;
    }
    return 1;
}

uintptr_t TKQPanelHide()
{
    if (!gPanel) return 0;
    ShowWindow(gPanel->window, SW_HIDE);
    return 1;
}

uintptr_t TKQPanelObject(const TKQPanelObjectRecord* r)
{
    Panel* panel = gPanel.get();
    if (!panel || !panel->owner || !r) return 0;
    if (r->show) ShowWindow(panel->window, SW_SHOW);
    if (IsWindowVisible(panel->window)) Fill(panel);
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
    if (gPanel->page) TKQCloseClient(gPanel->page);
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
