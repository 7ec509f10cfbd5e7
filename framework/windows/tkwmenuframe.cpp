// Menus of the frames: the frame menu operations, the refresh of every frame's bar and the
// "RefreshMBar" task, the items run from menus and shortcuts, the current menu id and
// script-made item, the toggle item, and popup menus at the mouse.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwmenuinput.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32menu.h"

#include "framework/ids/ids.h"

#include <cstring>

namespace {

TKcMenuPart* ActivePart() { return TKMenuPartOf(TKGetActiveFrame()); }

TKcItem* PopupItem(TKcObject* frame, uint32_t popupId)
{
    TKcMenuPart* part = TKMenuPartOf(frame);
    return part && part->bar ? TKMenuFindItem(part->bar, popupId) : nullptr;
}

uint32_t EntryCount(const TKcItem* item) { return item && item->entries ? item->entries->count : 0; }

// The one "RefreshMBar" task: rebuilds the active frame's bar unless a menu is open.
class RefreshTask : public TKcTask {
public:
    RefreshTask() : TKcTask("RefreshMBar", nullptr, 0, 0, 1, kTKAllocUnmanaged)
    {
        TKConstructed(this, kTKAllocUnmanaged);
    }
    ~RefreshTask() override
    {
        if (TKWindowApp* app = TKGetWindowApp(); app && app->menuRefresh == this) app->menuRefresh = nullptr;
    }
    void Run() override
    {
        if (TKcMenuPart* part = ActivePart(); part && !TKMenuHasInput()) TKMenuBarRefresh(part, true, false);
        TKTaskDestroy(this);
    }
};

// The undo record of a batch of menu changes: undoing it rebuilds every frame's menus.
void RefreshAfterUndo(void*) { TKRefreshAllMenuBars(); }

void CountBack(void* payload)
{
    uint32_t* r = static_cast<uint32_t*>(payload);
    if (TKWindowApp* app = TKGetWindowApp()) app->currentCustomItem = r[0];
}

}  // namespace

bool TKMenuPartRunCommand(TKcMenuPart* part, uint32_t id)
{
    if (!part || !part->bar) return false;
    TKcItem* item = TKMenuGetItem(part->bar, TKMenuCommandOfWindowId(part->bar, id));
    if (!item || !item->HasAction()) return false;
    TKMenuItemExecute(item, part->bar, 0);
    return true;
}

bool TKMenuPartRunKey(TKcMenuPart* part, uint32_t code, uint32_t states)
{
    if (!part || !part->bar) return false;
    uint32_t id = TKMenuShortcutCommand(part->bar, code);
    if (id == 0xFFFFFFFF) return false;
    TKcItem* item = TKMenuGetItem(part->bar, id);
    if (!item || (item->itemFlags & (kTKItemUnavailable | kTKItemNotShown))) return false;
    if (states && !TKAcceptsStates(item->acceptance, states)) return false;
    return TKMenuPartRunCommand(part, id);
}

uint32_t TKAppFindShortcut(uint32_t code)
{
    TKFrameLink* link = TKFrameLinkOf(TKGetActiveFrame());
    TKcMenuPart* part = link ? link->MenuPart() : nullptr;
    return part && part->bar ? TKMenuShortcutCommand(part->bar, code) : 0xFFFFFFFF;
}

TKcItem* TKFrameMenuRemoveId(TKcObject* frame, uint32_t popupId, uint32_t id)
{
    TKcItem* item = PopupItem(frame, popupId);
    if (!item) return nullptr;
    uint32_t before = EntryCount(item);
    TKItemTableRemoveCommand(item, id, 0);
    if (before && !EntryCount(item)) TKMenuRefreshFor(0, popupId, item);
    return item;
}

TKcItem* TKFrameMenuRemoveAt(TKcObject* frame, uint32_t popupId, uint32_t index)
{
    TKcItem* item = PopupItem(frame, popupId);
    if (!item) return nullptr;
    uint32_t before = EntryCount(item);
    TKItemTableRemove(item, index, 0);
    if (before && !EntryCount(item)) TKMenuRefreshFor(0, popupId, item);
    return item;
}

