// Native menus built from items: the menu part of a frame, the incremental build of a popup
// (only entries whose item changed are replaced, flags applied one by one, hidden items and
// surplus separators left out) and the refresh and installation of a frame's top menu.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwplatformtext.h"
#include "platform/win32/w32menu.h"

namespace {

constexpr uint32_t kNativeTextBytes = 256;

bool HasPopup(const TKcItem* item) { return item->entries || (item->itemFlags & kTKItemNativeBorrowed); }

bool Grayed(const TKcItem* item) { return item->itemFlags & kTKItemUnavailable; }

// Whether an item, or one item of its sub-tree, takes the states of the mask.
bool Accepts(TKcMenuBar* bar, TKcItem* item, uint32_t mask, int depth)
{
    if (!item->entries || item->entries->count == 0) return TKAcceptsStates(item->acceptance, mask);
    if (depth > 16) return false;
    for (uint32_t i = item->entries->count; i-- > 0;) {
        const TKMenuEntry& e = item->entries->entries[i];
        if (e.flags & kTKEntrySeparator) continue;
        TKcItem* sub = TKMenuGetItem(bar, e.id);
        if (sub && Accepts(bar, sub, mask, depth + 1)) return true;
    }
    return false;
}

HMENU MakeNative(TKcMenuPart* part, TKcItem* item, uint32_t id)
{
    HMENU made = id == part->TopMenuId() ? CreateMenu() : CreatePopupMenu();
    TKItemSetNativeMenu(item, made);
    item->itemFlags |= kTKItemNativeNew;
    return made;
}

// Inserts the native entry of entry i of the item at native position n.
void InsertNative(TKcMenuPart* part, TKcItem* item, uint32_t i, UINT n, TKcItem* sub, bool gray)
{
    TKMenuEntryTable* t = item->entries;
    const TKMenuEntry& e = t->entries[i];
    if (e.flags & kTKEntrySeparator) {
        InsertMenuA(t->native, n, MF_SEPARATOR | MF_BYPOSITION, 0, nullptr);
        t->stamps[i] = 0;
        return;
    }
    UINT flags = MF_BYPOSITION;
    if (sub->itemFlags & kTKItemChecked) flags |= MF_CHECKED;
    if (gray) flags |= MF_GRAYED;
    char text[kNativeTextBytes] = {};
    char itemText[kNativeTextBytes] = {};
    TKItemGetText(sub, itemText, sizeof itemText);
    TKStrConvertForPlatform(text, itemText, sizeof text);
    UINT_PTR id;
    if (HasPopup(sub)) {
        flags |= MF_POPUP;
        HMENU native = sub->entries ? sub->entries->native : 0;
        if (!native) native = MakeNative(part, sub, e.id);
        id = UINT_PTR(native);
    } else {
        id = TKMenuNativeId(part->bar, e.id);
    }
    InsertMenuA(t->native, n, flags, id, text);
    t->stamps[i] = sub->stamp;
}

// The state mask of the popups below the top menu: the states in progress.
uint32_t StateMask() { return TKAppActiveStates(); }

}  // namespace

TKcMenuPart::TKcMenuPart(TKcWindow* owner) : frame(owner) {}

TKcMenuPart::~TKcMenuPart() { SetBar(nullptr); }

uint32_t TKcMenuPart::TopMenuId() { return topId; }

void TKcMenuPart::InstallTop(TKcItem* item, TKcItem*)
{
    if (!frame || !frame->nativeWindow) return;
    SetMenu(frame->nativeWindow, item && item->entries ? item->entries->native : 0);
    DrawMenuBar(frame->nativeWindow);
}

void TKcMenuPart::SetCurrentItem(TKcItem* item) { currentItem = item; }

void TKcMenuPart::SetBar(TKcMenuBar* b)
{
    if (b == bar) return;
    if (b) b->AddRef(0);
    if (bar) bar->Release(0);
    bar = b;
    installed = 0;
}

