// The data sort's row moves: whole rows moved along the cycles of the permutation with one row
// saved aside per cycle, each piece of a cycle journalled as operation 6, and the replay that
// moves the rows back.
#include "core/cellmgr/cmsort_internal.h"

#include "core/cellmgr/cmcells_internal.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

constexpr int32_t kOpSort = 6;
constexpr uint32_t kPieceRows = 10;  // source rows of one journal record

// Operation 6: one piece of a cycle. Sorting moved row rows[0] into firstRow, rows[1] into
// rows[0] and so on, and firstRow's own cells into the last source row.
struct SortUndo {
    CMRefRecord range;  // the sorted block on its sheet
    uint16_t count;  // the source rows and the first row
    uint16_t firstRow;
    uint16_t rows[kPieceRows];
};

struct SlotContents {
    uint64_t payload;
    uint8_t kind;
};

// A row's cells of the block, taken out of their slots (flags stay with the slot).
struct Row {
    SlotContents cells[256];
};

void Take(const CMSortBlock& b, uint32_t row, Row* out)
{
    for (uint32_t c = b.firstColumn; c <= b.lastColumn; ++c) {
        SlotContents& s = out->cells[c - b.firstColumn];
        s.kind = CMCellTake(CMAddrMake(c, row, b.sheet), &s.payload, 0);
    }
}

// Puts the cells into the row's slots (reserved by the sort, emptied by the cycle); a formula
// learns its new address.
void Put(const CMSortBlock& b, uint32_t row, const Row& in)
{
    for (uint32_t c = b.firstColumn; c <= b.lastColumn; ++c) {
        const SlotContents& s = in.cells[c - b.firstColumn];
        if (!s.kind) continue;
        CMCellAddr a = CMAddrMake(c, row, b.sheet);
        CMSlotStore(a, s.payload, s.kind);
        if (s.kind == kCMKindFormula) reinterpret_cast<CMFormulaRecord*>(uintptr_t(s.payload))->address = a;
    }
}

void Move(const CMSortBlock& b, uint32_t from, uint32_t to, Row* scratch)
{
    Take(b, from, scratch);
    Put(b, to, *scratch);
}

CMSortBlock BlockOf(const CMRefRecord& range)
{
    uint32_t r1 = CMAddrRow(range.first), r2 = CMAddrRow(range.last);
    return {CMAddrSheet(range.first), CMAddrColumn(range.first), CMAddrColumn(range.last), r1, r2 - r1 + 1};
}

// The moved block reported, marked and recalculated as a range change does.
void Changed(const CMRefRecord& range)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->contentsChanged) h->contentsChanged(range.first, range.last);
    if (CMSheetEntry* e = CMSheetAt(CMAddrSheet(range.first))) CMSheetMarkChanged(e, range.first, range.last);
    CMRangeMark(range.first, range.last);
    gCMRecalc.state |= kCMStateDirty | kCMStateDependency | kCMStateCellMarks;
    CMRecalcPropagate();
}

// Operation 6: the piece's rotation the other way round, walking its rows from the end.
void RestoreSort(const void* data, uint32_t)
{
    CMReplayScope scope;
    SortUndo u;
    std::memcpy(&u, data, sizeof u);
    if (u.count < 2 || u.count > kPieceRows + 1) return;
    CMSortBlock b = BlockOf(u.range);
    static Row saved, scratch;
    uint32_t sources = u.count - 1u;
    Take(b, u.rows[sources - 1], &saved);
    for (uint32_t k = sources - 1; k > 0; --k) Move(b, u.rows[k - 1], u.rows[k], &scratch);
    Move(b, u.firstRow, u.rows[0], &scratch);
    Put(b, u.firstRow, saved);
    CMOrderSettle();
    CMRelinkRequest();
    Changed(u.range);
}

}  // namespace

void CMRegisterSortReplays() { CMUndoRegister(kOpSort, RestoreSort); }

uint32_t CMSortApply(const CMSortBlock& b, uint32_t* perm)
{
    if (uint32_t rc = CMUndoBeginStep()) return rc;
    const bool journal = CMUndoJournalling();
    CMRefRecord range;
    CMRefMakeRange(&range, CMAddrMake(b.firstColumn, b.firstRow, b.sheet),
                   CMAddrMake(b.lastColumn, b.firstRow + b.rows - 1, b.sheet));
    static Row saved, scratch;
    bool moved = false;
    for (uint32_t i = 0; i < b.rows; ++i) {
        // A cycle from i, in pieces: each piece starts where the last one put the saved row.
        for (uint32_t start = i; perm[start] != start;) {
            SortUndo* record = nullptr;
            if (journal) {
                void* space = nullptr;
                if (uint32_t rc = CMSaveUndoReserve(kOpSort, sizeof(SortUndo), &space)) {
                    // What was moved already goes back before the error is returned.
                    CMUndoEndStep();
                    if (moved) TKUndoCancelStep(2);
                    return rc;
                }
                record = static_cast<SortUndo*>(space);
                *record = SortUndo{range, 0, uint16_t(b.firstRow + start), {}};
            }
            Take(b, b.firstRow + start, &saved);
            uint32_t w = start, n = 0;
            do {
                uint32_t g = perm[w];
                Move(b, b.firstRow + g, b.firstRow + w, &scratch);
                if (record) record->rows[n] = uint16_t(b.firstRow + g);
                ++n;
                perm[w] = w;
                w = g;
            } while (perm[w] != i && (!journal || n < kPieceRows));
            Put(b, b.firstRow + w, saved);
            moved = true;
            if (record) record->count = uint16_t(n + 1);
            if (perm[w] == i) perm[w] = w;
            start = w;
        }
    }
    if (moved) {
        // Formulas stand in other cells now: their order is found again.
        CMOrderSettle();
        CMRelinkRequest();
    }
    return CMUndoEndStep();
}