TKcItem* TKFrameMenuInsertSeparator(TKcObject* frame, uint32_t popupId, uint32_t index)
{
    TKcItem* item = PopupItem(frame, popupId);
    if (!item) return nullptr;
    TKMenuInsertEntry(item, -1, index, false, 0);
    if (EntryCount(item) == 1) TKMenuRefreshFor(0, popupId, item);
    return item;
}

TKcItem* TKFrameMenuInsert(TKcObject* frame, uint32_t popupId, uint32_t id, uint32_t index)
{
    TKcItem* item = PopupItem(frame, popupId);
    if (!item) return nullptr;
    TKMenuInsertEntry(item, int32_t(id), index, false, 0);
    if (EntryCount(item) == 1) TKMenuRefreshFor(0, popupId, item);
    return item;
}

void TKFrameMenuClear(TKcObject* frame, uint32_t id)
{
    if (TKcMenuPart* part = TKMenuPartOf(frame); part && part->bar) TKMenuClearId(part->bar, id);
}

uint32_t TKFrameMenuAppendItem(TKcObject* frame)
{
    TKcMenuPart* part = TKMenuPartOf(frame);
    if (!part || !part->bar) return 0;
    auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    item->AddRef(0);
    uint32_t id = 0;
    TKCaught caught = TKCatch([&] { id = TKMenuSetItem(part->bar, item, kTKMenuAppend); });
    item->Release(0);
    if (caught) TKThrow(caught.code);
    return id;
}

uint32_t TKFrameMenuCount(TKcObject* frame, uint32_t id)
{
    TKcMenuPart* part = TKMenuPartOf(frame);
    return part && part->bar ? EntryCount(TKMenuGetItem(part->bar, id)) : 0;
}

void TKFrameMenuRedirect(TKcObject* frame, uint32_t target, uint32_t id)
{
    TKcMenuPart* part = TKMenuPartOf(frame);
    if (!part || !part->bar) return;
    TKMenuRedirect(part->bar, target, id);
    TKcMenuPart* active = ActivePart();
    if (active && (TKMenuShowsId(active, target, true) || TKMenuShowsId(active, id, true)))
        TKMenuBarRefresh(active, true, false);
}

void TKRefreshAllMenuBars()
{
    TKWindowTreeForEach(
        [](TKcWindow* w, uintptr_t) -> uint32_t {
            TKFrameLink* link = TKFrameLinkOf(w);
            if (TKcMenuPart* part = link ? link->MenuPart() : nullptr) TKMenuBarRefresh(part, true, false);
            return 0;
        },
        0);
}

TKcMenuItemProxy* TKMenuBatchBegin(TKcMenuItemProxy* proxy, uint32_t flag)
{
    if (flag == 0 || proxy->menuId == TKAppCurrentMenuId()) {
        if (TKUndoAlloc(RefreshAfterUndo, nullptr, 1, true)) TKUndoCommit();
    }
    return proxy;
}

void TKMenuBatchEnd(TKcMenuItemProxy* proxy)
{
    if (proxy->menuId == TKAppCurrentMenuId()) TKRefreshAllMenuBars();
}

void TKMenuRefreshFor(uint32_t, uint32_t id, TKcItem* item)
{
    TKWindowApp* app = TKGetWindowApp();
    TKcMenuPart* part = ActivePart();
    if (!app || !part) return;
    if (!app->menuRefresh && TKMenuShowsId(part, id, false))
        app->menuRefresh = new (kTKAllocUnmanaged, kTKGeneralPool) RefreshTask;
    if (TKcFrameState* state = TKFrameStateOf(part->frame))
        for (TKListLink* l = state->bars.First(); l != &state->bars.sentinel;) {
            TKListLink* next = l->next;
            static_cast<TKcBar*>(l->object)->MenuItemChanged(item, id);
            l = next;
        }
}

