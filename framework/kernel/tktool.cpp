// The tool base class and the framework's tool class.
#include "framework/kernel/tktool.h"

#include "platform/win32/w32module.h"

#include <new>

TKcTool::TKcTool(uint32_t module, uint16_t zone) : module(module)
{
    classTag = "Tool";
    // The destructor hands this cell to TKPtrFree, so it has to be initialised here even if no
    // menu bar is ever attached.
    TKPtrCellInit(&menuBar);
    TKConstructed(this, zone);
}

TKcTool::~TKcTool()
{
    uint32_t resources = resourceModule;
    resourceModule = 0;
    // TKLoadTool stores the code library in both fields when the entry names no resource library,
    // and that one must not be freed here.
    if (resources && resources != module) {
        // The framework tool's modules are shared by the tools that have no resources of their own.
        TKToolRegistry* registry = TKAppToolRegistry();
        TKcTool* framework = registry ? registry->frameworkTool : nullptr;
        // The framework tool does not count as sharing with itself, so it does free a separate
        // resource module of its own. With no registry or framework tool, nothing counts as
        // shared.
        bool shared = framework && framework != this &&
                      (resources == framework->resourceModule || resources == framework->module);
        if (!shared) FreeLibrary(resources);
    }
    TKPtrFree(&menuBar, 0);
}

TKcObject* TKcTool::GetNamedObject() { return nullptr; }
TKClassId TKcTool::GetClassId() { return 0; }
TKcObject* TKcTool::CreateObjectEx(TKClassId, TKcObject*, TKcObject*, TKArgRecord*, uint32_t, uint16_t)
{
    return nullptr;
}
void TKcTool::Initialise() {}
uint32_t TKcTool::HandleRequest(uint32_t, uintptr_t, const void*, uint32_t) { return 0; }

VRDcTool::VRDcTool(uint32_t module, uint16_t mode) : TKcTool(module, kTKModeBase)
{
    // The base was completed with kTKModeBase only; the caller's mode is applied here, once the
    // derived part exists.
    TKConstructed(this, mode);
}

TKcObject* VRDcTool::CreateObject(TKClassId, TKcObject*, TKcObject*, uint16_t) { return nullptr; }
uint32_t VRDcTool::GetToolCaption(char*, uint32_t) { return 0; }
uint32_t VRDcTool::GetToolShortCaption(char*, uint32_t) { return 0; }

TKcTool* VRDToolCtor(void* memory, uint32_t module, uint16_t mode)
{
    return ::new (memory) VRDcTool(module, mode);
}
