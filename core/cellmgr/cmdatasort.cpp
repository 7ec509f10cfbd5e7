// The data sort: the rows of a range sorted by key columns through a permutation of row offsets
// (the cells themselves never move while they are compared), then moved along its cycles.
#include "core/cellmgr/cmsort_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

CMSortValueCompare gCompare = nullptr;
CMSortOptionsFn gOptions = nullptr;

struct SortRun {
    const uint8_t* keys;
    uint32_t keyCount;
    uint32_t blanksLast, numbersFirst;
    uint32_t* perm;
    // The key cells of every row of the sheet being sorted, keyCount views a row: read once,
    // since no cell changes while rows are compared.
    CMCellView* views;
};

// Row perm[i] (A) against row perm[j] (B), key by key; the deciding key's order gives the sign.
int32_t CompareRows(uint32_t i, uint32_t j, void* user)
{
    const auto& run = *static_cast<const SortRun*>(user);
    const CMCellView* a = run.views + size_t(run.perm[i]) * run.keyCount;
    const CMCellView* b = run.views + size_t(run.perm[j]) * run.keyCount;
    for (uint32_t k = 0; k < run.keyCount; ++k) {
        bool descending = run.keys[2 * k + 1] == kCMSortDescending;
        int32_t r = gCompare(a + k, b + k, descending, run.blanksLast, run.numbersFirst);
        if (r) return descending ? -r : r;
    }
    return 0;
}

uint32_t SwapRows(uint32_t i, uint32_t j, void* user)
{
    uint32_t* perm = static_cast<SortRun*>(user)->perm;
    std::swap(perm[i], perm[j]);
    return 0;
}

// Slots for every cell of the block, so that no row move needs memory.
uint32_t Reserve(const CMSortBlock& b)
{
    uint32_t last = b.firstRow + b.rows - 1;
    for (uint32_t c = b.firstColumn; c <= b.lastColumn; ++c) {
        CMColumnEntry* column = CMColumnReserve(c, b.sheet);
        CMCellBlock* lastBlock = nullptr;
        if (!column || !CMRowsReserve(column, c, b.firstRow, last, &lastBlock)) return kCMErrOutOfMemory;
    }
    return 0;
}

// The labels of one key column get their rank in the collation, so that rows compare them as
// numbers: each distinct text is collated against the others once, not at every comparison.
void RankLabels(const CMSortBlock& b, SortRun* run, uint32_t k)
{
    std::unordered_map<std::string_view, uint32_t> index;
    std::vector<CMCellView*> distinct;
    for (uint32_t r = 0; r < b.rows; ++r) {
        CMCellView* v = run->views + size_t(r) * run->keyCount + k;
        if (v->kind != kCMViewLabel && v->kind != kCMViewString) continue;
        auto [at, added] =
            index.try_emplace(std::string_view(v->text ? v->text : ""), uint32_t(distinct.size()));
        if (added) distinct.push_back(v);
    }
    std::vector<uint32_t> order(distinct.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    auto compare = [&](uint32_t i, uint32_t j) { return gCompare(distinct[i], distinct[j], 0, 0, 0); };
    std::sort(order.begin(), order.end(), [&](uint32_t i, uint32_t j) { return compare(i, j) < 0; });
    std::vector<uint32_t> rank(distinct.size());
    for (uint32_t n = 0, r = 0; n < order.size(); ++n) {
        if (n == 0 || compare(order[n - 1], order[n]) != 0) ++r;
        rank[order[n]] = r;
    }
    for (uint32_t r = 0; r < b.rows; ++r) {
        CMCellView* v = run->views + size_t(r) * run->keyCount + k;
        if (v->kind == kCMViewLabel || v->kind == kCMViewString)
            v->word = rank[index.find(std::string_view(v->text ? v->text : ""))->second];
    }
}

// The key cells of the block's rows; 0 or kCMErrOutOfMemory.
uint32_t ReadKeys(const CMSortBlock& b, SortRun* run)
{
    for (uint32_t k = 0; k < run->keyCount; ++k) {
        CMCellAddr a = CMAddrMake(run->keys[2 * k], b.firstRow, b.sheet);
        for (uint32_t r = 0; r < b.rows; ++r) CMCellViewAt(a + r, run->views + size_t(r) * run->keyCount + k);
        try {
            RankLabels(b, run, k);
        } catch (const std::bad_alloc&) {
            return kCMErrOutOfMemory;
        }
    }
    return 0;
}

// One sheet: the identity permutation sorted by the keys, then the rows moved.
uint32_t SortSheet(const CMSortBlock& b, SortRun* run)
{
    for (uint32_t r = 0; r < b.rows; ++r) run->perm[r] = r;
    if (uint32_t rc = ReadKeys(b, run)) return rc;
    if (uint32_t rc = CMQuickSort(b.rows, CompareRows, SwapRows, run)) return rc;
    bool relocated = true;
    uint32_t rc = CMSortApply(b, run->perm, &relocated);
    // The rows are sorted, but a formula kept references that should have moved with it.
    return rc || relocated ? rc : uint32_t(kCMErrOutOfMemory);
}

}  // namespace