bool TKMenuRefreshPending()
{
    TKWindowApp* app = TKGetWindowApp();
    return app && app->menuRefresh;
}

uint32_t TKAppCurrentMenuId()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? app->currentMenuId : 0;
}

void TKAppSetCurrentMenuId(uint32_t id)
{
    if (TKWindowApp* app = TKGetWindowApp()) app->currentMenuId = id;
}

uint32_t TKAppCurrentCustomItem()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? app->currentCustomItem : 0;
}

void TKSetCurrentCustomItem(uint32_t id, uint16_t undoMode)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    TKActivateCustomItem(id, undoMode);
    TKDeactivateCustomItem(app->currentCustomItem, undoMode);
    if (undoMode == kTKUndoMode) {
        if (auto* r = static_cast<uint32_t*>(TKUndoAlloc(CountBack, nullptr, sizeof(uint32_t), true))) {
            *r = app->currentCustomItem;
            TKUndoCommit();
        }
    }
    app->currentCustomItem = id;
}

void TKUpdateToggleMenuItem(TKcObject* view, uint16_t undoMode)
{
    if (TKUndoIsSuspended()) undoMode = 0;
    TKcMenuPart* part = TKMenuPartOf(view);
    TKcItem* item = part && part->bar ? TKMenuFindItem(part->bar, kTKMenuToggleItem) : nullptr;
    if (!item) return;
    auto* settings = view ? static_cast<TKcObject*>(view->QueryIface(kPREFcFilePrefsId)) : nullptr;
    uint32_t shown = 0;
    if (settings) {
        TKValue v;
        TKValueInitRecord(&v);
        TKCaught caught = TKCatch([&] {
            TKInvokeById(settings, 0, kPREFPropToggleShown, &v, 0);
            shown = uint32_t(TKValueLong(&v));
        });
        TKValueClear(&v);
        if (caught && caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
    }
    TKItemEnable(item, shown != 0, undoMode);
    TKItemSetTextRes(item, 26122, undoMode);
    TKItemSetHelpRes(item, 26124, undoMode);
}

void TKShowPopupMenu(uint32_t, uint32_t popupId, uint32_t leftButton)
{
    TKcMenuPart* part = ActivePart();
    if (!part || !part->bar || !TKMenuHasItem(part->bar, popupId)) return;
    // A popup's items are the bar's own: their states are brought up to date as when the bar opens.
    TKUpdateMenuStates();
    TKMenuBuildPopup(part, popupId, false);
    TKcItem* item = TKMenuGetItem(part->bar, popupId);
    if (!item || !item->entries || !item->entries->native) return;
    POINT at{};
    GetCursorPos(&at);
    TrackPopupMenu(item->entries->native, leftButton ? 0 : TPM_RIGHTBUTTON, at.x, at.y, 0,
                   part->frame ? part->frame->nativeWindow : 0, nullptr);
}

void TKShowPopupMenuOf(TKMenuPopupSource* object)
{
    uint32_t id = object ? object->PopupMenuId() : 0x7FFFFFFF;
    if (id != 0x7FFFFFFF) TKShowPopupMenu(0, id, 0);
}

void TKShowPopupMenuWithBar(TKcMenuPart* part, uint32_t popupId, TKcObject* otherFrame, bool flag)
{
    TKcMenuPart* other = TKMenuPartOf(otherFrame);
    if (!part || !other) return;
    TKcMenuBar* kept = part->bar;
    part->bar = other->bar;
    TKCaught caught = TKCatch([&] { TKMenuBuildPopup(part, popupId, flag); });
    part->bar = kept;
    if (caught) TKThrow(caught.code);
}

void TKMenuSetCurrent80F5(TKcMenuPart* part)
{
    TKCaught caught = TKCatch([&] {
        TKSetCurrentCustomItem(kTKMenuCurrentItem, 0);
        part->SetCurrentItem(part->bar ? TKMenuGetItem(part->bar, kTKMenuCurrentItem) : nullptr);
    });
    if (caught) part->SetCurrentItem(nullptr);
}