bool TKMenuBuildPopup(TKcMenuPart* part, uint32_t id, bool recursive)
{
    if (TKNativeRebuildPending()) {
        TKNativeRebuildDone();
        recursive = true;
    }
    if (part->lock) {
        part->pending = 1;
        return false;
    }
    part->pending = 0;
    TKcItem* item = part->bar ? TKMenuGetItem(part->bar, id) : nullptr;
    if (!item) return false;
    if (item->itemFlags & kTKItemNativeBorrowed) return true;
    bool changed = false;
    TKCaught caught = TKCatch([&] {
        TKMenuEntryTable* t = TKItemOwnTable(item);
        if (!t->native) MakeNative(part, item, id);
        t = item->entries;
        if (!t->stamps && t->count)
            t->stamps = static_cast<uint32_t*>(TKMemAlloc(kTKGeneralPool, uint32_t(t->count) * 4, 0, 0));
        bool allNew = item->itemFlags & kTKItemNativeNew;
        bool top = id == part->TopMenuId();
        uint32_t mask = top ? 0 : StateMask();
        UINT n = 0;
        bool previousSeparator = false;
        int64_t lastKept = -1;
        for (uint32_t i = 0; i < t->count; ++i) {
            TKMenuEntry& e = t->entries[i];
            bool separator = e.flags & kTKEntrySeparator;
            TKcItem* sub = separator ? nullptr : TKMenuGetItem(part->bar, e.id);
            if (sub && recursive && sub->entries && sub != item && TKMenuBuildPopup(part, e.id, true))
                changed = true;
            t = item->entries;
            bool leftOut = separator ? previousSeparator : (!sub || (sub->itemFlags & kTKItemNotShown));
            if (leftOut) {
                if (t->present.Get(i) && !allNew) {
                    RemoveMenu(t->native, n, MF_BYPOSITION);
                    changed = true;
                }
                t->present.Set(i, false);
                if (separator) e.flags |= kTKEntrySuppressed;
                continue;
            }
            if (separator) e.flags &= ~kTKEntrySuppressed;
            bool gray = sub && (Grayed(sub) || (mask && !Accepts(part->bar, sub, mask, 0)));
            if (!t->present.Get(i) || allNew) {
                InsertNative(part, item, i, n, sub, gray);
                changed = true;
            } else if (sub) {
                HMENU nativeSub = GetSubMenu(t->native, INT(n));
                HMENU wanted = HasPopup(sub) && sub->entries ? sub->entries->native : 0;
                if (t->stamps[i] == sub->stamp && nativeSub == wanted && (!HasPopup(sub) || nativeSub)) {
                    UINT state = GetMenuState(t->native, n, MF_BYPOSITION);
                    if (bool(state & MF_GRAYED) != gray)
                        EnableMenuItem(t->native, n, MF_BYPOSITION | (gray ? MF_GRAYED : 0));
                    bool checked = sub->itemFlags & kTKItemChecked;
                    if (bool(state & MF_CHECKED) != checked)
                        CheckMenuItem(t->native, n, MF_BYPOSITION | (checked ? MF_CHECKED : 0));
                } else {
                    RemoveMenu(t->native, n, MF_BYPOSITION);
                    InsertNative(part, item, i, n, sub, gray);
                    changed = true;
                }
            }
            t->present.Set(i, true);
            previousSeparator = separator;
            lastKept = i;
            ++n;
        }
        if (lastKept >= 0 && (t->entries[lastKept].flags & kTKEntrySeparator)) {
            RemoveMenu(t->native, n - 1, MF_BYPOSITION);
            t->present.Set(uint32_t(lastKept), false);
            t->entries[lastKept].flags |= kTKEntrySuppressed;
            changed = true;
        }
        item->itemFlags &= ~kTKItemNativeNew;
    });
    if (caught) {
        part->errorByte |= 1;
        return false;
    }
    return changed;
}

void TKMenuBarRefresh(TKcMenuPart* part, bool force, bool recursive)
{
    if (!part || !part->bar) return;
    TKCaught caught = TKCatch([&] {
        TKcFrameState* state = TKFrameStateOf(part->frame);
        if (state && !TKStateIsActiveFrame(state)) return;
        bool changed = TKMenuBuildPopup(part, part->TopMenuId(), recursive);
        TKcItem* top = TKMenuGetItem(part->bar, part->TopMenuId());
        HMENU native = top && top->entries ? top->entries->native : 0;
        if (changed || force || native != part->installed)
            TKMenuInstallTop(part, top, TKMenuGetItem(part->bar, kTKMenuTopItem));
    });
    if (caught) part->errorByte |= 1;
}

void TKMenuInstallTop(TKcMenuPart* part, TKcItem* item, TKcItem* second)
{
    part->installed = item && item->entries ? item->entries->native : 0;
    part->InstallTop(item, second);
}
