// Menu bars, popups and items: decoding command ids through the class-range table, private
// copies of shared popups, redirects, entry tables and native menus.
#include "framework/kernel/tkmenubar.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32menu.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFrameworkTool = 0x01000000;
uint32_t gStamp = 0;
bool gRebuild = false;

uint32_t ToolIdOfIndex(uint32_t index) { return 0x01000000u | (index * 0x40000u); }

void FreeTable(TKMenuEntryTable* table)
{
    if (!table) return;
    TKMemFree(table->stamps);
    TKMemFree(table->entries);
    delete table;
}

TKMenuEntryTable* CopyTable(const TKMenuEntryTable* from)
{
    auto* copy = new TKMenuEntryTable;
    copy->count = from->count;
    copy->value = from->value;
    if (from->count) {
        size_t bytes = from->count * sizeof(TKMenuEntry);
        copy->entries = static_cast<TKMenuEntry*>(TKMemAlloc(kTKGeneralPool, uint32_t(bytes), 0, 0));
        std::memcpy(copy->entries, from->entries, bytes);
    }
    return copy;
}

// After an undo the table's native menu no longer matches: it is built again.
void DropNativeAfterUndo(void* payload)
{
    auto* item = *static_cast<TKcItem**>(payload);
    if (item->entries) TKItemSetNativeMenu(item, 0);
}

void EmptyNative(TKcItem* item)
{
    TKMenuEntryTable* t = item->entries;
    if (!t || !t->native || (item->itemFlags & kTKItemNativeBorrowed)) return;
    for (INT n = GetMenuItemCount(t->native); n-- > 0;) RemoveMenu(t->native, UINT(n), MF_BYPOSITION);
    t->present.bits.clear();
    item->itemFlags |= kTKItemNativeNew;
}

}  // namespace

void TKBitSet::Set(uint32_t bit, bool on)
{
    if (bit >= bits.size()) {
        if (!on) return;
        bits.resize(bit + 1, false);
    }
    bits[bit] = on;
}

void TKBitSet::Insert(uint32_t at, uint32_t count)
{
    if (at >= bits.size()) return;
    bits.insert(bits.begin() + at, count, false);
}

void TKBitSet::Remove(uint32_t at, uint32_t count)
{
    if (at >= bits.size()) return;
    bits.erase(bits.begin() + at, bits.begin() + std::min<size_t>(bits.size(), size_t(at) + count));
}

uint32_t TKNextChangeStamp() { return ++gStamp; }

TKcItem::TKcItem(uint16_t mode) { TKConstructed(this, mode); }

TKcItem::~TKcItem()
{
    if (itemFlags & kTKItemTextOwned) TKMemFree(reinterpret_cast<void*>(text));
    if (itemFlags & kTKItemHelpOwned) TKMemFree(reinterpret_cast<void*>(help));
    if (itemFlags & kTKItemKindOwned) TKMemFree(kind);
    delete prepared;
    if (entries && entries->native && !(itemFlags & kTKItemNativeBorrowed))
        TKNativeMenuDestroy(entries->native);
    FreeTable(entries);
}

void* TKcItem::CastTo(TKClassId id)
{
    if (id == kTKcItemId) return static_cast<TKcObject*>(this);
    return TKcRefCountObj::CastTo(id);
}

void TKcItem::LastRelease(uint16_t mode)
{
    if (mode == kTKUndoMode)
        TKUndoLogObject(this);
    else
        delete this;
}

uint32_t TKcItem::HasAction() { return 0; }
void TKcItem::Run(TKcMenuBar*, uintptr_t) {}

TKcItem* TKcItem::Clone()
{
    auto* copy = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    copy->itemFlags = (itemFlags & 0x1FFFFF & ~(kTKItemTextOwned | kTKItemHelpOwned)) | kTKItemMade;
    auto dup = [](uintptr_t t) {
        return uintptr_t(TKStrDupIn(kTKGeneralPool, 0, 0, reinterpret_cast<const char*>(t)));
    };
    copy->text = (itemFlags & kTKItemTextOwned) ? dup(text) : text;
    copy->help = (itemFlags & kTKItemHelpOwned) ? dup(help) : help;
    copy->itemFlags |= itemFlags & (kTKItemTextOwned | kTKItemHelpOwned);
    copy->iconId = iconId;
    copy->value = value;
    copy->value2 = value2;
    copy->stamp = stamp;
    copy->acceptance = acceptance;
    copy->data = data;
    if (entries) {
        copy->entries = CopyTable(entries);
        copy->itemFlags |= kTKItemTableOwned | kTKItemNativeNew;
    }
    return copy;
}

