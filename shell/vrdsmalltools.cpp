// The TRAITS, FMEM and RIDIDIRI tools with their class factories, the FMEM object (its
// operations in vrdfmem.cpp) and the recorder's data set with its line rings.
#include "shell/vrdsmalltools.h"

#include "framework/kernel/tkframe.h"

namespace {

TKPoolId gLearnPool = 0;
uint32_t gLearnUsers = 0;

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

FMEMcFMem::FMEMcFMem(TKcNRoot* owningScope, uint16_t mode) : TKcNRoot(owningScope)
{
    classTag = "FMem";
    TKConstructed(this, mode);
}

void* FMEMcFMem::CastTo(TKClassId id)
{
    if (id == kFMEMIface) return &iface;
    if (id == kTKcNRootId) return static_cast<TKcObject*>(this);
    if (id == kTKIfaceScript) return &objectIface;
    return TKcNRoot::CastTo(id);
}

LTcLineRing::LTcLineRing(uint16_t mode) : TKcBasicObject(kTKModeBase)
{
    classTag = "LRng";
    lines = static_cast<uint8_t*>(
        TKMemAlloc(LTLearnPool(), uint32_t(capacity) * kLTRingEntryBytes, kTKMemZeroFill, kTKCleanupKeep));
    TKConstructed(this, mode);
}

LTcLineRing::~LTcLineRing() { TKMemFree(lines); }

LTcDSet::LTcDSet(TKcTool* tool, TKcNRoot* owningScope, uint16_t mode)
    : TKcDSet(reinterpret_cast<uintptr_t>(tool), owningScope, mode | kTKModeBase)
{
    classTag = "LTDs";
    if (gLearnUsers++ == 0) gLearnPool = TKPoolCreate(kTKMemZeroFill, 0, "Learn", kTKCleanupKeep);
    for (LTcLineRing*& ring : rings) ring = new (kTKAllocTracked, gLearnPool) LTcLineRing(kTKAllocTracked);
    TKConstructed(this, mode);
}

LTcDSet::~LTcDSet()
{
    for (LTcLineRing*& ring : rings) {
        delete ring;
        ring = nullptr;
    }
    if (--gLearnUsers == 0) {
        TKPoolDestroy(gLearnPool);
        gLearnPool = 0;
    }
}

void* LTcDSet::CastTo(TKClassId id)
{
    if (id == kVRDLTcDSetId) return static_cast<TKcObject*>(this);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    return TKcDSet::CastTo(id);
}

TKPoolId LTLearnPool() { return gLearnPool; }
