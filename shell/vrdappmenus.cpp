// The menu members of the application interface: the position of a menu in the bar, the
// standard menu bar made current again, new script menus and menu bars, the worksheet's cell
// pop-up, and the current menu bar read and set; each menu handed out as a menu-item proxy.
#include "shell/vrdappl.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"

#include <iterator>

namespace {

constexpr uint8_t kEntryHidden = 0x02;  // an entry that opens a submenu, left out

// The menu that each kind of GetMenuPosition asks for (kinds 1 to 6).
constexpr uint32_t kKindMenus[] = {0x8048, 0x804A, 0x804C, 0x804B, 0x804D, 0x804E};

TKcMenuPart* BarPart(VRDcAppl* app)
{
    TKcMenuPart* part = app->mainFrame ? TKMenuPartOf(app->mainFrame) : nullptr;
    return part && part->bar ? part : nullptr;
}

void SetObject(TKValue* value, TKcObject* object, uint8_t type)
{
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(object), type);
    value->flags = 0;
}

TKcMenuItemProxy* NewProxy(VRDcAppl* app, uint32_t menuId, uint32_t positionMode)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuItemProxy(app, menuId, positionMode, 0);
}

void RefreshAllMenuBars(void*) { TKRefreshAllMenuBars(); }

// A new script menu (positions mode 0) or menu bar (1) in the menu bar owner, as its proxy.
TKcMenuItemProxy* NewScriptMenu(VRDcAppl* app, uint32_t positionMode)
{
    TKcMenuPart* part = BarPart(app);
    if (!part) return nullptr;
    auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcCustomItem(kTKAllocUnmanaged);
    item->AddRef(0);
    uint32_t id = 0;
    TKCaught caught = TKCatch([&] { id = TKMenuSetItem(part->bar, item, kTKMenuAppend); });
    item->Release(0);
    if (caught) TKThrow(caught.code);
    return NewProxy(app, id, positionMode);
}

// VRDMenuProxyCheck: the proxy's menu is an item of the active frame's bar that is shown.
void CheckProxy(VRDcAppl* app, TKcMenuItemProxy* proxy)
{
    TKcMenuPart* part = BarPart(app);
    TKcItem* item = part && proxy && TKMenuHasItem(part->bar, proxy->menuId)
                        ? TKMenuGetItem(part->bar, proxy->menuId)
                        : nullptr;
    if (!item || (item->itemFlags & kTKItemNotShown))
        TKReportError(kTKErrMenuNotShown, nullptr, nullptr, nullptr, 0, 12);
}

}  // namespace

int32_t VRDAppMenuPosition(VRDcAppl* app, int32_t kind)
{
    if (kind < 1 || kind > int32_t(std::size(kKindMenus))) return -1;
    const uint32_t menu = kKindMenus[kind - 1];
    TKcMenuPart* part = BarPart(app);
    TKcItem* top = part ? TKMenuGetItem(part->bar, part->TopMenuId()) : nullptr;
    const TKMenuEntryTable* table = top ? top->entries : nullptr;
    if (!table) return -1;
    int32_t counted = 0;
    for (uint16_t i = 0; i < table->count; ++i) {
        const TKMenuEntry& entry = table->entries[i];
        if (entry.flags & kTKEntrySeparator) continue;
        TKcItem* item = TKMenuHasItem(part->bar, entry.id) ? TKMenuGetItem(part->bar, entry.id) : nullptr;
        const bool submenu = item && item->entries;
        const bool shown =
            submenu ? !(entry.flags & kEntryHidden) : item && !(item->itemFlags & kTKItemNotShown);
        if (shown) ++counted;
        if (entry.id == menu) return shown ? counted : -1;
    }
    return -1;
}

void VRDResetMenuBar(VRDcAppl* app)
{
    if (TKUndoAlloc(RefreshAllMenuBars, nullptr, 1, true)) TKUndoCommit();
    TKSetCurrentCustomItem(kVRDMenuStandardBar, kTKUndoMode);
    TKRefreshAllMenuBars();
    app->PostNotice(kVRDMenuBarReset, 0);
}

bool VRDAppMenuCommand(VRDcAppl* app, TKMemberCall& call)
{
    switch (call.id) {
    case kVRDGetMenuPosition: {
        const int32_t position = call.count > 0 ? VRDAppMenuPosition(app, int32_t(call.args[0].payload)) : -1;
        if (call.value) {
            TKValueClear(call.value);
            TKValueSet(call.value, uint32_t(position), kTKValLong);
        }
        return true;
    }
    case kVRDResetMenuBar:
        VRDResetMenuBar(app);
        return true;
    case kVRDNewMenu:
    case kVRDNewMenuBar:
        if (TKcMenuItemProxy* proxy = NewScriptMenu(app, call.id == kVRDNewMenuBar ? 1 : 0);
            proxy && call.value)
            SetObject(call.value, proxy, kTKValObject);
        return true;
    case kVRDGetRangeShortCutMenu:
        if (call.value) SetObject(call.value, NewProxy(app, kSHPopupCells, 0), kTKValObject);
        return true;
    default:
        return false;
    }
}

void VRDAppCurrentMenuBar(VRDcAppl* app, TKMemberCall& call)
{
    if (call.id != kVRDCurrentMenuBar) return;
    if (call.reason == kTKCallGet) {
        SetObject(call.value, NewProxy(app, TKAppCurrentCustomItem(), 1), kTKValReference);
        return;
    }
    auto* given =
        (call.value->flags & kTKValEmpty) ? nullptr : reinterpret_cast<TKcObject*>(call.value->payload);
    auto* proxy = given ? dynamic_cast<TKcMenuItemProxy*>(given) : nullptr;
    CheckProxy(app, proxy);
    TKMenuBatchBegin(proxy, 1);
    TKSetCurrentCustomItem(proxy->menuId, kTKUndoMode);
    TKMenuBatchEnd(proxy);
}