TKcMenuPopup::TKcMenuPopup(uint16_t mode) { TKConstructed(this, mode); }

TKcMenuPopup::TKcMenuPopup(const TKcMenuPopup& source, uint16_t mode)
    : items(source.items), redirects(source.redirects)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]) items[i]->AddRef(0);
        shared.Set(uint32_t(i), items[i] != nullptr);
    }
    TKConstructed(this, mode);
}

TKcMenuPopup::~TKcMenuPopup()
{
    for (TKcItem* item : items)
        if (item) item->Release(0);
}

void TKcMenuPopup::LastRelease(uint16_t) { delete this; }

void TKcMenuPopup::Store(uint32_t position, TKcItem* item)
{
    if (position >= items.size()) {
        items.resize(position + 1, nullptr);
        redirects.resize(position + 1, 0);
    }
    if (item) item->AddRef(0);
    TKcItem* old = items[position];
    items[position] = item;
    redirects[position] = 0;
    shared.Set(position, false);
    if (old) old->Release(0);
}

TKcMenuBar::TKcMenuBar(TKcMenuBar* from, uint16_t mode) : templateBar(from)
{
    if (templateBar) {
        templateBar->AddRef(0);
        templateBar->derived.push_back(this);
        popups = templateBar->popups;
        ranges = templateBar->ranges;
        for (size_t i = 0; i < popups.size(); ++i) {
            popups[i]->AddRef(0);
            sharedPopups.Set(uint32_t(i), true);
        }
    } else {
        popups.push_back(new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuPopup(kTKAllocUnmanaged));
        popups.back()->AddRef(0);
    }
    TKConstructed(this, mode);
}

TKcMenuBar::~TKcMenuBar()
{
    for (TKcMenuBar* bar : derived) bar->templateBar = nullptr;
    if (templateBar) {
        auto& list = templateBar->derived;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        templateBar->Release(0);
    }
    for (TKcMenuPopup* popup : popups) popup->Release(0);
}

void TKcMenuBar::LastRelease(uint16_t) { delete this; }

void TKcMenuBar::AddRange(uint32_t toolId, uint32_t count)
{
    uint32_t first = uint32_t(popups.size());
    ranges.push_back({toolId, first, count});
    for (uint32_t i = 0; i < count; ++i) {
        popups.push_back(new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuPopup(kTKAllocUnmanaged));
        popups.back()->AddRef(0);
    }
}

bool TKMenuDecode(const TKcMenuBar* bar, uint32_t id, uint32_t* popup, uint32_t* position, bool raise)
{
    if (!(id & 0x8000)) {
        *popup = 0;
        *position = (id & 0x7FFF) - 1;
        return (id & 0x7FFF) != 0;
    }
    uint32_t toolId = ToolIdOfIndex(id >> 16);
    uint32_t number = (id >> 4) & 0x7FF;
    *position = id & 0xF;
    if (toolId == kFrameworkTool) {
        *popup = number;
        return true;
    }
    for (const TKcMenuBar::Range& r : bar->ranges) {
        if (r.toolId != toolId) continue;
        *popup = r.firstIndex + number;
        return true;
    }
    if (raise) TKThrow(kTKErrNoMenuRange);
    return false;
}

uint32_t TKMenuComposeId(const TKcMenuBar*, uint32_t popup, uint32_t position)
{
    return popup == 0 ? position + 1 : 0x8000u | (popup << 4) | position;
}

TKcMenuPopup* TKMenuPrivatePopup(TKcMenuBar* bar, uint32_t popup)
{
    if (popup >= bar->popups.size()) return nullptr;
    TKcMenuPopup* shared = bar->popups[popup];
    if (!bar->sharedPopups.Get(popup)) return shared;
    auto* copy = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuPopup(*shared, kTKAllocUnmanaged);
    auto install = [&](auto& self, TKcMenuBar* b) -> void {
        if (popup >= b->popups.size() || b->popups[popup] != shared) return;
        copy->AddRef(0);
        b->popups[popup] = copy;
        shared->Release(0);
        for (TKcMenuBar* d : b->derived)
            if (d->sharedPopups.Get(popup)) self(self, d);
    };
    install(install, bar);
    bar->sharedPopups.Set(popup, false);
    return copy;
}

