// The TRAITS, FMEM and RIDIDIRI tools with their class factories.
#include "shell/vrdsmalltools.h"

#include "framework/kernel/tkframe.h"
#include "shell/vrdfmemobject.h"
#include "shell/vrdrecorderset.h"

namespace {

TKcNRoot* NamedOf(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

TKcObject* MakeNothing(TKcTool*, TKClassId, TKcObject*, uint16_t) { return nullptr; }

TKcObject* MakeFMem(TKcTool*, TKClassId classId, TKcObject* owner, uint16_t)
{
    if (classId != kFMEMcFMemId) return nullptr;
    return new (kTKAllocTracked, kTKGeneralPool) FMEMcFMem(NamedOf(owner), kTKAllocTracked);
}

TKcObject* MakeRecorder(TKcTool* tool, TKClassId, TKcObject* owner, uint16_t)
{
    return new (kTKAllocTracked, kTKGeneralPool) LTcDSet(tool, NamedOf(owner), kTKAllocTracked);
}

}  // namespace

VRDcSmallTool::VRDcSmallTool(uint32_t codeModule, Factory factory)
    : TKcTool(codeModule, kTKModeBase), factory_(factory)
{
    classTag = "STol";
    TKConstructed(this, kTKAllocTracked);
}

TKcObject* VRDcSmallTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    return factory_(this, classId, owner, mode);
}

TKcTool* TRAITSToolCt(uint32_t module)
{
    return new (kTKAllocTracked, kTKGeneralPool) VRDcSmallTool(module, MakeNothing);
}

TKcTool* FMEMToolCt(uint32_t module)
{
    return new (kTKAllocTracked, kTKGeneralPool) VRDcSmallTool(module, MakeFMem);
}

TKcTool* RIDIDIRIToolCt(uint32_t module)
{
    return new (kTKAllocTracked, kTKGeneralPool) VRDcSmallTool(module, MakeRecorder);
}
