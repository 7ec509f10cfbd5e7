// The sheet and loaded-file tables opened and closed where sheets are inserted and deleted.
#include "core/cellmgr/cmsheettable.h"

#include "core/cellmgr/cmstore_internal.h"

#include <cstring>

// Keeps sheet entries and file entries in step while sheets come and go. Sheet entries are packed
// from 0 to sheetsUsed; a file names its sheets by first sheet and count. One pair of functions
// shifts the array, the other adjusts starts and counts, so opening or closing sheets needs both,
// with the same index and count.
uint32_t CMSheetCapacity() { return CMStore().capacity; }
uint32_t CMFileSlots() { return CMStore().fileCapacity; }

bool CMSheetHasCells(uint32_t sheet)
{
    const CMStoreState& s = CMStore();
    return sheet < s.sheetsUsed && s.table[sheet].columns;
}

void CMSheetEntriesOpen(uint32_t index, uint32_t count, uint32_t file)
{
    CMStoreState& s = CMStore();
    // Subtracting before comparing keeps a large count from wrapping: with capacity 8 and 6 used,
    // a count of 3 returns with nothing changed.
    if (index > s.sheetsUsed || count > s.capacity - s.sheetsUsed) return;
    std::memmove(&s.table[index + count], &s.table[index], (s.sheetsUsed - index) * sizeof(CMSheetEntry));
    for (uint32_t i = index; i < index + count; ++i) {
        // These slots still hold copies of the column pointers that moved up, so they are
        // overwritten without a release.
        s.table[i] = CMSheetEntry{};
        s.table[i].fileIndex = file;
        CMSheetExtentsEmpty(&s.table[i]);
    }
    s.sheetsUsed += count;
}

void CMSheetEntriesClose(uint32_t index, uint32_t count)
{
    CMStoreState& s = CMStore();
    if (index > s.sheetsUsed || count > s.sheetsUsed - index) return;
    for (uint32_t i = index; i < index + count; ++i)
        if (s.table[i].columns) CMColumnTableRelease(&s.table[i], 0);
    std::memmove(&s.table[index], &s.table[index + count],
                 (s.sheetsUsed - index - count) * sizeof(CMSheetEntry));
    // The vacated tail still duplicates pointers now held lower down; blanking it drops the second
    // copy.
    for (uint32_t i = s.sheetsUsed - count; i < s.sheetsUsed; ++i) {
        s.table[i] = CMSheetEntry{};
        CMSheetExtentsEmpty(&s.table[i]);
    }
    s.sheetsUsed -= count;
}

void CMFileSheetsOpen(uint32_t index, uint32_t count, uint32_t file, bool newFile)
{
    CMStoreState& s = CMStore();
    if (file >= s.fileCapacity) return;
    for (uint32_t f = 0; f < s.fileCapacity; ++f)
        if (f != file && s.files[f].sheetCount && s.files[f].firstSheet >= index)
            s.files[f].firstSheet += count;
    if (newFile) {
        s.files[file] = CMFileEntry{};
        s.files[file].firstSheet = index;
        ++s.filesUsed;
    }
    s.files[file].sheetCount += count;
}

void CMFileSheetsClose(uint32_t index, uint32_t count, uint32_t file)
{
    CMStoreState& s = CMStore();
    for (uint32_t f = 0; f < s.fileCapacity; ++f) {
        CMFileEntry& e = s.files[f];
        if (!e.sheetCount) continue;
        // Its firstSheet stays even when its leading sheets close, as the sheets left slide down
        // to index.
        if (f == file)
            e.sheetCount -= count;
        else if (e.firstSheet >= index + count)
            e.firstSheet -= count;
    }
}

void CMFileEntryDiscard(uint32_t file)
{
    CMStoreState& s = CMStore();
    if (file >= s.fileCapacity) return;
    if (s.files[file].sheetHeap) TKPoolDestroy(s.files[file].sheetHeap);
    s.files[file] = CMFileEntry{};
    --s.filesUsed;
}

// -1 means no file window was selected, and the destructor then leaves the selection alone.
CMReplayScope::CMReplayScope() : file_(CMStore().windowFile == 0xFFFF ? -1 : CMStore().windowFile)
{
    if (file_ != -1) CMSelectAllSheets();
}

CMReplayScope::~CMReplayScope()
{
    if (file_ != -1) CMSelectFileSheets(file_);
}
