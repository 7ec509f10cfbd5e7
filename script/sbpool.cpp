// The helper-object tool's pools: the holds of a pool are its blocks in use.
#include "script/sbpool.h"

#include "framework/kernel/tkframe.h"

#include <algorithm>
#include <vector>

namespace {

// The pools the tool let go of while blocks of them were held.
std::vector<TKPoolId>& Released()
{
    static std::vector<TKPoolId> pools;
    return pools;
}

bool Empty(TKPoolId pool) { return TKPoolBlocksInUse(pool) == 0; }

}  // namespace

TKPoolId SBPoolCreate(const char* name, uint16_t flags)
{
    return TKPoolCreate(flags, 0, name, kTKCleanupKeep);
}

void SBPoolRelease(TKPoolId pool)
{
    if (!pool) return;
    if (Empty(pool))
        TKPoolDestroy(pool);
    else
        Released().push_back(pool);
}

void SBPoolFree(void* block)
{
    TKDelete(block);
    auto& released = Released();
    auto empty =
        std::stable_partition(released.begin(), released.end(), [](TKPoolId p) { return !Empty(p); });
    std::for_each(empty, released.end(), TKPoolDestroy);
    released.erase(empty, released.end());
}
