// The recorder's data set with its line rings, and the pool "Learn" while any lives.
#include "shell/vrdrecorderset.h"

#include "framework/kernel/tkframe.h"

namespace {

// The pool is counted by its users: the first data set creates it and the last one destroys it.
// The line rings and their buffers are allocated from it, so they must be made after the pool and
// freed before it goes.
TKPoolId gLearnPool = 0;
uint32_t gLearnUsers = 0;

}  // namespace

LTcLineRing::LTcLineRing(uint16_t mode) : TKcBasicObject(kTKModeBase)
{
    classTag = "LRng";
    // 128 lines of 6 bytes make 768 bytes, so a ring can be made only while the pool exists.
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
    // The rings go before the count drops, because the last drop destroys the pool that holds
    // them.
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
