// Finding the tool of an id in the registry and creating objects through its factory.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tktrait.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32module.h"

#include <vector>

namespace {

TKToolRegistry* gAppRegistry = nullptr;

// The language modules of tools whose texts were asked for while the tool was not loaded (0:
// the module could not be had), each loaded once and let go with the registry.
struct TextModule {
    TKClassId toolId;
    uint32_t module;
};
std::vector<TextModule> gTextModules;

uint32_t TextModuleOf(const TKToolEntry& entry)
{
    for (const TextModule& t : gTextModules)
        if (t.toolId == entry.toolId) return t.module;
    uint32_t module = 0;
    {
        // A module that is not there leaves the texts to the main module, without a report.
        TKQuietSection quiet;
        TKCatch([&] {
            module = TKLoadToolLibrary(gAppRegistry, entry.resourceLibrary,
                                       (entry.flags & kTKToolNoIntlResource) ? 0 : 1);
        });
    }
    gTextModules.push_back({entry.toolId, module});
    return module;
}

void ReleaseTextModules()
{
    for (const TextModule& t : gTextModules)
        if (t.module) FreeLibrary(t.module);
    gTextModules.clear();
}

// The texts of a tool come from its resource module. A text is no reason to load a tool:
// until it is loaded (and for tools whose code this build does not hold) its language module
// alone answers, else the main module.
uint32_t ResourceModuleOf(uint32_t toolId)
{
    TKcTool* tool = nullptr;
    const TKToolEntry* entry = nullptr;
    if (toolId == kTKBareToolId || toolId == kTKFrameworkToolId) {
        tool = gAppRegistry->frameworkTool;
    } else {
        for (uint16_t i = 0; i < gAppRegistry->toolCount && !entry; ++i)
            if (gAppRegistry->tools[i].toolId == toolId) entry = &gAppRegistry->tools[i];
        tool = entry ? entry->tool : nullptr;
    }
    if (tool) return tool->resourceModule ? tool->resourceModule : tool->module;
    if (entry && entry->resourceLibrary)
        if (uint32_t module = TextModuleOf(*entry)) return module;
    return TKGetMainModule();
}

}  // namespace

void TKSetAppToolRegistry(TKToolRegistry* registry)
{
    ReleaseTextModules();
    gAppRegistry = registry;
    TKSetToolResModuleResolver(registry ? ResourceModuleOf : nullptr);
}

TKToolRegistry* TKAppToolRegistry() { return gAppRegistry; }

namespace {

// The registry's entry of a tool id; an id it does not hold is reported.
TKToolEntry* EntryOf(TKToolRegistry* registry, TKClassId toolId)
{
    if (registry)
        for (uint16_t i = 0; i < registry->toolCount; ++i)
            if (registry->tools[i].toolId == toolId) return &registry->tools[i];
    TKReportError(kTKErrNotSupported, "Requested toolID Not Found", nullptr, nullptr, 0, 0);
    return nullptr;
}

bool IsFrameworkId(TKClassId toolId) { return toolId == kTKBareToolId || toolId == kTKFrameworkToolId; }

}  // namespace

TKcTool* TKToolFromId(TKToolRegistry* registry, TKClassId toolId)
{
    if (IsFrameworkId(toolId)) return registry ? registry->frameworkTool : nullptr;
    TKToolEntry* entry = EntryOf(registry, toolId);
    return entry ? TKLoadTool(registry, entry) : nullptr;
}

TKcTool* TKToolIfLoaded(TKToolRegistry* registry, TKClassId toolId)
{
    if (IsFrameworkId(toolId)) return registry ? registry->frameworkTool : nullptr;
    TKToolEntry* entry = EntryOf(registry, toolId);
    return entry ? entry->tool : nullptr;
}

TKcTool* TKFindToolById(TKToolRegistry* registry, TKClassId id)
{
    if (TKIsClassId(id)) return TKToolFromId(registry, TKToolIdOf(id));
    if (!registry) return nullptr;
    for (uint16_t i = 0; i < registry->classCount; ++i) {
        const TKClassMapRecord& record = registry->classMap[i];
        if (record.id == id && record.toolIndex < registry->toolCount)
            return TKLoadTool(registry, &registry->tools[record.toolIndex]);
    }
    return registry->frameworkTool;
}

TKcObject* TKToolCreateObject(TKcTool* tool, TKClassId classId, TKcObject* owner, const char* name,
                              TKcObject* attachObject, uint16_t zone, bool attachFlag)
{
    TKcObject* object = nullptr;
    {
        TKMarkScope frame;
        object = tool->CreateObject(classId, owner, attachObject, zone == kTKUndoMode ? kTKUndoMode : 2);
        if (object) {
            TKUndoSavepoint();
            auto* named = TKCastTo<TKcNRoot>(object, kTKcNRootId);
            if (attachFlag && named) named->CallHook();
            if (name && named) named->SetName(name);
        }
    }
    if (object && zone != 0 && zone != kTKUndoMode) TKRegisterCleanup(object, TKObjectAbandon, zone);
    return object;
}

TKcObject* TKCreateObject(TKcObject* owner, TKClassId classId, const char* name, TKcObject* attachObject,
                          uint16_t zone, bool attachFlag)
{
    TKcTool* tool = TKFindToolById(gAppRegistry, classId);
    return tool ? TKToolCreateObject(tool, classId, owner, name, attachObject, zone, attachFlag) : nullptr;
}

TKcObject* TKCreateObjectEx(TKcObject* requester, TKClassId classId, TKcObject* owner, TKArgRecord* args,
                            uint32_t kind, uint16_t zone, bool attach)
{
    TKcTool* tool = TKFindToolById(gAppRegistry, classId);
    TKcObject* object = nullptr;
    {
        TKMarkScope frame;
        object = tool ? tool->CreateObjectEx(classId, owner, requester, args, kind,
                                             zone == kTKUndoMode ? kTKUndoMode : 2)
                      : nullptr;
        if (!object) return nullptr;
        TKUndoSavepoint();
        if (attach)
            if (auto* trait = dynamic_cast<TKcTraitObj*>(object))
                trait->Attached(reinterpret_cast<uintptr_t>(args), kind);
    }
    if (zone != 0 && zone != kTKUndoMode) TKRegisterCleanup(object, TKObjectAbandon, zone);
    return object;
}

TKcObject* TKFindClassObject(TKClassId id, TKcMemberIface** iface)
{
    TKcObject* serving = nullptr;
    TKcMemberIface* found = TKFindCommandTarget(0, id, &serving, nullptr, nullptr);
    if (iface) *iface = found;
    return found ? serving : nullptr;
}
