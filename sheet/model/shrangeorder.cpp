// The order in which the range-list command works on the ranges of a multiple selection: keys
// (first column or first row) sorted by the cell store's index sort through two module-level
// arrays, then the operation on each range from the largest key down.
#include "sheet/model/shrangeorder.h"

#include "cellengine/cerange.h"
#include "core/cellmgr/cmsort.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"

#include <utility>

namespace {

uint32_t* gKeys = nullptr;
uint32_t* gPositions = nullptr;

int32_t Compare(uint32_t i, uint32_t j, void*) { return SHRangeOrderCompare(i, j); }

uint32_t Swap(uint32_t i, uint32_t j, void*) { return SHRangeOrderSwap(i, j); }

// Both arrays in one block of the general pool, freed and forgotten however the command ends.
struct OrderArrays {
    explicit OrderArrays(uint32_t n)
    {
        keys = static_cast<uint32_t*>(TKMemAlloc(kTKGeneralPool, n * 8, 0, kTKCleanupKeep));
        positions = keys + n;
        SHRangeOrderSetArrays(keys, positions);
    }
    ~OrderArrays()
    {
        SHRangeOrderSetArrays(nullptr, nullptr);
        TKMemFree(keys);
    }
    uint32_t* keys;
    uint32_t* positions;
};

}  // namespace

void SHRangeOrderSetArrays(uint32_t* keys, uint32_t* positions)
{
    gKeys = keys;
    gPositions = positions;
}

int32_t SHRangeOrderCompare(uint32_t i, uint32_t j)
{
    if (gKeys[i] == gKeys[j]) return 0;
    return gKeys[i] < gKeys[j] ? 1 : -1;
}

uint32_t SHRangeOrderSwap(uint32_t i, uint32_t j)
{
    std::swap(gKeys[i], gKeys[j]);
    std::swap(gPositions[i], gPositions[j]);
    return 0;
}

void SHRangeListApply(RGcRange* const* ranges, uint32_t count, uint32_t code, SHRangeListOp op,
                      uintptr_t first, uintptr_t second)
{
    if (!count) return;
    OrderArrays arrays(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t extent[6];
        ranges[i]->Extent(extent, kRGFlagNormalised);
        arrays.keys[i] = code < 2 ? extent[0] : extent[1];
        arrays.positions[i] = i;
    }
    CMQuickSort(count, Compare, Swap, nullptr);
    for (uint32_t i = 0; i < count; ++i) op(ranges[arrays.positions[i]], code, first, second);
}
