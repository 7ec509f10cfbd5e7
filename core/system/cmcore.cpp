// The core's start-up and termination, its string pool, data heap and hooks.
#include "core/system/cmcore_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

namespace {

// Brings up the core's two pools and calls the hooks of other modules between them, stopping at
// the first step that reports an error. Termination also serves as the clean-up of a failed start,
// so it checks what exists before releasing it. The hooks must be set before start-up to take
// part.
constexpr uint8_t kCoreTerminated = 0x02;

TKPoolId gStringPool = 0;
TKPoolId gDataHeap = 0;
uint16_t gProgress = 0;
uint8_t gState = 0;
const CMCoreHooks* gHooks = nullptr;

}  // namespace

TKPoolId CMCoreStringPool() { return gStringPool; }
TKPoolId CMDataHeap() { return gDataHeap; }
uint16_t CMCoreProgress() { return gProgress; }
bool CMCoreTerminated() { return gState & kCoreTerminated; }
void CMCoreSetHooks(const CMCoreHooks* hooks) { gHooks = hooks; }

uint32_t CMCoreInit()
{
    // Clears the terminated mark; otherwise a later CMCoreTerm would return at once and release
    // nothing.
    gState = 0;
    gStringPool = CMPoolCreate(kCMPoolFlags, "Core MM");
    // A step that fails ends start-up: the store must not run on destroyed pools.
    if (!gStringPool) {
        CMCoreTerm();
        return kCMErrOutOfMemory;
    }
    gProgress = 10;
    if (gHooks && gHooks->initEvaluator) gHooks->initEvaluator();
    if (gHooks && gHooks->initIndexReplays) gHooks->initIndexReplays();
    gDataHeap = CMPoolCreate(kCMPoolFlags, "CELLDATAHEAP");
    uint32_t rc = gDataHeap ? 0 : uint32_t(kCMErrOutOfMemory);
    if (!rc && gHooks && gHooks->initTables) rc = gHooks->initTables();
    if (!rc && gHooks && gHooks->initDatabase) rc = gHooks->initDatabase();
    if (rc) {
        CMCoreTerm();
        return rc;
    }
    gProgress = 90;
    gProgress = 110;
    rc = gHooks && gHooks->clearMarks ? gHooks->clearMarks() : 0;
    gProgress = 120;
    return rc;
}

uint32_t CMCoreTerm()
{
    if (gState & kCoreTerminated) return 0;
    // Runs while both pools still exist, and also after initTables itself has failed, so the hook
    // must cope with half-made tables.
    if (gHooks && gHooks->termTables && gDataHeap) gHooks->termTables();
    if (gStringPool) TKPoolDestroy(gStringPool);
    gStringPool = 0;
    CMSortHeapDestroy();
    if (gDataHeap) TKPoolDestroy(gDataHeap);
    gDataHeap = 0;
    // The slots may point into the string pool just destroyed, so they are emptied.
    CMStringSlotsReset();
    gState |= kCoreTerminated;
    return gProgress;
}
