// The sum of products of ranges of one shape, cell by cell at the same position.
#include "core/atfunc/atstat.h"

#include "core/atfunc/atstat_internal.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

namespace {

// The resolved ranges of the arguments, from the general pool, freed on every path.
struct ResolvedRanges {
    CMRefRecord* at;
    explicit ResolvedRanges(uint32_t n)
        : at(static_cast<CMRefRecord*>(
              TKMemAlloc(kTKGeneralPool, n * uint32_t(sizeof(CMRefRecord)), 0, kTKCleanupNone)))
    {
    }
    ~ResolvedRanges() { TKMemFree(at); }
};

bool SameShape(const CMRefRecord& a, const CMRefRecord& b)
{
    return CMRefRowCount(&a) == CMRefRowCount(&b) && CMRefColCount(&a) == CMRefColCount(&b) &&
           CMRefSheetCount(&a) == CMRefSheetCount(&b);
}

// Resolves every argument into ranges; 0 when all are ranges of the first one's shape, else
// the tag of the result: ERR, or NA when only NA arguments were amiss.
uint8_t ResolveAll(uint32_t n, CMRefRecord* ranges)
{
    bool err = false, na = false;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t depth = n - 1 - i;
        uint8_t kind = NStackClassifyAt(depth);
        const CMRefRecord* r = kind == kFMTagRange ? CMRefGet(FMNStackAt(depth)->ref) : nullptr;
        if (!r)
            (kind == kFMTagNA ? na : err) = true;
        else if (CMRefResolve(r, &ranges[i], 0))
            err = true;
        else if (i && !SameShape(ranges[0], ranges[i]))
            err = true;
    }
    return err ? kFMTagErr : na ? kFMTagNA : 0;
}

}  // namespace

void AtListSumOfProducts(int32_t count)
{
    if (count < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    ResolvedRanges ranges(n);
    uint8_t amiss = ranges.at ? ResolveAll(n, ranges.at) : uint8_t(kFMTagErr);
    CMRangeIter it;
    if (!amiss && !CMRangeIterInit(&ranges.at[n - 1], 0, 1, &it)) amiss = kFMTagErr;
    if (amiss) {
        amiss == kFMTagNA ? NStackDropPushNA(n) : NStackDropPushErr(n);
        return;
    }
    // The running sum, then a cell and its partner of the next range.
    if (!ATPushPlaceholder(n)) return;
    while (CMRangeIterNext(&it)) {
        uint32_t dc = CMAddrColumn(it.current) - CMAddrColumn(it.first);
        uint32_t dr = CMAddrRow(it.current) - CMAddrRow(it.first);
        uint32_t ds = CMAddrSheet(it.current) - CMAddrSheet(it.first);
        FMNStackPushCellView(it.view, it.current);
        for (uint32_t j = 0; j + 1 < n; ++j) {
            CMCellAddr a;
            if (CMRangeCellAt(&ranges.at[j], dc, dr, ds, &a) == 0)
                FMNStackPushCellRef(a);
            else
                FMNStackPushErr();
            FMNStackMul();
        }
        FMNStackAdd();
    }
    NStackCollapse(n);
}
