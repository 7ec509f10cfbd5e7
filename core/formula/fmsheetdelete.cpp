// Deleting sheets and files from the store, with the references that point at them.
#include "core/formula/fmsheets.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/formula/fmsheettable.h"
#include "core/system/cmerror.h"

namespace {

bool InUse(int32_t file)
{
    const CMStoreState& s = CMStore();
    return file >= 0 && uint32_t(file) < s.fileCapacity && s.files[file].sheetCount;
}

}  // namespace

uint32_t CMRemoveSheetData(uint32_t first, uint32_t count, uint32_t mode)
{
    CMStoreState& s = CMStore();
    if (count == 0) return 0;
    if (first + count > s.sheetsUsed) return kCMErrOutOfBounds;
    // Journalled first, so that the undo finds the cells back before it rechains them.
    if (uint32_t rc = FMJournalRechain(first, count)) return rc;
    CMChainRemoveSheets(first, first + count - 1);
    for (uint32_t sheet = first; sheet < first + count; ++sheet) {
        CMSheetEntry& e = s.table[sheet];
        // The name first: releasing the cells forgets it.
        uint32_t file = e.fileIndex;
        if (InUse(int32_t(file)))
            if (uint32_t rc = CMRemoveSheetNameAt(sheet - s.files[file].firstSheet, int16_t(file))) return rc;
        if (e.columns) CMRecalcPropagate();
        if (uint32_t rc = CMFileReleaseSheets(sheet, 1, mode)) return rc;
    }
    return 0;
}

uint32_t CMDeleteSheetsAt(uint32_t index, uint32_t count, int32_t file)
{
    CMStoreState& s = CMStore();
    if (count == 0) return 0;
    if (index >= s.sheetsUsed || count > s.sheetsUsed - index) return kCMErrOutOfBounds;
    uint32_t owner = s.table[index].fileIndex;
    if (file != -1 && uint32_t(file) != owner) return kCMErrOutOfBounds;
    if (!InUse(int32_t(owner))) return kCMErrOutOfBounds;
    const CMFileEntry& e = s.files[owner];
    if (index + count > e.firstSheet + e.sheetCount) return kCMErrOutOfBounds;
    bool whole = count == e.sheetCount;
    if (file == -1 && !whole) return kCMErrOutOfBounds;

    FMSheetsSettle();
    FMSheetShift shift = FMSheetShift::Of(index, count, false, int32_t(owner));
    shift.wholeFile = whole;
    if (uint32_t rc = FMSheetShiftJournal(shift)) return rc;
    if (uint32_t rc = CMRemoveSheetData(index, count, file == -1 ? 256 : 160)) return rc;
    if (whole) {
        if (uint32_t rc = CMFileEntryRemove(owner, 0)) return rc;
    }
    if (uint32_t rc = FMJournalDeleted(index, count, owner, whole ? -1 : file)) return rc;
    FMSheetsClose(shift, owner);
    FMSheetsChanged(int32_t(owner));
    return 0;
}

uint32_t CMDeleteSheets(int16_t file, uint32_t first, uint32_t count)
{
    if (!InUse(file)) return kCMErrOutOfBounds;
    const CMFileEntry& e = CMStore().files[file];
    if (first >= e.sheetCount || count > e.sheetCount - first) return kCMErrOutOfBounds;
    return CMDeleteSheetsAt(e.firstSheet + first, count, file);
}

uint32_t CMRemoveFile(int16_t file)
{
    if (!InUse(file)) return kCMErrOutOfBounds;
    const CMFileEntry& e = CMStore().files[file];
    if (e.sheetCount == CMStore().sheetsUsed) {
        // The store's reset: names and cells go the undoable way first, formulas leave the chain.
        if (uint32_t rc = CMRemoveSheetData(0, e.sheetCount, 256)) return rc;
        return CMStoreClear(0);
    }
    return CMDeleteSheetsAt(e.firstSheet, e.sheetCount, -1);
}
