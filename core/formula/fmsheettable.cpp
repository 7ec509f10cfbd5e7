// The table surgery of sheet insertion and deletion, its journal records and their replays.
#include "core/formula/fmsheettable.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmattach.h"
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

// Undo of an insertion: the sheets go again from the file that holds them now.
void ReplayInserted(const void* data, uint32_t)
{
    InsertedUndo u;
    std::memcpy(&u, data, sizeof u);
    if (u.count == 0 || u.index + u.count > CMSheetsUsed()) return;
    uint32_t file = uint32_t(CMSheetFileIndex(u.index));
    if (file >= CMFileSlots() || uint32_t(CMFileSheetCount(file)) < u.count) return;
    FMSheetShift shift = FMSheetShift::Of(u.index, u.count, false, int32_t(file));
    // An insertion that made the file takes it away again, with the heap its sheets had.
    bool made = uint32_t(CMFileSheetCount(file)) == u.count;
    shift.wholeFile = made;
    FMSheetsClose(shift, file);
    if (made) CMFileEntryDiscard(file);
}

// Undo of a deletion: empty sheets take their places again in their file (whose entry a whole
// deletion's newer record gave back first); their cells, names and formulas come back through
// the older records of the step.
void ReplayDeleted(const void* data, uint32_t)
{
    DeletedUndo u;
    std::memcpy(&u, data, sizeof u);
    uint32_t used = CMSheetsUsed();
    if (u.count == 0 || u.index > used || used + u.count > CMSheetCapacity()) return;
    FMSheetShift shift = FMSheetShift::Of(u.index, u.count, true, int32_t(u.file));
    FMSheetsOpen(shift, u.file, false);
}

// The formulas of deleted sheets rejoin the chain once the undo has put their cells back.
void Rechain(void* payload)
{
    RechainUndo u;
    std::memcpy(&u, payload, sizeof u);
    CMReplayScope scope;
    CMSheetsRelinkFormulas(u.first, u.count);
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
    CMOrderSettle();
}

void FMSheetsOpen(const FMSheetShift& shift, uint32_t file, bool newFile)
{
    FMSheetsSettle();
    CMFileSheetsOpen(shift.index, shift.count, file, newFile);
    CMSheetEntriesOpen(shift.index, shift.count, file);
    // References move in global sheets; a file's window selected before comes back after.
    CMReplayScope scope;
    CMSelectAllSheets();
    FMSheetShiftApply(shift);
    CMSheetMarksShift(shift.index, int32_t(shift.count));
    CMAttachSheetsShift(shift.index, int32_t(shift.count));
}

void FMSheetsClose(const FMSheetShift& shift, uint32_t file)
{
    FMSheetsSettle();
    CMSheetEntriesClose(shift.index, shift.count);
    CMFileSheetsClose(shift.index, shift.count, file);
    // References move in global sheets; a file's window selected before comes back after.
    CMReplayScope scope;
    CMSelectAllSheets();
    FMSheetShiftApply(shift);
    CMSheetMarksShift(shift.index, -int32_t(shift.count));
    CMAttachSheetsShift(shift.index + shift.count, -int32_t(shift.count));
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
