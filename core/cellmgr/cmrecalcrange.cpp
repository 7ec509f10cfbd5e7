// The formula cells of a range, walked block by block, and their evaluation on demand.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmref.h"

#include <algorithm>

void CMRangeFormulaWalk(CMCellAddr first, CMCellAddr last, void (*fn)(CMFormulaRecord* r, void* user),
                        void* user)
{
    uint32_t s1 = std::min(CMAddrSheet(first), CMAddrSheet(last)),
             s2 = std::max(CMAddrSheet(first), CMAddrSheet(last));
    uint32_t c1 = std::min(CMAddrColumn(first), CMAddrColumn(last)),
             c2 = std::max(CMAddrColumn(first), CMAddrColumn(last));
    uint32_t r1 = std::min(CMAddrRow(first), CMAddrRow(last)),
             r2 = std::max(CMAddrRow(first), CMAddrRow(last));
    for (uint32_t s = s1; s <= s2 && CMSheetAt(s); ++s) {
        if (!CMSheetSelectCurrent(s)) continue;
        for (uint32_t c = c1; c <= c2; ++c) {
            CMColumnEntry* column = CMColumnEntryAt(c, s);
            for (uint32_t row = r1; column && column->blocks && row <= r2;) {
                CMCellBlock* b = CMBlockAtOrAfter(column, &row, r2);
                if (!b) break;
                uint32_t end = std::min(r2, b->firstRow + b->slotCount - 1);
                for (uint32_t k = row - b->firstRow; k <= end - b->firstRow; ++k)
                    if ((CMBlockTypes(b)[k] & kCMKindMask) == kCMKindFormula)
                        fn(reinterpret_cast<CMFormulaRecord*>(uintptr_t(CMBlockPayloads(b)[k])), user);
                row = b->firstRow + b->slotCount;
            }
        }
    }
}

uint32_t CMRecalcRangeNow(const CMRefRecord* reference)
{
    CMRefRecord range;
    if (uint32_t rc = CMRefResolve(reference, &range, 2)) return rc;
    CMRangeFormulaWalk(
        range.first, range.last, [](CMFormulaRecord* r, void*) { CMFormulaEvalNow(r); }, nullptr);
    return 0;
}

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
