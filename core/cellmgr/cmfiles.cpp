// The loaded-file table: files, their runs of sheets, sheet heaps and clearing the store.
#include "core/cellmgr/cmstore_internal.h"

#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"
#include "platform/services/svcmemory.h"

#include <cstring>

namespace {

// Operation 22 and its deferred twin -10: a released column table.
struct TableUndo {
    CMColumnTable* table;
    TKPoolId pool;  // the table's heap: whatever order the releases run in, a gone heap is not touched
    uint32_t fileIndex;
    uint32_t sheet;  // global
    uint32_t flags;
};

// Operation 34 and its deferred twin -15: a removed file entry.
struct EntryUndo {
    CMFileEntry entry;
    uint32_t file;
    uint32_t flags;
};

// Operation 28: the store's figures before it was cleared.
struct ClearUndo {
    uint32_t sheetsUsed;
    uint32_t filesUsed;
};

// Does the free that CMFileReleaseSheets put off while journalling. CMColumnTableRelease works on
// a sheet entry, so a temporary one carries the table; the real entry may hold another table by
// now.
void ReleaseTableLater(const void* data)
{
    TableUndo u;
    std::memcpy(&u, data, sizeof u);
    if (!SvcMemoryService().PoolExists(u.pool)) return;
    CMSheetEntry temp{};
    temp.columns = u.table;
    CMColumnTableRelease(&temp, 0);
}

// The entry owned its attachments and its sheet heap, so both go here; the heap takes with it
// whatever was still allocated there.
void ReleaseEntryLater(const void* data)
{
    EntryUndo u;
    std::memcpy(&u, data, sizeof u);
    CMSortedListFreeItems(&u.entry.attachments);
    if (u.entry.sheetHeap) TKPoolDestroy(u.entry.sheetHeap);
}

void RestoreTable(const void* data, uint32_t)
{
    TableUndo u;
    std::memcpy(&u, data, sizeof u);
    CMReplayScope scope;
    CMStoreState& s = CMStore();
    if (u.sheet >= s.capacity) return;
    CMSheetEntry& e = s.table[u.sheet];
    // Whatever the sheet holds now was made after the release and has been undone already.
    if (e.columns) CMColumnTableRelease(&e, 0);
    e.columns = u.table;
    e.fileIndex = u.fileIndex;
    CMResetCaches();
    if (!s.alt) CMCompactRaise();
}

void RestoreEntry(const void* data, uint32_t)
{
    EntryUndo u;
    std::memcpy(&u, data, sizeof u);
    CMStoreState& s = CMStore();
    if (u.file >= s.fileCapacity) return;
    for (uint32_t f = 0; f < s.fileCapacity; ++f)
        if (f != u.file && s.files[f].sheetCount && s.files[f].firstSheet >= u.entry.firstSheet)
            s.files[f].firstSheet += u.entry.sheetCount;
    s.files[u.file] = u.entry;
    ++s.filesUsed;
}

void RestoreCleared(const void* data, uint32_t)
{
    ClearUndo u;
    std::memcpy(&u, data, sizeof u);
    CMStoreState& s = CMStore();
    // filesUsed is saved but not put back here, because RestoreEntry adds one for each file it
    // brings back.
    s.sheetsUsed = u.sheetsUsed;
    CMSelectAllSheets();
}

// A slot with no sheets is free; the index test comes first so that a bad file number never reads
// the table.
bool FileInUse(uint32_t file) { return file < CMStore().fileCapacity && CMStore().files[file].sheetCount; }

}  // namespace

// These numbers must match those given to CMSaveUndoBytes and CMDeferOp below, since they alone
// tie a journal record to the code that reads its bytes.
void CMRegisterFileReplays()
{
    CMUndoRegister(22, RestoreTable);
    CMUndoRegister(28, RestoreCleared);
    CMUndoRegister(34, RestoreEntry);
    CMDeferRegister(-10, ReleaseTableLater);
    CMDeferRegister(-15, ReleaseEntryLater);
}

