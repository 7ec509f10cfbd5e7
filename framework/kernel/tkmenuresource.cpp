// Menu bars built from a tool's menu resources: resource 305 lists the items, each command id
// followed by its template, then the offset of the shortcut table; resource 306 holds the
// template data and the shortcut table, and stays loaded while the bar lives. A tool that
// has no menu resources gets an empty bar under the framework's.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkmenubar_internal.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32resource.h"

#include <cstring>

namespace {

constexpr uint16_t kItemsType = 305;
constexpr uint16_t kTemplatesType = 306;
constexpr uint32_t kItemsHeader = 11;

// A loaded resource's bytes, or null and 0.
const uint8_t* Bytes(uint32_t module, uint16_t type, uint16_t id, uint32_t handle, uint32_t* size)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    *size = found ? SizeofResource(module, found) : 0;
    return handle ? static_cast<const uint8_t*>(LockResource(handle)) : nullptr;
}

class Cursor {
public:
    Cursor(const uint8_t* data, uint32_t size) : at_(data), end_(data + size) {}
    uint32_t Word(size_t bytes)  // 1, 2 or 4 bytes
    {
        if (size_t(end_ - at_) < bytes) TKThrow(kTKErrReadFailed);
        uint32_t v = 0;
        std::memcpy(&v, at_, bytes);
        at_ += bytes;
        return v;
    }
    void Skip(size_t bytes)
    {
        if (size_t(end_ - at_) < bytes) TKThrow(kTKErrReadFailed);
        at_ += bytes;
    }
    const uint8_t*& At() { return at_; }
    const uint8_t* End() const { return end_; }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

// The shortcut table at the offset of resource 306: a count byte, three bytes, then pairs
// {command id, key code}.
void LoadShortcuts(TKcMenuBar* bar, uint32_t offset)
{
    if (offset > bar->templateSize) TKThrow(kTKErrReadFailed);
    Cursor table(bar->templateData + offset, bar->templateSize - offset);
    uint32_t n = table.Word(1);
    table.Skip(3);
    TKUndoSavepoint();
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t command = table.Word(4);
        uint32_t key = table.Word(4);
        bar->shortcuts[key] = command;
    }
}

}  // namespace

TKcMenuBar* TKMenuBarFromResources(TKcMenuBar* parent, uint32_t toolId, uint32_t module)
{
    auto id = uint16_t(((toolId >> 18) & 0x3F) + 1);
    TKMarkScope frame;
    uint32_t items = TKLoadResource(module, kItemsType, id, kTKCleanupFrame);
    if (!items) return nullptr;
    uint32_t size = 0;
    const uint8_t* data = Bytes(module, kItemsType, id, items, &size);
    if (!data || size < kItemsHeader) TKThrow(kTKErrReadFailed);
    Cursor in(data, size);
    in.Skip(7);
    uint32_t count = in.Word(2);
    uint32_t slots = in.Word(2);
    auto* bar = new (kTKAllocOnError, kTKGeneralPool) TKcMenuBar(parent, slots, toolId, 0);
    bar->resource306 = TKLoadResource(module, kTemplatesType, id, 0);
    bar->templateData = Bytes(module, kTemplatesType, id, bar->resource306, &bar->templateSize);
    uint32_t withKeys = 0;
    bar->builtItems.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t command = in.Word(4);
        auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
        item->AddRef(0);
        bar->builtItems.push_back(item);
        item->itemFlags &= ~kTKItemMade;
        TKRunItemTemplateIn(bar, &in.At(), in.End(), item, command);
        TKMenuSetItem(bar, item, command);
        if (item->shortcut) ++withKeys;
    }
    if (withKeys && in.Word(1) == kTKShortcutTable) LoadShortcuts(bar, in.Word(4));
    return bar;
}

void TKToolAttachMenuBar(TKcTool* tool, const TKToolEntry* entry)
{
    if (tool->menuBar.object) return;
    TKToolRegistry* registry = TKAppToolRegistry();
    TKcTool* framework = registry ? registry->frameworkTool : nullptr;
    auto* parent = framework ? static_cast<TKcMenuBar*>(framework->menuBar.object) : nullptr;
    TKcMenuBar* bar = nullptr;
    if (entry->flags & kTKToolHasMenuResource)
        bar = TKMenuBarFromResources(parent, entry->toolId,
                                     tool->resourceModule ? tool->resourceModule : tool->module);
    if (!bar) bar = new (kTKAllocTracked, kTKGeneralPool) TKcMenuBar(parent, 0, entry->toolId, 0);
    TKPtrSet(&tool->menuBar, bar);
}

void TKToolShareMenus(TKcTool* tool)
{
    TKcMenuBar* app = TKAppMenuBar();
    if (!app || tool->menuBar.object) return;
    TKcMenuBar* bar = TKMenuBarFromResources(app, tool->toolId, tool->resourceModule);
    if (!bar) return;
    // The tool's bar keeps the item templates loaded while the application's bar runs them.
    TKPtrSet(&tool->menuBar, bar);
    // The tool's items are those where its popups differ from the application's.
    for (uint32_t index = 0; index < app->popups.size() && index < bar->popups.size(); ++index) {
        TKcMenuPopup* mine = bar->popups[index];
        TKcMenuPopup* theirs = app->popups[index];
        if (!mine || mine == theirs) continue;
        for (uint32_t position = 0; position < mine->Positions(); ++position)
            if (TKcItem* item = mine->At(position); item && item != (theirs ? theirs->At(position) : nullptr))
                TKMenuSetItem(app, item, TKMenuComposeId(bar, index, position));
    }
}
