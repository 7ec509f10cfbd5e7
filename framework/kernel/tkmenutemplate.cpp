// Item templates: the byte code that sets an item up when its bar is built and, kept as the
// item's action, sends its command when it is chosen. Operands are unaligned little-endian;
// data offsets count from the template data (resource 306). Bytes that no opcode names are
// skipped. A template or an offset that leaves its data is refused with kTKErrReadFailed.
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkmenubar_internal.h"
#include "framework/kernel/tktool.h"

#include <algorithm>
#include <cstring>

namespace {

void (*gFocusCommand)(uint32_t) = nullptr;

// Where a run may read: the template's bytes (end null: an owned block, which ends with its
// end byte) and the template data that offsets point into.
struct Bounds {
    const uint8_t* end;
    const uint8_t* base;
    size_t baseSize;  // 0: not checked
};

class Reader {
public:
    Reader(const uint8_t* at, const Bounds& b) : at_(at), bounds_(b) {}
    const uint8_t* At() const { return at_; }
    uint8_t Byte()
    {
        Need(1);
        return *at_++;
    }
    uint32_t Word()
    {
        Need(4);
        uint32_t v;
        std::memcpy(&v, at_, 4);
        at_ += 4;
        return v;
    }
    void Skip(size_t n)
    {
        Need(n);
        at_ += n;
    }
    // The data at the offset, n bytes of it.
    const uint8_t* Data(uint32_t offset, size_t n) const
    {
        if (!bounds_.base) TKThrow(kTKErrReadFailed);
        if (bounds_.baseSize && (offset > bounds_.baseSize || n > bounds_.baseSize - offset))
            TKThrow(kTKErrReadFailed);
        return bounds_.base + offset;
    }

private:
    void Need(size_t n) const
    {
        if (bounds_.end && (at_ > bounds_.end || size_t(bounds_.end - at_) < n)) TKThrow(kTKErrReadFailed);
    }
    const uint8_t* at_;
    Bounds bounds_;
};

// A tool of the registry that is not loaded yet knows its members only once it is: the tool
// of a command is loaded before the command is looked up.
void LoadToolOf(uint32_t id)
{
    TKToolRegistry* registry = TKAppToolRegistry();
    const TKClassId toolId = TKToolIdOf(id);
    for (uint16_t i = 0; registry && i < registry->toolCount; ++i)
        if (registry->tools[i].toolId == toolId && !registry->tools[i].tool)
            TKLoadTool(registry, &registry->tools[i]);
}

// 'F': the command with as many typed values as it takes: the given integers, then empty
// ones; integers beyond its count are dropped.
void CallCommand(uint32_t id, const std::vector<uint32_t>& given, uintptr_t argument)
{
    TKcAppl* app = TKGetApp();
    if (!app) return;
    LoadToolOf(id);
    uint32_t count = TKCommandArgCount(id);
    std::vector<TKValue> args(count ? count : 1);
    for (TKValue& v : args) TKValueInitRecord(&v);
    for (uint32_t i = 0; i < count && i < given.size(); ++i) TKValueSet(&args[i], given[i], kTKValLong);
    TKCaught caught = TKCatch([&] {
        app->ExecuteCommand(nullptr, reinterpret_cast<TKcObject*>(argument), id, args.data(), count, 0);
    });
    for (TKValue& v : args) TKValueClear(&v);
    if (caught) TKThrow(caught.code);
}

// 'h': the item's availability, and with updateIds that of its command too.
void SetAvailable(TKcMenuBar* bar, TKcItem* item, uint32_t currentId, bool available, bool updateIds)
{
    TKItemSetFlags(item, kTKItemDisabled, !available, 0);
    if (!updateIds) return;
    TKcCmdRecord* record = TKMenuItemCommand(item);
    uint32_t id = record ? record->id : item->commandId ? item->commandId : currentId;
    if (bar) {
        auto& list = bar->templateDisabled;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
        if (!available) list.push_back(id);
    }
    if (available)
        TKEnableId(id);
    else
        TKDisableId(id);
}

// 'm': the entry table from the template data; entries that are not separators count a use
// of a script-made item of their id.
void SetEntries(TKcItem* item, const uint8_t* data, uint8_t count)
{
    TKMenuEntryTable* t = TKItemOwnTable(item);
    TKMemFree(t->entries);
    t->entries = nullptr;
    t->count = 0;
    if (count) {
        t->entries = static_cast<TKMenuEntry*>(TKMemAlloc(kTKGeneralPool, count * sizeof(TKMenuEntry), 0, 0));
        std::memcpy(t->entries, data, count * sizeof(TKMenuEntry));
        t->count = count;
    }
    TKMemFree(t->stamps);
    t->stamps = nullptr;
    t->present.bits.clear();
    for (uint8_t i = 0; i < count; ++i)
        if (!(t->entries[i].flags & kTKEntrySeparator)) TKActivateCustomItem(t->entries[i].id, 0);
    TKItemSetNativeMenu(item, 0);
}

uint32_t Run(TKcMenuBar* bar, const uint8_t** cursor, TKcItem* item, const Bounds& bounds, uint32_t currentId,
             uintptr_t argument, bool updateIds, bool execute)
{
    Reader r(*cursor, bounds);
    const uint8_t* start = *cursor;
    for (;;) {
        uint8_t op = r.Byte();
        if (op == kTKTemplateEnd) break;
        switch (op) {
        case 'F':
        case 'P': {
            uint32_t id = r.Word();
            uint8_t n = r.Byte();
            std::vector<uint32_t> given(n);
            for (uint32_t& v : given) v = r.Word();
            if (!execute) break;
            if (op == 'F')
                CallCommand(id, given, argument);
            else if (gFocusCommand)
                gFocusCommand(id);
            break;
        }
        case 'O': {
            uint32_t id = r.Word();
            if (execute)
                if (TKcAppl* app = TKGetApp()) app->CallAppCommand(id, 0, 0);
            break;
        }
        case 'U':
        case 'V': {
            uint32_t v = op == 'U' ? r.Word() : 0;
            if (execute && item)
                if (TKcAppl* app = TKGetApp())
                    app->SetCommandValue(nullptr, nullptr, item->commandId ? item->commandId : currentId, v,
                                         op == 'V');
            break;
        }
        case 'd':
        case 'e': {
            uint32_t id = r.Word();
            if (!execute || !item) break;
            if (op == 'd')
                TKItemSetTextRes(item, id, 0);
            else
                TKItemSetHelpRes(item, id, 0);
            break;
        }
        case 'g': {
            uint8_t b = r.Byte();
            if (execute && item) TKItemSetFlags(item, kTKItemChecked, b != 0, 0);
            break;
        }
        case 'h': {
            uint8_t b = r.Byte();
            if (execute && item) SetAvailable(bar, item, currentId, b != 0, updateIds);
            break;
        }
        case 'i':
        case 'j': {
            uint32_t windowId = r.Word();
            if (!execute || !item) break;
            item->windowIds[op == 'i' ? 0 : 1] = windowId;
            if (bar) TKMenuMapWindowId(bar, currentId, windowId);
            break;
        }
        case 'k':
        case 'l':
        case 'p':
        case 'q':
        case 'r':
        case 's':
        case 't': {
            uint32_t v = r.Word();
            if (!execute || !item) break;
            if (op == 'k') item->value = v;
            if (op == 'l') item->shortcut = v;
            if (op == 'p') TKItemOwnTable(item)->value = v;
            if (op == 'q') item->shortValue = uint16_t(v);
            if (op == 'r') item->commandId = v;
            if (op == 's') item->itemFlags |= v;
            if (op == 't') item->acceptance |= v;
            break;
        }
        case 'm': {
            uint8_t n = r.Byte();
            uint32_t offset = r.Word();
            if (execute && item) SetEntries(item, r.Data(offset, n * sizeof(TKMenuEntry)), n);
            break;
        }
        case 'n': {
            uint32_t offset = r.Word();
            if (!execute || !item) break;
            const uint8_t* action = r.Data(offset, 1);
            if (item->itemFlags & kTKItemKindOwned) TKMemFree(item->kind);
            item->kind = const_cast<uint8_t*>(action);
            item->itemFlags &= ~kTKItemKindOwned;
            delete item->prepared;
            item->prepared = nullptr;
            break;
        }
        case 'o': {
            uint32_t id = r.Word();
            if (!bar) break;
            item = execute ? TKMenuFindItem(bar, id) : TKMenuGetItem(bar, id);
            currentId = id;
            break;
        }
        case 'u':
            if (execute && item) TKItemEnable(item, false, 0);
            break;
        case 'v': {
            r.Skip(3);
            uint32_t offset = r.Word();
            if (!execute || !item) break;
            uint32_t key;
            std::memcpy(&key, r.Data(offset, 8) + 4, 4);
            item->shortcut = key;
            break;
        }
        default:
            break;
        }
    }
    *cursor = r.At();
    return uint32_t(r.At() - start);
}

}  // namespace

uint32_t TKRunItemTemplate(TKcMenuBar* bar, const uint8_t** cursor, TKcItem* item, const uint8_t* base,
                           uint32_t currentId, uintptr_t argument, bool updateIds, bool execute)
{
    Bounds bounds{nullptr, base, 0};
    if (!base && bar) {
        bounds.base = bar->templateData;
        bounds.baseSize = bar->templateData ? bar->templateSize : 0;
    }
    // An action that lies in the bar's template data reads no further than its end.
    if (bar && bar->templateData && *cursor >= bar->templateData &&
        *cursor < bar->templateData + bar->templateSize)
        bounds.end = bar->templateData + bar->templateSize;
    return Run(bar, cursor, item, bounds, currentId, argument, updateIds, execute);
}

uint32_t TKRunItemTemplateIn(TKcMenuBar* bar, const uint8_t** cursor, const uint8_t* end, TKcItem* item,
                             uint32_t currentId)
{
    Bounds bounds{end, bar->templateData, bar->templateData ? bar->templateSize : 0};
    return Run(bar, cursor, item, bounds, currentId, 0, false, true);
}

void TKSetMenuFocusCommand(void (*deliver)(uint32_t)) { gFocusCommand = deliver; }
