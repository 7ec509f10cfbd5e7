// Item operations of menus: owned texts and help texts (with the change stamp), the texts
// read back, the kind records that commands write, and the native id of a command.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwplatform.h"

#include <cstring>

namespace {

constexpr uint8_t kKindEnd = 150;

// Frees an owned text, the free logged under the undo mode; a string id is logged as it was.
void DropText(TKcItem* item, uintptr_t* field, uint32_t ownedFlag, uint16_t undoMode)
{
    TKUndoSaveWord(reinterpret_cast<void**>(field), undoMode);
    if (item->itemFlags & ownedFlag) TKUndoFree(reinterpret_cast<void*>(*field), undoMode);
    *field = 0;
}

uint32_t CopyOut(uintptr_t field, bool owned, char* buffer, uint32_t size)
{
    if (!size) return 0;
    buffer[0] = 0;
    if (owned) {
        const char* text = reinterpret_cast<const char*>(field);
        if (!text) return 0;
        std::strncpy(buffer, text, size - 1);
        buffer[size - 1] = 0;
    } else if (field) {
        TKLoadStringTrunc(uint32_t(field), buffer, size);
    }
    return uint32_t(std::strlen(buffer));
}

// The kind record block: a new block of size bytes, or the owned one when it is at least keep
// bytes long.
uint8_t* KindBlock(TKcItem* item, size_t size, size_t keep)
{
    bool owned = item->itemFlags & kTKItemKindOwned;
    if (owned && item->kind && keep && TKMemSize(item->kind) >= keep) return item->kind;
    if (owned) TKMemFree(item->kind);
    item->kind = static_cast<uint8_t*>(TKMemAlloc(kTKGeneralPool, uint32_t(size), 0, 0));
    return item->kind;
}

void DropPrepared(TKcItem* item)
{
    delete item->prepared;
    item->prepared = nullptr;
}

void Put32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }

}  // namespace

uint32_t TKItemGetText(TKcItem* item, char* buffer, uint32_t size)
{
    return CopyOut(item->text, item->itemFlags & kTKItemTextOwned, buffer, size);
}

uint32_t TKItemGetHelpText(TKcItem* item, char* buffer, uint32_t size)
{
    return CopyOut(item->help, item->itemFlags & kTKItemHelpOwned, buffer, size);
}

void TKItemSetText(TKcItem* item, const char* text, uint16_t undoMode)
{
    TKUndoSaveWord(&item->stamp, undoMode);
    char* copy = text ? TKStrDupIn(kTKGeneralPool, 0, 0, text) : nullptr;
    DropText(item, &item->text, kTKItemTextOwned, undoMode);
    item->text = reinterpret_cast<uintptr_t>(copy);
    TKItemSetFlags(item, kTKItemTextOwned, true, undoMode);
    item->stamp = TKNextChangeStamp();
}

void TKItemSetHelpText(TKcItem* item, const char* text, uint16_t undoMode)
{
    char* copy = text ? TKStrDupIn(kTKGeneralPool, 0, 0, text) : nullptr;
    DropText(item, &item->help, kTKItemHelpOwned, undoMode);
    item->help = reinterpret_cast<uintptr_t>(copy);
    TKItemSetFlags(item, kTKItemHelpOwned, true, undoMode);
}

TKcItem* TKCmdItemUpdate(TKcObject* object, uint32_t id, uint32_t changes, const char* text, const char* help,
                         uint32_t value, uint32_t value2, uint32_t kind, uint32_t kindValue, uint8_t argCount,
                         const uint32_t* args, uint32_t data)
{
    TKcItem* item = TKFrameFindMenuItem(object, id);
    if (!item) return nullptr;
    if (changes & kTKCmdText) TKItemSetText(item, text, 0);
    if (changes & kTKCmdHelp) TKItemSetHelpText(item, help, 0);
    if (changes & kTKCmdData) item->data = data;
    if (changes & kTKCmdValue) item->value = value;
    if (changes & kTKCmdValue2) item->value2 = value2;
    if (changes & kTKCmdKind) {
        uint8_t* r = nullptr;
        switch (kind) {
        case 1: {
            if (item->itemFlags & kTKItemKindOwned) TKMemFree(item->kind);
            item->kind = nullptr;
            item->itemFlags &= ~kTKItemKindOwned;
            r = KindBlock(item, size_t(argCount) * 4 + 7, 0);
            r[0] = 70;
            Put32(r + 1, kindValue);
            r[5] = argCount;
            for (uint8_t i = 0; i < argCount; ++i) Put32(r + 6 + i * 4, args ? args[i] : 0);
            r[6 + argCount * 4] = kKindEnd;
            DropPrepared(item);
            break;
        }
        case 2:
            if (!(item->itemFlags & kTKItemKindOwned)) item->kind = nullptr;
            r = KindBlock(item, 6, 7);
            r[0] = 79;
            Put32(r + 1, uint32_t(int32_t(int16_t(kindValue))));
            r[5] = kKindEnd;
            break;
        case 4:
            if (!(item->itemFlags & kTKItemKindOwned)) item->kind = nullptr;
            r = KindBlock(item, 7, 8);
            r[0] = 80;
            Put32(r + 1, kindValue);
            r[5] = 0;
            r[6] = kKindEnd;
            DropPrepared(item);
            break;
        default:
            break;
        }
        if (r) item->itemFlags |= kTKItemKindOwned;
    }
    if (changes & kTKCmdEnable)
        TKItemSetFlags(item, kTKItemDisabled, false, 0);
    else if (changes & kTKCmdDisable)
        TKItemSetFlags(item, kTKItemDisabled, true, 0);
    if (changes & kTKCmdCheck)
        TKItemSetFlags(item, kTKItemChecked, true, 0);
    else if (changes & kTKCmdUncheck)
        TKItemSetFlags(item, kTKItemChecked, false, 0);
    return item;
}

uint16_t TKMenuNativeId(TKcMenuBar* bar, uint32_t id)
{
    uint32_t popup = 0, position = 0;
    if (!(id & 0x8000) || !bar || !TKMenuDecode(bar, id, &popup, &position, false)) return uint16_t(id);
    // The popup's number in the bar's ranges, so that the id the native menu gives back names
    // the same item.
    return uint16_t(TKMenuComposeId(bar, popup, position));
}
