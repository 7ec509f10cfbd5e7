// Menu items: construction, copies and destruction, their flags and resource texts, the
// entry tables of items that open popups, their native menus, their action templates and
// the command records made from them, and the uses of script-made items.
#include "framework/kernel/tkmenubar.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32menu.h"

#include <cstring>

namespace {

constexpr uint8_t kOpCall = 'F';
constexpr uint8_t kOpCallApp = 'O';
constexpr uint8_t kOpDeliver = 'P';

uint32_t gStamp = 0;
bool gRebuild = false;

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

// Frees an owned text, the free logged under the undo mode; a string id is logged as it was.
void DropText(TKcItem* item, uintptr_t* field, uint32_t ownedFlag, uint16_t undoMode)
{
    TKUndoSaveWord(reinterpret_cast<void**>(field), undoMode);
    if (item->itemFlags & ownedFlag) TKUndoFree(reinterpret_cast<void*>(*field), undoMode);
    *field = 0;
}

uint32_t Read32(const uint8_t* at)
{
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

void Put32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }

// The bytes of the item's action template, the end byte included.
uint32_t TemplateLength(TKcItem* item)
{
    const uint8_t* cursor = item->kind;
    return TKRunItemTemplate(nullptr, &cursor, item, nullptr, 0, 0, false, false);
}

// A new owned action block of size bytes; an owned block of at least keep bytes is reused.
uint8_t* ActionBlock(TKcItem* item, uint32_t size, uint32_t keep)
{
    bool owned = item->itemFlags & kTKItemKindOwned;
    if (owned && item->kind && keep && TKMemSize(item->kind) >= keep) return item->kind;
    if (owned) TKMemFree(item->kind);
    item->kind = static_cast<uint8_t*>(TKMemAlloc(kTKGeneralPool, size, 0, 0));
    item->itemFlags |= kTKItemKindOwned;
    return item->kind;
}

void DropCommand(TKcItem* item)
{
    delete item->prepared;
    item->prepared = nullptr;
}

TKcItem* CustomItemOf(uint32_t id)
{
    TKcMenuBar* bar = TKAppMenuBar();
    TKcItem* item = bar ? TKMenuGetItem(bar, id) : nullptr;
    return item && item->CastTo(kTKcCustomItemId) ? item : nullptr;
}

}  // namespace

uint32_t TKNextChangeStamp() { return ++gStamp; }

TKcCmdRecord::TKcCmdRecord(uint32_t commandId, uint32_t argCount, uint16_t mode)
    : TKcBasicObject(kTKModeBase), id(commandId), count(argCount)
{
    args = static_cast<TKValue*>(
        TKMemAlloc(kTKGeneralPool, uint32_t((count ? count : 1) * sizeof(TKValue)), kTKMemZeroFill, 0));
    for (uint32_t i = 0; i < count; ++i) TKValueInitRecord(&args[i]);
    TKConstructed(this, mode);
}

TKcCmdRecord::~TKcCmdRecord()
{
    for (uint32_t i = 0; i < count; ++i) TKValueClear(&args[i]);
    TKMemFree(args);
}

TKcItem::TKcItem(uint16_t mode)
{
    classTag = "Item";
    TKConstructed(this, mode);
}

