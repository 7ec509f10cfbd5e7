// The formula cells of a range, walked block by block, and their evaluation on demand.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmref.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Finds formulas by scanning the type bytes of cell blocks, without touching the payloads of other
// cells. NextFormula does the scanning for both the range walk and the column extent query. The
// two evaluation entry points first resolve a reference to corners, then evaluate each formula
// met.
constexpr uint64_t kEachByte = 0x0101010101010101u;

// The first formula slot of types from..limit-1, limit when there is none: eight type bytes at
// a time, a formula's kind nibble making its byte zero.
uint32_t NextFormula(const uint8_t* types, uint32_t from, uint32_t limit)
{
    // Whole words are read only while eight bytes remain before limit; the byte loop takes the
    // rest.
    for (; from + 8 <= limit; from += 8) {
        uint64_t word;
        std::memcpy(&word, types + from, sizeof word);
        // A byte turns zero exactly where the kind matches. If slot from + 2 is the first match,
        // the lowest bit found is 23, and 23 / 8 gives 2. This counts on little-endian byte order.
        uint64_t y = (word & (kEachByte * kCMKindMask)) ^ (kEachByte * kCMKindFormula);
        // High bit of each zero byte; the lowest is exact, a borrow only runs upward.
        if (uint64_t zeros = (y - kEachByte) & ~y & (kEachByte << 7))
            return from + uint32_t(std::countr_zero(zeros)) / 8;
    }
    while (from < limit && (types[from] & kCMKindMask) != kCMKindFormula) ++from;
    return from;
}

}  // namespace

void CMRangeFormulaWalk(CMCellAddr first, CMCellAddr last, void (*fn)(CMFormulaRecord* r, void* user),
                        void* user)
{
    uint32_t s1 = std::min(CMAddrSheet(first), CMAddrSheet(last)),
             s2 = std::max(CMAddrSheet(first), CMAddrSheet(last));
    uint32_t c1 = std::min(CMAddrColumn(first), CMAddrColumn(last)),
             c2 = std::max(CMAddrColumn(first), CMAddrColumn(last));
    uint32_t r1 = std::min(CMAddrRow(first), CMAddrRow(last)),
             r2 = std::max(CMAddrRow(first), CMAddrRow(last));
    // The walk ends at the first sheet that does not exist, while a sheet that cannot be selected
    // is just passed over.
    for (uint32_t s = s1; s <= s2 && CMSheetAt(s); ++s) {
        if (!CMSheetSelectCurrent(s)) continue;
        for (uint32_t c = c1; c <= c2; ++c) {
            CMColumnEntry* column = CMColumnEntryAt(c, s);
            for (uint32_t row = r1; column && column->blocks && row <= r2;) {
                CMCellBlock* b = CMBlockAtOrAfter(column, &row, r2);
                if (!b) break;
                // An exclusive slot limit: a block of 50 slots from row 100 with r2 = 120 gives
                // 21, so slots 0 to 20 are scanned.
                uint32_t limit = std::min(r2, b->firstRow + b->slotCount - 1) - b->firstRow + 1;
                const uint8_t* types = CMBlockTypes(b);
                // The block and its type bytes are held across the calls, so fn must not free or
                // move the block.
                for (uint32_t k = NextFormula(types, row - b->firstRow, limit); k < limit;
                     k = NextFormula(types, k + 1, limit))
                    fn(reinterpret_cast<CMFormulaRecord*>(uintptr_t(CMBlockPayloads(b)[k])), user);
                row = b->firstRow + b->slotCount;
            }
        }
    }
}

bool CMColumnFormulaRows(uint32_t sheet, uint32_t column, uint32_t* first, uint32_t* last)
{
    *first = 0xFFFF;
    *last = 0;
    // A missing sheet or column leaves first at 0xFFFF and last at 0, which the final comparison
    // turns into false.
    CMColumnEntry* c = CMSheetAt(sheet) ? CMColumnEntryAt(column, sheet) : nullptr;
    for (uint32_t i = 0; c && c->blocks && i < c->count; ++i) {
        CMCellBlock* b = c->blocks[i];
        if (!b) continue;
        const uint8_t* types = CMBlockTypes(b);
        uint32_t k = NextFormula(types, 0, b->slotCount);
        if (k == b->slotCount) continue;
        *first = std::min(*first, b->firstRow + k);
        // Each hit overwrites last, so the result relies on blocks standing in ascending row
        // order.
        for (; k < b->slotCount; k = NextFormula(types, k + 1, b->slotCount)) *last = b->firstRow + k;
    }
    return *first <= *last;
}

uint32_t CMRecalcRangeNow(const CMRefRecord* reference)
{
    CMRefRecord range;
    // A reference that does not resolve returns its error code before anything is evaluated.
    if (uint32_t rc = CMRefResolve(reference, &range, 2)) return rc;
    CMRangeFormulaWalk(
        range.first, range.last, [](CMFormulaRecord* r, void*) { CMFormulaEvalNow(r); }, nullptr);
    return 0;
}

// Does the same through CMRangeWalkUsed, and hands that walk's result back to the caller instead
// of 0.
uint32_t CMRecalcRangeNowEx(const CMRefRecord* reference)
{
    CMRefRecord range;
    if (uint32_t rc = CMRefResolve(reference, &range, 2)) return rc;
    return CMRangeWalkUsed(
        range.first, range.last, 4,
        [](CMCellAddr, void* record, void*) {
            CMFormulaEvalNow(static_cast<CMFormulaRecord*>(record));
            return 0u;
        },
        nullptr);
}