uint32_t CMFileAddSheets(uint32_t first, uint32_t count, int32_t file, uint32_t, int32_t* newFile)
{
    CMStoreState& s = CMStore();
    if (count == 0 || first > s.sheetsUsed || (file != -1 && !FileInUse(uint32_t(file))))
        return kCMErrOutOfBounds;
    // Room is made before any sheet moves, so no run of sheets is half shifted when this fails.
    if (uint32_t rc = CMEnsureSheetCapacity(count, file)) return rc;
    uint32_t index = uint32_t(file);
    if (file == -1) {
        for (index = 0; index < s.fileCapacity && s.files[index].sheetCount; ++index) {}
        if (index == s.fileCapacity) return kCMErrOutOfBounds;
    }
    // The sheet entries from the insertion point on move up, and with them every file that
    // starts there.
    CMFileSheetsOpen(first, count, index, file == -1);
    s.files[index].largeRowMarks = 0;
    CMSheetEntriesOpen(first, count, index);
    CMSelectAllSheets();
    if (newFile) *newFile = int32_t(index);
    return 0;
}

int32_t CMSheetFileIndex(uint32_t sheet)
{
    CMStoreState& s = CMStore();
    return sheet < s.sheetsUsed ? int32_t(s.table[sheet].fileIndex) : -1;
}

int32_t CMFileFirstSheet(uint32_t file)
{
    return FileInUse(file) ? int32_t(CMStore().files[file].firstSheet) : -1;
}
int32_t CMFileSheetCount(uint32_t file)
{
    return FileInUse(file) ? int32_t(CMStore().files[file].sheetCount) : 0;
}

// The result is inclusive: a file at sheet 4 with 3 sheets ends at 4 + 3 - 1 = 6.
int32_t CMFileLastSheet(uint32_t file)
{
    return FileInUse(file) ? int32_t(CMStore().files[file].firstSheet + CMStore().files[file].sheetCount) - 1
                           : -1;
}

uint32_t CMFilesUsed() { return CMStore().filesUsed; }
uint32_t CMSheetsUsed() { return CMStore().sheetsUsed; }

// sheet counts from the file's own first sheet, not from the start of the table.
const char* CMSheetName(uint32_t sheet, uint32_t file)
{
    if (!FileInUse(file) || sheet >= CMStore().files[file].sheetCount) return nullptr;
    return CMStore().table[CMStore().files[file].firstSheet + sheet].name;
}

// One heap serves a file's sheets and is made on first demand; 0 means the sheet has none, and
// CMFormulaStoreAt reports that as out of memory.
TKPoolId CMSheetHeap(uint32_t sheet)
{
    CMStoreState& s = CMStore();
    if (s.alt) return s.altPool;
    if (sheet >= s.sheetsUsed) return 0;
    uint32_t file = s.table[sheet].fileIndex;
    if (file >= s.fileCapacity) return 0;
    CMFileEntry& e = s.files[file];
    if (!e.sheetHeap) e.sheetHeap = CMPoolCreate(0, "CELLSHEETHEAP");
    return e.sheetHeap;
}

