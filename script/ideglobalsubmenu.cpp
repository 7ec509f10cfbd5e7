// The global subs' entries in the Macro menu of every frame: each a command item of its own at
// the head of the menu, in the order the subs were made, a separator between them and the
// menu's own entries. Picking one runs its procedure as a task once the menu has gone.
#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtop.h"
#include "script/ideglobalsubs.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kTaskPriority = 63;
constexpr uint16_t kTaskFlags = 0x2801;  // ready, deleted after its one run or its error
constexpr size_t kPromptChars = 768;

// The entries the global subs put into the menus, counted over every module.
uint16_t gCustomItems = 0;

// Runs the sub of the module's entry, when the module and the entry are still there.
class ExecuteTask final : public TKcTask {
public:
    ExecuteTask(WKVIcTool* tool, IDEcMViewDSet* module, uint32_t commandId)
        : TKcTask("ExecuteIdeCustomMenu", nullptr, kTaskPriority, 0, kTaskFlags, kTKAllocUnmanaged),
          tool(tool),
          module(module),
          commandId(commandId)
    {
    }
    void Run() override
    {
        if (WKVITool() != tool || !IDEModuleIsLive(tool, module)) return;
        for (IDEGlobalSub& sub : module->globalSubs)
            if (sub.menuPresent && sub.commandId == commandId) return IDERunGlobalSub(&sub);
    }
    WKVIcTool* tool;
    IDEcMViewDSet* module;
    uint32_t commandId;
};

// A global sub's entry: picking it makes the task that runs the sub.
class GlobalSubItem final : public TKcItem {
public:
    GlobalSubItem(IDEcMViewDSet* module) : TKcItem(kTKAllocUnmanaged), module(module) {}
    uint32_t HasAction() override { return 1; }
    void Run(TKcMenuBar*, uintptr_t) override
    {
        new (kTKAllocUnmanaged, kTKGeneralPool) ExecuteTask(module->tool, module, commandId);
    }
    IDEcMViewDSet* module;
    uint32_t commandId = 0;
};

// The Macro popup of every frame's bar, each popup once (frames that share it are one).
std::vector<TKcItem*> MacroMenus()
{
    std::vector<TKcMenuBar*> bars;
    TKWindowTreeForEach(
        [](TKcWindow* window, uintptr_t argument) -> uint32_t {
            auto* found = reinterpret_cast<std::vector<TKcMenuBar*>*>(argument);
            TKFrameLink* link = TKFrameLinkOf(window);
            TKcMenuPart* part = link ? link->MenuPart() : nullptr;
            if (part && part->bar && std::find(found->begin(), found->end(), part->bar) == found->end())
                found->push_back(part->bar);
            return 0;
        },
        reinterpret_cast<uintptr_t>(&bars));
    std::vector<TKcItem*> menus;
    for (TKcMenuBar* bar : bars) {
        if (!TKMenuHasItem(bar, kIDEMenuMacro)) continue;
        TKcItem* menu = TKMenuFindItem(bar, kIDEMenuMacro);
        if (menu && std::find(menus.begin(), menus.end(), menu) == menus.end()) menus.push_back(menu);
    }
    return menus;
}

uint32_t Entries(const TKcItem* menu) { return menu->entries ? menu->entries->count : 0; }

// The prompt shown: the given one, else the default naming the procedure.
std::string PromptOf(const IDEGlobalSub* sub, const char* prompt)
{
    if (prompt && *prompt) return prompt;
    std::string text = WKVIText(sub->module->tool, kIDEDefaultPromptText);
    if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, sub->procedure);
    if (text.size() > kPromptChars) text.resize(kPromptChars);
    return text;
}

void SetTexts(TKcItem* item, const IDEGlobalSub* sub, const char* text, const char* prompt)
{
    TKItemSetText(item, text, 0);
    TKItemSetHelpText(item, PromptOf(sub, prompt).c_str(), 0);
}

}  // namespace

uint32_t IDEMenuAddItem(IDEGlobalSub* sub, const char* text, const char* prompt)
{
    TKcMenuBar* app = TKAppMenuBar();
    if (!app) TKThrow(kTKErrMenuPosition);
    auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) GlobalSubItem(sub->module);
    item->AddRef(0);
    uint32_t id = 0;
    const TKCaught caught = TKCatch([&] {
        SetTexts(item, sub, text, prompt);
        id = TKMenuSetItem(app, item, kTKMenuAppend);
    });
    item->commandId = id;
    item->Release(0);
    if (caught) TKThrow(caught.code);
    bool changed = false;
    for (TKcItem* menu : MacroMenus()) {
        if (!gCustomItems) {
            changed |= TKItemEnable(menu, true, 0);
            if (Entries(menu)) TKMenuInsertEntry(menu, -1, 0, false, 0);
        }
        TKMenuInsertEntry(menu, int32_t(id), gCustomItems, false, 0);
    }
    ++gCustomItems;
    if (changed) TKRefreshAllMenuBars();
    return id;
}

void IDEMenuUpdateItem(IDEGlobalSub* sub, const char* text, const char* prompt)
{
    TKcMenuBar* app = TKAppMenuBar();
    if (TKcItem* item = app ? TKMenuGetItem(app, sub->commandId) : nullptr) SetTexts(item, sub, text, prompt);
    TKRefreshAllMenuBars();
}

void IDEMenuRemoveItem(uint32_t commandId)
{
    if (gCustomItems) --gCustomItems;
    for (TKcItem* menu : MacroMenus()) {
        TKItemTableRemoveCommand(menu, commandId, 0);
        if (!gCustomItems && Entries(menu) && (menu->entries->entries[0].flags & kTKEntrySeparator))
            TKItemTableRemove(menu, 0, 0);
        if (!Entries(menu)) TKItemEnable(menu, false, 0);
    }
    if (TKcMenuBar* app = TKAppMenuBar()) TKMenuClearId(app, commandId);
    TKRefreshAllMenuBars();
}