TKcItem::~TKcItem()
{
    if (itemFlags & kTKItemTextOwned) TKMemFree(reinterpret_cast<void*>(text));
    if (itemFlags & kTKItemHelpOwned) TKMemFree(reinterpret_cast<void*>(help));
    if (entries && entries->native && !(itemFlags & kTKItemNativeBorrowed))
        TKNativeMenuDestroy(entries->native);
    FreeTable(entries);
    if (itemFlags & kTKItemKindOwned) TKMemFree(kind);
    delete prepared;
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

uint32_t TKcItem::HasAction() { return kind ? 1 : 0; }

void TKcItem::CountUse(uint16_t) {}

TKcItem* TKcItem::Clone()
{
    auto* copy = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
    copy->itemFlags =
        (itemFlags & 0x1FFFFF & ~(kTKItemTextOwned | kTKItemHelpOwned | kTKItemKindOwned)) | kTKItemMade;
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
    copy->codePage = codePage;
    copy->shortValue = shortValue;
    copy->commandId = commandId;
    copy->shortcut = shortcut;
    copy->windowIds[0] = windowIds[0];
    copy->windowIds[1] = windowIds[1];
    if (kind && (itemFlags & kTKItemKindOwned)) {
        uint32_t length = TemplateLength(this);
        copy->kind = static_cast<uint8_t*>(TKMemAlloc(kTKGeneralPool, length, 0, 0));
        std::memcpy(copy->kind, kind, length);
        copy->itemFlags |= kTKItemKindOwned;
    } else {
        copy->kind = kind;
    }
    if (entries) {
        copy->entries = CopyTable(entries);
        copy->itemFlags |= kTKItemTableOwned | kTKItemNativeNew;
    }
    return copy;
}

void TKItemSetFlags(TKcItem* item, uint32_t bits, bool on, uint16_t undoMode)
{
    if (undoMode == kTKUndoMode) TKUndoSaveMasked(&item->itemFlags, bits, undoMode);
    if (on)
        item->itemFlags |= bits;
    else
        item->itemFlags &= ~bits;
}

bool TKItemEnable(TKcItem* item, bool shown, uint16_t undoMode)
{
    bool hidden = item->itemFlags & kTKItemHidden;
    if (hidden != shown) return false;
    TKItemSetFlags(item, kTKItemHidden, !shown, undoMode);
    return true;
}

void TKItemSetTextRes(TKcItem* item, uint32_t id, uint16_t undoMode)
{
    TKUndoSaveWord(&item->stamp, undoMode);
    DropText(item, &item->text, kTKItemTextOwned, undoMode);
    item->stamp = TKNextChangeStamp();
    item->text = id;
    TKItemSetFlags(item, kTKItemTextOwned, false, undoMode);
}

void TKItemSetHelpRes(TKcItem* item, uint32_t id, uint16_t undoMode)
{
    DropText(item, &item->help, kTKItemHelpOwned, undoMode);
    item->help = id;
    TKItemSetFlags(item, kTKItemHelpOwned, false, undoMode);
}

TKcCmdRecord* TKMenuItemCommand(TKcItem* item)
{
    if (item->prepared) return item->prepared;
    const uint8_t* t = item->kind;
    if (!t || (t[0] != kOpCall && t[0] != kOpDeliver)) return nullptr;
    uint32_t id = Read32(t + 1);
    uint32_t count = t[5];
    if (t[0] == kOpDeliver) count = 0;
    auto* record = new (kTKAllocUnmanaged, kTKGeneralPool) TKcCmdRecord(id, count, kTKAllocUnmanaged);
    for (uint32_t i = 0; i < count; ++i) TKValueSet(&record->args[i], Read32(t + 6 + i * 4), kTKValLong);
    item->prepared = record;
    return record;
}

TKValue* TKMenuItemArgument(TKcItem* item, uint32_t n)
{
    TKcCmdRecord* record = TKMenuItemCommand(item);
    if (!record || n == 0 || n > record->count) return nullptr;
    return &record->args[n - 1];
}

void TKMenuItemGetArgument(TKcItem* item, uint32_t n, TKValue* value)
{
    TKValue* argument = TKMenuItemArgument(item, n);
    if (!argument) return;
    TKValueClear(value);
    value->payload = argument->payload;
    value->type = kTKValLong;
    value->flags = 0;
}

void TKMenuSetActionCommand(TKcItem* item, uint32_t commandId)
{
    uint8_t* block = ActionBlock(item, 7, 8);
    block[0] = kOpDeliver;
    Put32(block + 1, commandId);
    block[5] = 0;
    block[6] = kTKTemplateEnd;
    DropCommand(item);
}

void TKMenuSetActionCall(TKcItem* item, uint32_t commandId, uint8_t count, const uint32_t* values)
{
    uint8_t* block = ActionBlock(item, uint32_t(count) * 4 + 7, 0);
    block[0] = kOpCall;
    Put32(block + 1, commandId);
    block[5] = count;
    for (uint8_t i = 0; i < count; ++i) Put32(block + 6 + i * 4, values ? values[i] : 0);
    block[6 + count * 4] = kTKTemplateEnd;
    DropCommand(item);
}

uint8_t* TKMenuSetActionCallApp(TKcItem* item, uint16_t value)
{
    uint8_t* block = ActionBlock(item, 6, 7);
    block[0] = kOpCallApp;
    Put32(block + 1, value);
    block[5] = kTKTemplateEnd;
    DropCommand(item);
    return block + 5;
}

void TKActivateCustomItem(uint32_t id, uint16_t undoMode)
{
    if (TKcItem* item = CustomItemOf(id)) item->CountUse(undoMode);
}

void TKDeactivateCustomItem(uint32_t id, uint16_t undoMode)
{
    if (TKcItem* item = CustomItemOf(id)) item->Release(undoMode);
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
    if (!(t->entries[index].flags & kTKEntrySeparator))
        TKDeactivateCustomItem(t->entries[index].id, undoMode);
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

void TKItemTableRemoveCommand(TKcItem* item, uint32_t id, uint16_t undoMode)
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

void TKMenuItemShareHandle(TKcItem* item, HMENU handle)
{
    TKItemSetNativeMenu(item, handle);
    item->itemFlags |= kTKItemNativeBorrowed;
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