// Detaches the column tables of a run of sheets but leaves the sheet entries in place. While
// journalling, no table is freed here: the undo record can put it back, and the deferred twin
// frees it later.
uint32_t CMFileReleaseSheets(uint32_t first, uint32_t count, uint32_t flags)
{
    CMStoreState& s = CMStore();
    if (first + count > s.sheetsUsed) return kCMErrOutOfBounds;
    if (!(flags & 0x100))
        if (uint32_t rc = CMAttachSheetsRemove(first, count)) return rc;
    for (uint32_t sheet = first; sheet < first + count; ++sheet) {
        CMSheetEntry& e = s.table[sheet];
        if (e.columns) {
            CMBulkChangeFlagSet();
            if (CMUndoJournalling()) {
                TableUndo u{e.columns, e.columns->pool, e.fileIndex, sheet, flags};
                uint32_t rc = CMSaveUndoBytes(22, &u, sizeof u);
                // The two records must exist together. When the deferral fails the undo record is
                // dropped as well, and the table stays with its sheet because e.columns has not
                // been cleared yet.
                if (!rc && (rc = CMDeferOp(&u, -10, sizeof u))) CMUndoDropLast();
                if (rc) {
                    CMBulkChangeFlagClear();
                    return rc;
                }
            } else {
                CMColumnTableRelease(&e, 0);
            }
            e.columns = nullptr;
            CMBulkChangeFlagClear();
        }
        e.name = nullptr;
        e.reserved = 0;
    }
    CMResetCaches();
    return 0;
}

// kCMFileEntryEmptied admits an entry whose sheetCount is already zero, which FileInUse would
// refuse.
uint32_t CMFileEntryRemove(uint32_t file, uint32_t flags)
{
    CMStoreState& s = CMStore();
    bool emptied = (flags & kCMFileEntryEmptied) && file < s.fileCapacity;
    if (!emptied && !FileInUse(file)) return kCMErrOutOfBounds;
    EntryUndo u{s.files[file], file, flags | 0x100};
    if (CMUndoJournalling()) {
        uint32_t rc = CMSaveUndoBytes(34, &u, sizeof u);
        if (!rc && (rc = CMDeferOp(&u, -15, sizeof u))) CMUndoDropLast();
        if (rc) return rc;
    } else {
        ReleaseEntryLater(&u);
    }
    // The saved copy now owns the heap and the attachments, or they have been freed, so the slot
    // must not point to them any longer.
    s.files[file] = CMFileEntry{};
    --s.filesUsed;
    return 0;
}

uint32_t CMStoreClear(uint32_t flags)
{
    CMStoreState& s = CMStore();
    if (CMUndoJournalling()) {
        // Compaction first, so that the journal holds no block of a table about to go.
        while (s.quick)
            if (uint32_t rc = CMCompact(1)) return rc;
    }
    // Taken before the loop, as CMFileEntryRemove lowers filesUsed with each file.
    ClearUndo u{s.sheetsUsed, s.filesUsed};
    for (uint32_t f = s.fileCapacity; f-- > 0;) {
        if (!s.files[f].sheetCount) continue;
        // 0x300 includes 0x100, which skips CMAttachSheetsRemove for these sheets.
        if (uint32_t rc = CMFileReleaseSheets(s.files[f].firstSheet, s.files[f].sheetCount, flags | 0x300))
            return rc;
        if (uint32_t rc = CMFileEntryRemove(f, 0x200)) return rc;
    }
    // Journalled last so that undo, running backwards, restores sheetsUsed before the entries and
    // tables return.
    if (uint32_t rc = CMSaveUndoBytes(28, &u, sizeof u)) return rc;
    for (uint32_t i = 0; i < s.sheetsUsed; ++i) CMSheetExtentsEmpty(&s.table[i]);
    s.sheetsUsed = 0;
    CMSelectAllSheets();
    // The settings go back to their defaults with the last file's close, journalled there.
    CMRecalcFlagsReset();
    return 0;
}

void CMBulkChangeFlagSet() { CMStore().bulk = true; }
void CMBulkChangeFlagClear() { CMStore().bulk = false; }

// Counts within the window and may return the starting sheet itself, so a walk continues from the
// result plus one. The current sheet qualifies even when it holds no columns; 256 means none is
// left.
uint32_t CMNextUsedSheet(uint32_t sheet)
{
    CMStoreState& s = CMStore();
    for (; int64_t(sheet) <= s.windowLast && sheet < 256; ++sheet)
        if (int32_t(sheet) == s.curSheet || s.window[sheet].columns) return sheet;
    return 256;
}