void TKMenuRedirect(TKcMenuBar* bar, uint32_t target, uint32_t id)
{
    uint32_t popup = 0, position = 0;
    if (!TKMenuDecode(bar, id, &popup, &position, true)) return;
    TKcMenuPopup* p = TKMenuPrivatePopup(bar, popup);
    if (!p) return;
    p->Store(position, nullptr);
    p->redirects[position] = target;
}

void TKMenuClearId(TKcMenuBar* bar, uint32_t id)
{
    uint32_t popup = 0, position = 0;
    if (!TKMenuDecode(bar, id, &popup, &position, true)) return;
    TKcMenuPopup* p = TKMenuPrivatePopup(bar, popup);
    if (p && position < p->Positions()) p->Store(position, nullptr);
}

TKMenuEntryTable* TKItemOwnTable(TKcItem* item)
{
    if (!item->entries) {
        item->entries = new TKMenuEntryTable;
        item->itemFlags |= kTKItemTableOwned | kTKItemNativeNew;
    } else if (!(item->itemFlags & kTKItemTableOwned)) {
        TKMenuEntryTable* copy = CopyTable(item->entries);
        item->entries = copy;
        item->itemFlags |= kTKItemTableOwned | kTKItemNativeNew;
    }
    return item->entries;
}

void TKItemTableRemove(TKcItem* item, uint32_t index, uint16_t undoMode)
{
    TKMenuEntryTable* t = TKItemOwnTable(item);
    if (index >= t->count) return;
    TKMenuEntry* old = t->entries;
    TKMenuEntry* fresh = nullptr;
    if (t->count > 1) {
        fresh = static_cast<TKMenuEntry*>(
            TKMemAlloc(kTKGeneralPool, uint32_t((t->count - 1) * sizeof(TKMenuEntry)), 0, 0));
        std::memcpy(fresh, old, index * sizeof(TKMenuEntry));
        std::memcpy(fresh + index, old + index + 1, (t->count - index - 1) * sizeof(TKMenuEntry));
    }
    TKUndoSaveShort(&t->count, undoMode);
    TKUndoSaveWord(&t->entries, undoMode);
    t->entries = fresh;
    t->count = uint16_t(t->count - 1);
    TKUndoFree(old, undoMode);
    EmptyNative(item);
    if (undoMode == kTKUndoMode) {
        if (auto* r =
                static_cast<TKcItem**>(TKUndoAlloc(DropNativeAfterUndo, nullptr, sizeof(TKcItem*), true))) {
            *r = item;
            TKUndoCommit();
        }
    }
}

void TKItemTableRemoveId(TKcItem* item, uint32_t id, uint16_t undoMode)
{
    if (!item->entries) return;
    for (uint32_t i = item->entries->count; i-- > 0;) {
        const TKMenuEntry& e = item->entries->entries[i];
        if (!(e.flags & kTKEntrySeparator) && e.id == id) TKItemTableRemove(item, i, undoMode);
    }
}

void TKItemSetNativeMenu(TKcItem* item, HMENU handle)
{
    TKMenuEntryTable* t = item->entries;
    if (!t) t = item->entries = new TKMenuEntryTable;
    if (t->native && !(item->itemFlags & kTKItemNativeBorrowed)) TKNativeMenuDestroy(t->native);
    TKMemFree(t->stamps);
    t->stamps = nullptr;
    t->present.bits.clear();
    t->native = handle;
    item->itemFlags &= ~kTKItemNativeBorrowed;
    item->itemFlags |= kTKItemNativeNew;
}

void TKNativeMenuDestroy(HMENU menu)
{
    if (!menu) return;
    for (INT n = GetMenuItemCount(menu); n-- > 0;) RemoveMenu(menu, UINT(n), MF_BYPOSITION);
    DestroyMenu(menu);
    gRebuild = true;
}

bool TKNativeRebuildPending() { return gRebuild; }
void TKNativeRebuildDone() { gRebuild = false; }
