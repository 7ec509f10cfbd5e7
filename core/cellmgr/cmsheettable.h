// The sheet table and the loaded-file table as the formula engine's insertion and deletion of
// sheets changes them: the store keeps their layout, the engine says where sheets open and close
// and journals what it does. Global sheet numbers; nothing here is journalled. User-interface
// thread only.
#pragma once

#include <cstdint>

inline constexpr uint32_t kCMMaxSheets = 256;

uint32_t CMSheetCapacity();  // sheet entries the table has room for now
uint32_t CMFileSlots();  // entries of the loaded-file table, used or free
bool CMSheetHasCells(uint32_t sheet);  // the sheet has a column table

// Opens count empty entries of file at index; the entries from index on move up. The window is
// left as it was: the caller selects it again.
void CMSheetEntriesOpen(uint32_t index, uint32_t count, uint32_t file);
// Closes count entries at index: whatever column table they still hold is released and the
// later entries move down.
void CMSheetEntriesClose(uint32_t index, uint32_t count);
// The file table after count sheets of file opened at index: every other file that starts there
// or later moves up, a new file's entry starts at index, and the file's count grows.
void CMFileSheetsOpen(uint32_t index, uint32_t count, uint32_t file, bool newFile);
// The file table after count sheets at index closed: the file's count drops, and every file that
// starts after them moves down. A file whose entry is gone already is passed over.
void CMFileSheetsClose(uint32_t index, uint32_t count, uint32_t file);
void CMFileEntryDiscard(uint32_t file);  // an emptied file's entry freed with its sheet heap
// The formula cells of count sheets from first that are in no chain join it, dirty; the chain
// is relinked.
void CMSheetsRelinkFormulas(uint32_t first, uint32_t count);

// Replays and moves of sheets work on global sheet numbers: the whole table is selected for the
// scope's time, and a file's window selected before comes back after.
class CMReplayScope {
public:
    CMReplayScope();
    ~CMReplayScope();

private:
    int32_t file_;
};
