// Inserting and appending sheets in the store.
#include "core/formula/fmsheets.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmsheettable.h"
#include "core/system/cmerror.h"

namespace {

// Turns every kind of insertion into a global sheet index and passes it to InsertAt, which does
// the work for all three entry points. The request is checked and a file slot chosen before
// anything is journalled, and the table is opened only after both journal records are written.
// Each file holds one unbroken run of sheets, and a slot without sheets counts as free.
bool InUse(int32_t file) { return file >= 0 && CMFileSheetCount(uint32_t(file)) != 0; }

// Whether index may take count new sheets of file: inside the file or just after its last
// sheet, or for a new file at a boundary between files.
bool Reaches(uint32_t index, int32_t file)
{
    if (index > CMSheetsUsed()) return false;
    if (file >= 0) {
        if (!InUse(file)) return false;
        uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(file)));
        // The upper end is included: a file with first sheet 4 and 3 sheets takes 4 to 7, where 7
        // appends.
        return index >= first && index <= first + uint32_t(CMFileSheetCount(uint32_t(file)));
    }
    if (file != -1) return false;
    for (uint32_t f = 0; f < CMFileSlots(); ++f) {
        if (!CMFileSheetCount(f)) continue;
        uint32_t first = uint32_t(CMFileFirstSheet(f));
        if (index > first && index < first + uint32_t(CMFileSheetCount(f))) return false;
    }
    return true;
}

uint32_t InsertAt(uint32_t index, uint32_t count, int32_t file, uint32_t mode, int32_t* made)
{
    if (count == 0) return 0;
    // Comparing with the room left avoids a sum that could wrap for a huge count.
    if (count > kCMMaxSheets - CMSheetsUsed()) return kFMErrTooManySheets;
    if (!Reaches(index, file)) return kCMErrOutOfBounds;
    if (uint32_t rc = CMEnsureSheetCapacity(count, file)) return rc;
    uint32_t target = uint32_t(file);
    if (file == -1) {
        for (target = 0; target < CMFileSlots() && CMFileSheetCount(target); ++target) {}
        if (target == CMFileSlots()) return kCMErrOutOfMemory;
    }
    FMSheetsSettle();
    FMSheetShift shift = FMSheetShift::Of(index, count, true, int32_t(target));
    if (uint32_t rc = FMSheetShiftJournal(shift)) return rc;
    // The record takes file as passed, so -1 still marks a new file here, although target already
    // holds its slot.
    if (uint32_t rc = FMJournalInserted(count, index, file, mode)) return rc;
    FMSheetsOpen(shift, target, file == -1);
    if (made) *made = int32_t(target);
    FMSheetsChanged(int32_t(target));
    return 0;
}

}  // namespace

uint32_t CMInsertSheetsAt(uint32_t index, uint32_t count, int32_t file, uint32_t mode)
{
    return InsertAt(index, count, file, mode, nullptr);
}

uint32_t CMAppendSheets(uint32_t count, int32_t* file)
{
    return InsertAt(CMSheetsUsed(), count, -1, 0, file);
}

uint32_t CMInsertSheets(int16_t file, uint32_t position, uint32_t count, uint32_t before)
{
    if (!InUse(file) || position >= uint32_t(CMFileSheetCount(uint32_t(file)))) return kCMErrOutOfBounds;
    // With first sheet 4 and position 2, the index is 6 for before and 7 for after.
    uint32_t index = uint32_t(CMFileFirstSheet(uint32_t(file))) + position + (before ? 0 : 1);
    return InsertAt(index, count, file, 0, nullptr);
}
