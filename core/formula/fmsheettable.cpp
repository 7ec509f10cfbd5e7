// The table surgery of sheet insertion and deletion, its journal records and their replays.
#include "core/formula/fmsheettable.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/formula/fmsheets.h"
#include "core/system/cmerror.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

constexpr int32_t kOpInserted = 15;
constexpr int32_t kOpDeleted = 16;

FMSheetEventHook g_hook = nullptr;

// Operation 15: count sheets inserted at index into file (-1: as a new file).
struct InsertedUndo {
    uint32_t count, index;
    int32_t file;
    uint32_t mode;
};

// Operation 16: count sheets deleted at index from file; fileId -1 when the file went with them.
struct DeletedUndo {
    uint32_t index, count, file;
    int32_t fileId;
};

struct RechainUndo {
    uint32_t first, count;
};

void OpenEntries(uint32_t index, uint32_t count, uint32_t file)
{
    CMStoreState& s = CMStore();
    std::memmove(&s.table[index + count], &s.table[index], (s.sheetsUsed - index) * sizeof(CMSheetEntry));
    for (uint32_t i = index; i < index + count; ++i) {
        s.table[i] = CMSheetEntry{};
        s.table[i].fileIndex = file;
        CMSheetExtentsEmpty(&s.table[i]);
    }
    s.sheetsUsed += count;
}

void CloseEntries(uint32_t index, uint32_t count)
{
    CMStoreState& s = CMStore();
    for (uint32_t i = index; i < index + count; ++i)
        if (s.table[i].columns) CMColumnTableRelease(&s.table[i], 0);
    std::memmove(&s.table[index], &s.table[index + count],
                 (s.sheetsUsed - index - count) * sizeof(CMSheetEntry));
    for (uint32_t i = s.sheetsUsed - count; i < s.sheetsUsed; ++i) {
        s.table[i] = CMSheetEntry{};
        CMSheetExtentsEmpty(&s.table[i]);
    }
    s.sheetsUsed -= count;
}

// Undo of an insertion: the sheets go again from the file that holds them now.
void ReplayInserted(const void* data, uint32_t)
{
    InsertedUndo u;
    std::memcpy(&u, data, sizeof u);
    CMStoreState& s = CMStore();
    if (u.count == 0 || u.index + u.count > s.sheetsUsed) return;
    uint32_t file = s.table[u.index].fileIndex;
    if (file >= s.fileCapacity || s.files[file].sheetCount < u.count) return;
    FMSheetShift shift = FMSheetShift::Of(u.index, u.count, false, int32_t(file));
    // An insertion that made the file takes it away again, with the heap its sheets had.
    bool made = s.files[file].sheetCount == u.count;
    shift.wholeFile = made;
    FMSheetsClose(shift, file);
    if (!made) return;
    if (s.files[file].sheetHeap) TKPoolDestroy(s.files[file].sheetHeap);
    s.files[file] = CMFileEntry{};
    --s.filesUsed;
}

// Undo of a deletion: empty sheets take their places again; their cells, names and formulas
// come back through the older records of the step.
void ReplayDeleted(const void* data, uint32_t)
{
    DeletedUndo u;
    std::memcpy(&u, data, sizeof u);
    CMStoreState& s = CMStore();
    if (u.count == 0 || u.index > s.sheetsUsed || s.sheetsUsed + u.count > s.capacity) return;
    FMSheetShift shift = FMSheetShift::Of(u.index, u.count, true, int32_t(u.file));
    FMSheetsOpen(shift, u.file, false, u.fileId != -1);
}

bool InChain(const CMFormulaRecord* r) { return r->previous || r->next || CMChainHead() == r; }

