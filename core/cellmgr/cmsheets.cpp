// The sheet table and its window: sheet entries, capacity, selection and the alternative table.
#include "core/cellmgr/cmstore_internal.h"

#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

// Holds the store's state and manages its sheet table, one array of entries in which each file has
// a contiguous run. The window is the part of that table that sheet numbers refer to; selecting a
// file or all sheets moves it. Code that moves the window or replaces the table ends with
// CMResetCaches, since the remembered current sheet is a number within the window. The alternative
// table temporarily takes the place of the real one, which is saved and put back by the matching
// end call.
CMStoreState gCMStoreState;

void CMResetCaches()
{
    CMStoreState& s = CMStore();
    s.curSheet = -1;
    s.curTable = nullptr;
    s.storedValid = false;
    CMHotForget();
}

void CMSheetExtentsEmpty(CMSheetEntry* entry)
{
    // Empty is 0xFFFF, not zero, so zero-filled new entries have to pass through here.
    for (int i = 0; i < 4; ++i) entry->changed[i] = entry->second[i] = 0xFFFF;
}

CMSheetEntry* CMSheetAt(uint32_t sheet)
{
    CMStoreState& s = CMStore();
    // The 64-bit comparison keeps windowLast signed, so -1 for an empty window refuses sheet 0
    // too.
    if (!s.window || int64_t(sheet) > s.windowLast) return nullptr;
    return &s.window[sheet];
}

CMColumnTable* CMSheetTable(uint32_t sheet)
{
    CMSheetEntry* e = CMSheetAt(sheet);
    return e ? e->columns : nullptr;
}

// Makes a sheet current and returns 1; a sheet without a column table gives 0 and leaves the
// earlier selection in place.
uint32_t CMSheetSelectCurrent(uint32_t sheet)
{
    CMStoreState& s = CMStore();
    if (s.curSheet == int32_t(sheet) && s.curTable) return 1;
    CMColumnTable* t = CMSheetTable(sheet);
    if (!t) return 0;
    s.curSheet = int32_t(sheet);
    s.curTable = t;
    return 1;
}

TKPoolId CMCurrentPool()
{
    CMStoreState& s = CMStore();
    return s.curTable ? s.curTable->pool : 0;
}

void CMSelectFileSheets(int32_t file)
{
    CMStoreState& s = CMStore();
    // A negative, unknown or empty file falls back to the window of all sheets.
    if (file < 0 || uint32_t(file) >= s.fileCapacity || s.files[file].sheetCount == 0) {
        CMSelectAllSheets();
        return;
    }
    const CMFileEntry& f = s.files[file];
    // A file with first sheet 3 and two sheets is then addressed as sheets 0 and 1.
    s.window = s.table + f.firstSheet;
    s.windowLast = int32_t(f.sheetCount) - 1;
    s.windowFile = uint16_t(file);
    CMResetCaches();
}

void CMSelectAllSheets()
{
    CMStoreState& s = CMStore();
    s.window = s.table;
    s.windowLast = int32_t(s.sheetsUsed) - 1;
    s.windowFile = 0xFFFF;
    CMResetCaches();
}

uint32_t CMEnsureSheetCapacity(uint32_t sheetsToAdd, int32_t file)
{
    CMStoreState& s = CMStore();
    // Testing sheetsToAdd alone first keeps the sum from wrapping.
    if (s.alt) return kCMErrOutOfBounds;
    // The table never passes 256 sheets: refuse instead of wrapping the sheet byte.
    if (sheetsToAdd > kCMMaxSheets || s.sheetsUsed + sheetsToAdd > kCMMaxSheets) return kCMErrOutOfBounds;
    if (s.sheetsUsed + sheetsToAdd > s.capacity) {
        // Rounds up to a multiple of the step above the need; an exact multiple gains a further
        // full step.
        uint32_t want = (s.sheetsUsed + sheetsToAdd + kCMSheetStep) / kCMSheetStep * kCMSheetStep;
        if (want > kCMMaxSheets) want = kCMMaxSheets;
        auto* grown = static_cast<CMSheetEntry*>(CMPoolReallocZero(
            CMDataHeap(), s.table, s.capacity * sizeof(CMSheetEntry), want * sizeof(CMSheetEntry)));
        if (!grown) return kCMErrOutOfMemory;
        for (uint32_t i = s.capacity; i < want; ++i) CMSheetExtentsEmpty(&grown[i]);
        bool whole = s.windowFile == 0xFFFF;
        // Taken before the table pointer is replaced, because the window points into the old
        // array.
        size_t windowOffset = size_t(s.window - s.table);
        s.table = grown;
        s.capacity = want;
        s.window = grown + (whole ? 0 : windowOffset);
        CMResetCaches();
    }
    // File -1 asks for room for a new file entry as well. If this growth fails, the larger sheet
    // table stays, with its capacity already recorded.
    if (file == -1 && s.filesUsed >= s.fileCapacity) {
        uint32_t want = s.fileCapacity + kCMFileStep;
        auto* grown = static_cast<CMFileEntry*>(CMPoolReallocZero(
            CMDataHeap(), s.files, s.fileCapacity * sizeof(CMFileEntry), want * sizeof(CMFileEntry)));
        if (!grown) return kCMErrOutOfMemory;
        s.files = grown;
        s.fileCapacity = want;
    }
    return 0;
}

namespace {

struct AltSaved {
    CMSheetEntry* table;
    uint32_t capacity;
    CMSheetEntry* window;
    int32_t windowLast;
    uint16_t windowFile;
    uint32_t undoEnabled;
} gAltSaved;

}  // namespace

void CMAltSheetTableBegin(void* table, uint32_t count, TKPoolId pool)
{
    CMStoreState& s = CMStore();
    // A nested begin does nothing, as saving again would overwrite the real table's saved
    // pointers.
    if (s.alt) return;
    // Undo is switched off here, and its earlier setting is kept for the end call.
    gAltSaved = {s.table, s.capacity, s.window, s.windowLast, s.windowFile, CMSetUndoEnabled(0)};
    s.window = s.table = static_cast<CMSheetEntry*>(table);
    s.capacity = count;
    s.windowLast = int32_t(count) - 1;
    s.windowFile = 0xFFFF;
    s.alt = true;
    s.altPool = pool;
    CMResetCaches();
}

void CMAltSheetTableEnd()
{
    CMStoreState& s = CMStore();
    if (!s.alt) return;
    // The saved pointers still hold because CMEnsureSheetCapacity refuses to grow while the
    // alternative is in force.
    s.table = gAltSaved.table;
    s.capacity = gAltSaved.capacity;
    s.window = gAltSaved.window;
    s.windowLast = gAltSaved.windowLast;
    s.windowFile = gAltSaved.windowFile;
    CMSetUndoEnabled(gAltSaved.undoEnabled);
    s.alt = false;
    s.altPool = 0;
    CMResetCaches();
}

bool CMAltSheetTableInForce() { return CMStore().alt; }
