// Deleting sheets and files from the store, with the references that point at them.
#include "core/formula/fmsheets.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fmsheettable.h"
#include "core/system/cmerror.h"

namespace {

bool InUse(int32_t file) { return file >= 0 && CMFileSheetCount(uint32_t(file)) != 0; }

}  // namespace

uint32_t CMRemoveSheetData(uint32_t first, uint32_t count, uint32_t mode)
{
    if (count == 0) return 0;
    if (first + count > CMSheetsUsed()) return kCMErrOutOfBounds;
    // Journalled first, so that the undo finds the cells back before it rechains them.
    if (uint32_t rc = FMJournalRechain(first, count)) return rc;
    CMChainRemoveSheets(first, first + count - 1);
    for (uint32_t sheet = first; sheet < first + count; ++sheet) {
        // The name first: releasing the cells forgets it.
        int32_t file = CMSheetFileIndex(sheet);
        if (InUse(file))
            if (uint32_t rc =
                    CMRemoveSheetNameAt(sheet - uint32_t(CMFileFirstSheet(uint32_t(file))), int16_t(file)))
                return rc;
        if (CMSheetHasCells(sheet)) CMRecalcPropagate();
        if (uint32_t rc = CMFileReleaseSheets(sheet, 1, mode)) return rc;
    }
    return 0;
}

uint32_t CMDeleteSheetsAt(uint32_t index, uint32_t count, int32_t file)
{
    if (count == 0) return 0;
    uint32_t used = CMSheetsUsed();
    if (index >= used || count > used - index) return kCMErrOutOfBounds;
    int32_t owner = CMSheetFileIndex(index);
    if (file != -1 && file != owner) return kCMErrOutOfBounds;
    if (!InUse(owner)) return kCMErrOutOfBounds;
    uint32_t firstSheet = uint32_t(CMFileFirstSheet(uint32_t(owner)));
    uint32_t sheetCount = uint32_t(CMFileSheetCount(uint32_t(owner)));
    if (index + count > firstSheet + sheetCount) return kCMErrOutOfBounds;
    bool whole = count == sheetCount;
    if (file == -1 && !whole) return kCMErrOutOfBounds;

    FMSheetsSettle();
    FMSheetShift shift = FMSheetShift::Of(index, count, false, owner);
    shift.wholeFile = whole;
    if (uint32_t rc = FMSheetShiftJournal(shift)) return rc;
    if (uint32_t rc = CMRemoveSheetData(index, count, file == -1 ? 256 : 160)) return rc;
    // The deletion's record before the table closes, and the file's entry, emptied by the
    // close, last: undo gives the entry back first and then its sheets.
    if (uint32_t rc = FMJournalDeleted(index, count, uint32_t(owner), whole ? -1 : file)) return rc;
    FMSheetsClose(shift, uint32_t(owner));
    if (whole) {
        if (uint32_t rc = CMFileEntryRemove(uint32_t(owner), kCMFileEntryEmptied)) return rc;
    }
    FMSheetsChanged(owner);
    return 0;
}

uint32_t CMDeleteSheets(int16_t file, uint32_t first, uint32_t count)
{
    if (!InUse(file)) return kCMErrOutOfBounds;
    uint32_t sheetCount = uint32_t(CMFileSheetCount(uint32_t(file)));
    if (first >= sheetCount || count > sheetCount - first) return kCMErrOutOfBounds;
    return CMDeleteSheetsAt(uint32_t(CMFileFirstSheet(uint32_t(file))) + first, count, file);
}

uint32_t CMRemoveFile(int16_t file)
{
    if (!InUse(file)) return kCMErrOutOfBounds;
    uint32_t firstSheet = uint32_t(CMFileFirstSheet(uint32_t(file)));
    uint32_t sheetCount = uint32_t(CMFileSheetCount(uint32_t(file)));
    CMDbFileClosing(file, sheetCount == CMSheetsUsed());
    if (sheetCount == CMSheetsUsed()) {
        // The store's reset: names and cells go the undoable way first, formulas leave the chain;
        // then the link caches, the names and the links themselves.
        if (uint32_t rc = CMRemoveSheetData(0, sheetCount, 256)) return rc;
        if (uint32_t rc = CMStoreClear(0)) return rc;
        CMCacheTableRelease();
        if (uint32_t rc = CMNamesReset()) return rc;
        if (uint32_t rc = CMLinkClearAll()) return rc;
        return CMRecalcSettingsReset();
    }
    if (uint32_t rc = CMFileNamesDrop(file)) return rc;
    if (uint32_t rc = CMDeleteSheetsAt(firstSheet, sheetCount, -1)) return rc;
    // Links that named the file read their caches from now on.
    return CMLinkFileRemoved(file);
}
