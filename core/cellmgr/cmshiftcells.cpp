// The cells of a shift: slots reserved in the destination for every used segment of the source,
// then each used slot moved by the deltas in the order that reads every source cell before a
// moved one lands on it. Formula records move with their slots; the chain gives them their new
// addresses. Nothing here is journalled: the shift back moves the cells again.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmattach.h"
#include "core/system/cmerror.h"

#include <algorithm>
#include <vector>

namespace {

struct Segment {
    uint32_t column, sheet, first, last;
};

// The used rows of the source, column by column, as runs that blocks hold.
std::vector<Segment> UsedSegments(const CMShiftContext& c)
{
    std::vector<Segment> out;
    for (uint32_t s = c.source.s1; s <= c.source.s2; ++s) {
        CMColumnTable* t = CMSheetTable(s);
        for (uint32_t col = c.source.c1; t && int32_t(col) <= t->lastColumn && col <= c.source.c2; ++col) {
            const CMColumnEntry& e = t->columns[col];
            for (uint32_t i = 0; e.blocks && i < e.count; ++i) {
                const CMCellBlock* b = e.blocks[i];
                if (!b || b->highRow < 0) continue;
                uint32_t first = std::max(b->firstRow, c.source.r1),
                         last = std::min(uint32_t(b->highRow), c.source.r2);
                if (first <= last) out.push_back({col, s, first, last});
            }
        }
    }
    return out;
}

// Calls fn(first, last) for the numbers of a dimension in the order a move by delta needs: from
// the far end when the cells move toward higher numbers.
template <typename Fn>
void Walk(uint32_t first, uint32_t last, int32_t delta, Fn fn)
{
    if (delta > 0) {
        for (uint32_t i = last + 1; i-- > first;) fn(i);
    } else {
        for (uint32_t i = first; i <= last; ++i) fn(i);
    }
}

}  // namespace

uint32_t CMShiftCellsReserve(const CMShiftContext& c)
{
    if (!c.hasSource || !c.hasDest) return 0;
    for (const Segment& g : UsedSegments(c)) {
        uint32_t column = uint32_t(int32_t(g.column) + c.dc), sheet = uint32_t(int32_t(g.sheet) + c.ds);
        CMColumnEntry* e = CMColumnReserve(column, sheet);
        if (!e || !CMRowsReserve(e, column, uint32_t(int32_t(g.first) + c.dr),
                                 uint32_t(int32_t(g.last) + c.dr), nullptr))
            return kCMErrOutOfMemory;
    }
    return 0;
}

uint8_t CMCellShiftSlot(const CMShiftContext& c, CMCellAddr from)
{
    CMCellBlock* b = CMBlockForAddr(from);
    if (!b) return 0;
    uint32_t slot = b->cachedSlot;
    uint8_t type = CMBlockTypes(b)[slot];
    if (!type) return 0;
    CMCellAddr to =
        CMAddrMake(uint32_t(int32_t(CMAddrColumn(from)) + c.dc), uint32_t(int32_t(CMAddrRow(from)) + c.dr),
                   uint32_t(int32_t(CMAddrSheet(from)) + c.ds));
    CMColumnEntry* target = CMColumnEntryAt(CMAddrColumn(to), CMAddrSheet(to));
    CMCellBlock* tb = CMBlockForRow(target, CMAddrRow(to));
    // A slot that was not reserved (the way back short of memory) keeps its cell.
    if (!tb) return 0;
    uint64_t payload = CMBlockPayloads(b)[slot];
    CMBlockPayloads(b)[slot] = 0;
    CMBlockTypes(b)[slot] = 0;
    CMColumnEntry* source = CMColumnEntryAt(CMAddrColumn(from), CMAddrSheet(from));
    source->flags |= kCMColChanged;
    if (int32_t(b->firstRow + slot) == b->highRow) CMBlockRecomputeHigh(source, b, slot);
    uint32_t at = CMAddrRow(to) - tb->firstRow;
    // What the target holds is not a source cell any more: the move writes over it.
    CMRecordFree(CMBlockTypes(tb)[at], CMBlockPayloads(tb)[at]);
    CMBlockPayloads(tb)[at] = payload;
    CMBlockTypes(tb)[at] = type;
    if (tb->highRow < int32_t(CMAddrRow(to))) tb->highRow = int32_t(CMAddrRow(to));
    target->flags |= kCMColChanged | kCMColHasBlocks;
    CMStore().storedValid = false;
    return type;
}

void CMShiftCellsMove(const CMShiftContext& c)
{
    if (!c.hasSource || !c.hasDest) return;
    const CMShiftBlock& src = c.source;
    std::vector<CMAttachMove> attached;  // cells with attached entries that moved
    Walk(src.s1, src.s2, c.ds, [&](uint32_t s) {
        CMColumnTable* t = CMSheetTable(s);
        if (!t || t->lastColumn < int32_t(src.c1)) return;
        uint32_t lastColumn = std::min(src.c2, uint32_t(t->lastColumn));
        Walk(src.c1, lastColumn, c.dc, [&](uint32_t col) {
            CMColumnEntry* e = CMColumnEntryAt(col, s);
            if (!e || !e->blocks) return;
            // The rows that hold something, taken before any moves so that moved cells are not met.
            std::vector<uint32_t> rows;
            for (uint32_t i = 0; i < e->count; ++i) {
                const CMCellBlock* b = e->blocks[i];
                if (!b || b->highRow < 0) continue;
                uint32_t first = std::max(b->firstRow, src.r1), last = std::min(uint32_t(b->highRow), src.r2);
                for (uint32_t r = first; r <= last && first <= last; ++r)
                    if (CMBlockTypes(const_cast<CMCellBlock*>(b))[r - b->firstRow]) rows.push_back(r);
            }
            if (c.dr > 0) std::reverse(rows.begin(), rows.end());
            for (uint32_t r : rows) {
                CMCellAddr from = CMAddrMake(col, r, s);
                if (CMCellShiftSlot(c, from) & kCMTypeAttached)
                    attached.push_back(
                        {from, CMAddrMake(uint32_t(int32_t(col) + c.dc), uint32_t(int32_t(r) + c.dr),
                                          uint32_t(int32_t(s) + c.ds))});
            }
        });
    });
    // Their entries follow them.
    CMAttachCellsMoved(attached.data(), uint32_t(attached.size()));
    CMHotForget();
}
