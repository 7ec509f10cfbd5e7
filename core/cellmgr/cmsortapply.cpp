// The data sort's row moves: whole rows moved along the cycles of the permutation with one row
// saved aside per cycle, each piece of a cycle journalled as operation 6, and the replay that
// moves the rows back.
#include "core/cellmgr/cmsort_internal.h"

#include "core/cellmgr/cmcells_internal.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmworksheet.h"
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

// A row's cells of the block, taken out of their slots (flags stay with the slot), and the row
// they were taken from.
struct Row {
    uint32_t from;
    SlotContents cells[256];
};

void Take(const CMSortBlock& b, uint32_t row, Row* out)
{
    out->from = row;
    for (uint32_t c = b.firstColumn; c <= b.lastColumn; ++c) {
        SlotContents& s = out->cells[c - b.firstColumn];
        s.kind = CMCellTake(CMAddrMake(c, row, b.sheet), &s.payload, 0);
    }
}

// Puts the cells into the row's slots (reserved by the sort, emptied by the cycle); a formula is
// relocated by the rows it moved, or, when no memory is left for that, keeps its references
// (false then).
bool Put(const CMSortBlock& b, uint32_t row, const Row& in)
{
    bool relocated = true;
    for (uint32_t c = b.firstColumn; c <= b.lastColumn; ++c) {
        const SlotContents& s = in.cells[c - b.firstColumn];
        if (!s.kind) continue;
        CMCellAddr a = CMAddrMake(c, row, b.sheet);
        uint8_t type = uint8_t((CMCellTypeByte(a) & 0xF0) | s.kind);
        if (!CMCellAttach(a, s.payload, type, int32_t(row) - int32_t(in.from))) continue;
        relocated = false;
        CMCellAttach(a, s.payload, type, 0);
    }
    return relocated;
}

bool Move(const CMSortBlock& b, uint32_t from, uint32_t to, Row* scratch)
{
    Take(b, from, scratch);
    return Put(b, to, *scratch);
}

CMSortBlock BlockOf(const CMRefRecord& range)
{
    uint32_t r1 = CMAddrRow(range.first), r2 = CMAddrRow(range.last);
    return {CMAddrSheet(range.first), CMAddrColumn(range.first), CMAddrColumn(range.last), r1, r2 - r1 + 1};
}

// The worksheet's row display data of the block, moved with the cells; the worksheet's own
// coordinates are the block's less the offsets it answered.
struct Display {
    uintptr_t handle = 0;
    uint32_t sheet = 0, firstColumn = 0, lastColumn = 0;
    uint32_t Save(uint32_t row) const
    {
        return CMDisplaySaveRow(handle, sheet, firstColumn, lastColumn, row);
    }
    uint32_t MoveRow(uint32_t from, uint32_t to) const
    {
        return CMDisplayMoveRow(handle, sheet, firstColumn, lastColumn, from, to);
    }
    uint32_t Restore(uint32_t row) const
    {
        return CMDisplayRestoreRow(handle, sheet, firstColumn, lastColumn, row);
    }
};

CMDisplayBlock DisplayBlockOf(const CMSortBlock& b)
{
    return {b.sheet, b.firstColumn, b.firstRow, b.sheet, b.lastColumn, b.firstRow + b.rows - 1};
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

uint32_t CMSortApply(const CMSortBlock& b, uint32_t* perm, bool* relocated)
{
    CMRefRecord range;
    CMRefMakeRange(&range, CMAddrMake(b.firstColumn, b.firstRow, b.sheet),
                   CMAddrMake(b.lastColumn, b.firstRow + b.rows - 1, b.sheet));
    if (uint32_t rc = CMUndoBeginStep()) return rc;
    const bool journal = CMUndoJournalling();
    Display display;
    uint32_t sheetOffset, columnOffset;
    uint32_t rc = CMDisplaySortBegin(DisplayBlockOf(b), &display.handle, &sheetOffset, &columnOffset);
    display.sheet = b.sheet - sheetOffset;
    display.firstColumn = b.firstColumn - columnOffset;
    display.lastColumn = b.lastColumn - columnOffset;
    static Row saved, scratch;
    bool moved = false;
    for (uint32_t i = 0; !rc && i < b.rows; ++i) {
        // A cycle from i, in pieces: each piece starts where the last one put the saved row.
        for (uint32_t start = i; !rc && perm[start] != start;) {
            SortUndo* record = nullptr;
            if (journal) {
                void* space = nullptr;
                if ((rc = CMSaveUndoReserve(kOpSort, sizeof(SortUndo), &space))) break;
                record = static_cast<SortUndo*>(space);
                *record = SortUndo{range, 0, uint16_t(b.firstRow + start), {}};
            }
            if ((rc = display.Save(b.firstRow + start))) break;
            Take(b, b.firstRow + start, &saved);
            uint32_t w = start, n = 0;
            do {
                uint32_t g = perm[w];
                *relocated &= Move(b, b.firstRow + g, b.firstRow + w, &scratch);
                if (!rc) rc = display.MoveRow(b.firstRow + g, b.firstRow + w);
                if (record) record->rows[n] = uint16_t(b.firstRow + g);
                ++n;
                perm[w] = w;
                w = g;
            } while (perm[w] != i && (!journal || n < kPieceRows));
            *relocated &= Put(b, b.firstRow + w, saved);
            if (!rc) rc = display.Restore(b.firstRow + w);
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
    uint32_t ended = CMUndoEndStep();
    // A failure takes back what was moved, through the pieces journalled so far.
    if (rc && moved && journal) TKUndoCancelStep(2);
    if (!rc) CMDisplaySortEnd(DisplayBlockOf(b));
    return rc ? rc : ended;
}
