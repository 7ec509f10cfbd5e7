// Inserting sheets into and deleting sheets from the global sheet table. Formulas address sheets
// by global sheet number, so every reference, formula cell, sheet name and changed-sheet mark
// moves with its sheet; references into deleted sheets become dead references (ERR). Every
// change is journalled (operations 15 and 16 for the table itself), so undoing the step gives
// the store back as it was. Results are 0 or a code. User-interface thread only.
#pragma once

#include "core/formula/fmsheetname.h"
#include "core/formula/fmsheetset.h"
#include "framework/ids/ids.h"

#include <cstdint>

// The cell engine hears of every insertion and deletion here; null hears nothing.
using FMSheetEventHook = void (*)(uint32_t event, int32_t file);
void FMSetSheetEventHook(FMSheetEventHook hook);

// Appends count sheets after the last sheet as a new file; its index in *file.
// kFMErrTooManySheets when the store would pass 256 sheets (nothing changed).
uint32_t CMAppendSheets(uint32_t count, int32_t* file);
// Inserts count sheets into a file, before its sheet position when before is set, else after it.
uint32_t CMInsertSheets(int16_t file, uint32_t position, uint32_t count, uint32_t before);
// The common insertion at a global index: into file (the index lies inside the file or just
// after its last sheet) or, for file -1, as a new file starting at index. Mode is journalled
// with it. kFMErrTooManySheets past 256 sheets, kCMErrOutOfBounds for an index the file does not
// reach, kCMErrOutOfMemory without memory.
uint32_t CMInsertSheetsAt(uint32_t index, uint32_t count, int32_t file, uint32_t mode);
// Deletes count sheets of a file from its sheet first (all of them: the file goes too).
uint32_t CMDeleteSheets(int16_t file, uint32_t first, uint32_t count);
// The common deletion of count sheets at a global index, all of one file; file -1 deletes a
// whole file. Cells, names and marks of the sheets go; references into them die.
uint32_t CMDeleteSheetsAt(uint32_t index, uint32_t count, int32_t file);
// Removes a file from the store: its sheets and its entry, or the whole store when its sheets
// are all the sheets there are.
uint32_t CMRemoveFile(int16_t file);
// Removes the cells and names of count sheets from first (global): mode 160 for sheets of one
// file, 256 for a whole file. Their formulas leave the chain; with journalling on everything
// comes back with the step.
uint32_t CMRemoveSheetData(uint32_t first, uint32_t count, uint32_t mode);
