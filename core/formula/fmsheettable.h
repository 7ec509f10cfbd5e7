// The table surgery of sheet insertion and deletion, its journal records and their replays.
#pragma once

#include "core/formula/fmsheetshift.h"

#include <cstdint>

// Opens the sheet table at the shift's index for its file: files move up, the file's count
// grows (or a new entry starts there), the entries open, every reference follows and the
// changed-sheet marks move.
void FMSheetsOpen(const FMSheetShift& shift, uint32_t file, bool newFile);
// The reverse: entries closed (whatever table they still hold released), files moved down and
// the file's count lowered (to none when the shift takes the whole file).
void FMSheetsClose(const FMSheetShift& shift, uint32_t file);
uint32_t FMJournalInserted(uint32_t count, uint32_t index, int32_t file, uint32_t mode);  // operation 15
uint32_t FMJournalDeleted(uint32_t index, uint32_t count, uint32_t file, int32_t fileId);  // operation 16
// The formulas of sheets first .. first + count - 1 rejoin the chain when the step is undone,
// once their cells are back.
uint32_t FMJournalRechain(uint32_t first, uint32_t count);
void FMSheetsChanged(int32_t file);  // the sheet-change event
// Work of the store that holds sheet numbers of its own is finished first: collected changes
// become marks, and an open natural-order pass gives the chain back whole.
void FMSheetsSettle();
