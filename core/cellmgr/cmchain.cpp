// The one chain of formula cells of the whole store, kept as positions: the formula at each,
// its flags and its order link side by side, so that walks and the marking of every formula
// run over flat arrays. Formulas join at the end; one that leaves leaves a hole that the next
// relink packs away.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmstore_internal.h"
#include "core/system/cmpool.h"

#include <utility>

CMChainState gCMChain;
CMChainView gCMChainView = {nullptr, nullptr, nullptr, 0};

namespace {

constexpr uint32_t kFirstCapacity = 64;

CMFormulaRecord* Slot(uint32_t p) { return p < gCMChainView.end ? gCMChainView.records[p] : nullptr; }

// What pointed at a leaving formula's position goes on at the formula after it.
void Unlink(CMFormulaRecord* r)
{
    CMChainView& v = gCMChainView;
    uint32_t p = r->position;
    r->flags = v.flags[p];
    r->position = kCMNoPosition;
    v.records[p] = nullptr;
    v.flags[p] = 0;
    v.links[p] = kCMNoPosition;
    // Trailing holes go at once, so that the tail is always a formula.
    while (v.end && !v.records[v.end - 1]) --v.end;
}

// One array grown in place where the heap allows; the part added is zeroed.
template <typename T>
bool GrowArray(T*& array, uint32_t capacity)
{
    size_t bytes = size_t(capacity) * sizeof(T);
    void* grown = array ? CMMemRealloc(array, uint32_t(bytes)) : CMHeapAlloc(CMDataHeap(), uint32_t(bytes));
    if (!grown) return false;
    array = static_cast<T*>(grown);
    return true;
}

bool Grow(uint32_t capacity)
{
    CMChainView& v = gCMChainView;
    if (!GrowArray(v.records, capacity) || !GrowArray(v.flags, capacity) || !GrowArray(v.links, capacity))
        return false;
    gCMChain.capacity = capacity;
    return true;
}

}  // namespace

CMFormulaRecord* CMChainAtOrAfter(uint32_t position)
{
    const CMChainView& v = gCMChainView;
    for (uint32_t p = position; p < v.end; ++p)
        if (v.records[p]) return v.records[p];
    return nullptr;
}

CMFormulaRecord* CMChainHead() { return CMChainAtOrAfter(gCMChain.first); }

CMFormulaRecord* CMChainTail()
{
    CMFormulaRecord* tail = gCMChainView.end ? gCMChainView.records[gCMChainView.end - 1] : nullptr;
    return tail && tail->position >= gCMChain.first ? tail : nullptr;
}

CMFormulaRecord* CMChainPrevious(const CMFormulaRecord* r)
{
    for (uint32_t p = r->position; p != kCMNoPosition && p > gCMChain.first;)
        if (CMFormulaRecord* back = Slot(--p)) return back;
    return nullptr;
}

uint32_t CMChainCount() { return gCMChain.count; }

CMFormulaRecord* CMFormulaOrderLink(const CMFormulaRecord* r)
{
    if (r->position == kCMNoPosition) return nullptr;
    return Slot(gCMChainView.links[r->position]);
}

bool CMChainReserve()
{
    uint32_t capacity = gCMChain.capacity;
    if (gCMChainView.end < capacity) return true;
    return Grow(capacity ? capacity + capacity / 2 : kFirstCapacity);
}

void CMRelinkRequest()
{
    gCMChain.relinkNeeded = true;
    CMReadersForget();
    if (gCMChain.relinkRequested) return;
    gCMChain.relinkRequested = true;
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->readyTask) h->readyTask(0);
}

bool CMFormulaChainAppend(CMFormulaRecord* r)
{
    if (!CMChainReserve()) return false;
    CMChainView& v = gCMChainView;
    uint32_t p = v.end++;
    v.records[p] = r;
    v.flags[p] = r->flags;
    v.links[p] = kCMNoPosition;
    r->position = p;
    ++gCMChain.count;
    return true;
}

void CMFormulaChainRemove(CMFormulaRecord* r)
{
    // An open natural-order pass holds the positions in its own lists: it gives the chain back
    // whole first and is run again later.
    CMOrderSettle();
    if (r->position == kCMNoPosition) return;
    Unlink(r);
    --gCMChain.count;
    gCMChain.resuming = false;
    gCMChain.walkInProgress = false;
    CMRelinkRequest();
}

void CMChainRemoveSheets(uint32_t firstSheet, uint32_t lastSheet)
{
    CMOrderSettle();
    bool any = false;
    for (uint32_t p = gCMChainView.end; p-- > 0;) {
        CMFormulaRecord* r = gCMChainView.records[p];
        if (!r) continue;
        uint32_t sheet = CMAddrSheet(r->address);
        if (sheet < firstSheet || sheet > lastSheet) continue;
        Unlink(r);
        --gCMChain.count;
        any = true;
    }
    if (any) CMRelinkRequest();
}

void CMChainPermute(uint32_t* moved)
{
    CMChainView& v = gCMChainView;
    for (uint32_t p = 0; p < v.end; ++p)
        if (v.links[p] != kCMNoPosition) v.links[p] = moved[v.links[p]];
    // Each cycle of the permutation in turn: what sits at p swaps into its place until p holds
    // what belongs there.
    for (uint32_t p = 0; p < v.end; ++p) {
        while (moved[p] != p) {
            uint32_t q = moved[p];
            std::swap(v.records[p], v.records[q]);
            std::swap(v.flags[p], v.flags[q]);
            std::swap(v.links[p], v.links[q]);
            std::swap(moved[p], moved[q]);
        }
        if (v.records[p]) v.records[p]->position = p;
    }
    v.end = gCMChain.count;
    CMChainState& c = gCMChain;
    c.first = 0;
    c.resume = c.secondStart = c.leftDirty = c.dependencyResume = kCMNoPosition;
    c.walkInProgress = false;
}

void CMSheetsRelinkFormulas(uint32_t first, uint32_t count)
{
    CMStoreState& s = CMStore();
    for (uint32_t sheet = first; sheet < first + count && sheet < s.sheetsUsed; ++sheet) {
        CMColumnTable* t = s.table[sheet].columns;
        for (int32_t c = 0; t && c <= t->lastColumn; ++c) {
            const CMColumnEntry& col = t->columns[c];
            for (uint32_t i = 0; col.blocks && i < col.count; ++i) {
                CMCellBlock* b = col.blocks[i];
                for (uint32_t k = 0; b && k < b->slotCount; ++k) {
                    if ((CMBlockTypes(b)[k] & kCMKindMask) != kCMKindFormula) continue;
                    auto* r = reinterpret_cast<CMFormulaRecord*>(uintptr_t(CMBlockPayloads(b)[k]));
                    // A formula the chain has no room for stays out of it, as one read back
                    // without memory would.
                    if (r->position != kCMNoPosition || !CMFormulaChainAppend(r)) continue;
                    CMFormulaMarkDirty(r);
                }
            }
        }
    }
    CMRelinkRequest();
}
