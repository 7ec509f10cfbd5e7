// The FMEM object's construction and its parts (its operations in vrdfmem.cpp).
#include "shell/vrdfmemobject.h"

#include "framework/kernel/tkframe.h"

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
