// Finding the tool of an id in the registry and creating objects through its factory.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"

namespace {

TKToolRegistry* gAppRegistry = nullptr;

// The texts of a tool come from its resource module once it is loaded; a text is no reason
// to load a tool, so until then (and for tools this build does not hold) the main module
// answers.
uint32_t ResourceModuleOf(uint32_t toolId)
{
    TKcTool* tool = nullptr;
    if (toolId == kTKBareToolId || toolId == kTKFrameworkToolId) {
        tool = gAppRegistry->frameworkTool;
    } else {
        for (uint16_t i = 0; i < gAppRegistry->toolCount && !tool; ++i)
            if (gAppRegistry->tools[i].toolId == toolId) tool = gAppRegistry->tools[i].tool;
    }
    if (!tool) return TKGetMainModule();
    return tool->resourceModule ? tool->resourceModule : tool->module;
}

}  // namespace

void TKSetAppToolRegistry(TKToolRegistry* registry)
{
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

TKcObject* TKFindClassObject(TKClassId id, TKcMemberIface** iface)
{
    TKcObject* serving = nullptr;
    TKcMemberIface* found = TKFindCommandTarget(0, id, &serving, nullptr, nullptr);
    if (iface) *iface = found;
    return found ? serving : nullptr;
}