void CMSortSetCompare(CMSortValueCompare compare) { gCompare = compare; }
void CMSortSetOptions(CMSortOptionsFn options) { gOptions = options; }

uint32_t CMDataSort(const CMRefRecord* reference, const uint8_t* const* keys, uint32_t count)
{
    SortRun run{keys && count ? *keys : nullptr, keys ? count : 0, 0, 0, nullptr, nullptr};
    if (gOptions) gOptions(&run.blanksLast, &run.numbersFirst);
    if (CMRefIsNotRange(reference)) return kCMSortErrNotTarget;
    if (uint32_t rc = CMRangeCheck(reference)) return rc;
    CMRefRecord range;
    if (uint32_t rc = CMRefResolve(reference, &range, 2)) return rc;
    if (!gCompare || !run.keys) return kCMRefErrUnusable;
    CMReplayScope scope;
    uint32_t r1 = CMAddrRow(range.first), r2 = CMAddrRow(range.last);
    if (r2 < r1) return 0;
    CMSortBlock block{0, std::min(CMAddrColumn(range.first), CMAddrColumn(range.last)),
                      std::max(CMAddrColumn(range.first), CMAddrColumn(range.last)), r1, r2 - r1 + 1};
    uint32_t s1 = std::min(CMAddrSheet(range.first), CMAddrSheet(range.last)),
             s2 = std::max(CMAddrSheet(range.first), CMAddrSheet(range.last));
    for (block.sheet = s1; block.sheet <= s2; ++block.sheet)
        if (uint32_t rc = Reserve(block)) return rc;
    CMRecalcIfNeeded(0);
    CMOrderSettle();
    if (uint32_t rc = CMRangeChangeBegin(&range, 0)) return rc;
    TKPoolId heap = CMSortHeapEnsure();
    uint32_t permBytes = block.rows * uint32_t(sizeof(uint32_t));
    uint64_t views = uint64_t(block.rows) * run.keyCount * sizeof(CMCellView);
    uint32_t viewBytes = views <= UINT32_MAX ? uint32_t(views) : 0;
    run.perm = heap ? static_cast<uint32_t*>(CMPoolAlloc(heap, permBytes)) : nullptr;
    run.views = run.perm && viewBytes ? static_cast<CMCellView*>(CMPoolAlloc(heap, viewBytes)) : nullptr;
    uint32_t rc = run.views ? 0 : uint32_t(kCMErrOutOfMemory);
    for (block.sheet = s1; !rc && block.sheet <= s2; ++block.sheet) rc = SortSheet(block, &run);
    if (run.views) CMPoolFree(heap, run.views, viewBytes);
    if (run.perm) CMPoolFree(heap, run.perm, permBytes);
    CMRangeChangeEnd();
    // The slots reserved for rows that stayed empty go with the next compaction.
    CMCompactRequest();
    return rc;
}