void Rechain(void* payload)
{
    RechainUndo u;
    std::memcpy(&u, payload, sizeof u);
    CMReplayScope scope;
    CMStoreState& s = CMStore();
    for (uint32_t sheet = u.first; sheet < u.first + u.count && sheet < s.sheetsUsed; ++sheet) {
        CMColumnTable* t = s.table[sheet].columns;
        for (int32_t c = 0; t && c <= t->lastColumn; ++c) {
            const CMColumnEntry& col = t->columns[c];
            for (uint32_t i = 0; col.blocks && i < col.count; ++i) {
                CMCellBlock* b = col.blocks[i];
                for (uint32_t k = 0; b && k < b->slotCount; ++k) {
                    if ((CMBlockTypes(b)[k] & kCMKindMask) != kCMKindFormula) continue;
                    auto* r = reinterpret_cast<CMFormulaRecord*>(uintptr_t(CMBlockPayloads(b)[k]));
                    if (InChain(r)) continue;
                    CMFormulaChainAppend(r);
                    CMFormulaMarkDirty(r);
                }
            }
        }
    }
    CMRelinkRequest();
}

}  // namespace

void FMSetSheetEventHook(FMSheetEventHook hook) { g_hook = hook; }

void FMSheetsChanged(int32_t file)
{
    if (g_hook) g_hook(kFMSheetsChanged, file);
}

void FMSheetsSettle()
{
    CMRecalcDriver(4);
    if (gCMChain.orderOpen) CMOrderAbort();
}

void FMSheetsOpen(const FMSheetShift& shift, uint32_t file, bool newFile, bool filesTouched)
{
    CMStoreState& s = CMStore();
    FMSheetsSettle();
    if (filesTouched) {
        for (uint32_t f = 0; f < s.fileCapacity; ++f)
            if (f != file && s.files[f].sheetCount && s.files[f].firstSheet >= shift.index)
                s.files[f].firstSheet += shift.count;
        if (newFile) {
            s.files[file] = CMFileEntry{};
            s.files[file].firstSheet = shift.index;
            ++s.filesUsed;
        }
        s.files[file].sheetCount += shift.count;
    }
    OpenEntries(shift.index, shift.count, file);
    // References move in global sheets; a file's window selected before comes back after.
    CMReplayScope scope;
    CMSelectAllSheets();
    FMSheetShiftApply(shift);
    CMSheetMarksShift(shift.index, int32_t(shift.count));
}

void FMSheetsClose(const FMSheetShift& shift, uint32_t file)
{
    CMStoreState& s = CMStore();
    FMSheetsSettle();
    CloseEntries(shift.index, shift.count);
    for (uint32_t f = 0; f < s.fileCapacity; ++f) {
        CMFileEntry& e = s.files[f];
        if (!e.sheetCount) continue;
        if (f == file)
            e.sheetCount -= shift.count;
        else if (e.firstSheet >= shift.index + shift.count)
            e.firstSheet -= shift.count;
    }
    // References move in global sheets; a file's window selected before comes back after.
    CMReplayScope scope;
    CMSelectAllSheets();
    FMSheetShiftApply(shift);
    CMSheetMarksShift(shift.index, -int32_t(shift.count));
}

uint32_t FMJournalInserted(uint32_t count, uint32_t index, int32_t file, uint32_t mode)
{
    InsertedUndo u{count, index, file, mode};
    CMUndoRegister(kOpInserted, ReplayInserted);
    return CMSaveUndoBytes(kOpInserted, &u, sizeof u);
}

uint32_t FMJournalDeleted(uint32_t index, uint32_t count, uint32_t file, int32_t fileId)
{
    DeletedUndo u{index, count, file, fileId};
    CMUndoRegister(kOpDeleted, ReplayDeleted);
    return CMSaveUndoBytes(kOpDeleted, &u, sizeof u);
}

uint32_t FMJournalRechain(uint32_t first, uint32_t count)
{
    if (!CMUndoJournalling()) return 0;
    auto* payload = static_cast<RechainUndo*>(TKUndoAlloc(Rechain, nullptr, sizeof(RechainUndo), false));
    if (!payload) return kCMErrOutOfMemory;
    *payload = RechainUndo{first, count};
    TKUndoCommit();
    return 0;
}
