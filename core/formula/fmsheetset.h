// The two changed-sheet sets: one bit per global sheet 0 to 255, the bit of sheet s being bit
// (s mod 16) of word (s div 16) of a set's sixteen 16-bit words. Changing a cell marks its sheet
// in both; the engine document reads and clears them per file. User-interface thread only.
#pragma once

#include <cstdint>

void CMSheetMarkChanged(uint32_t sheet);  // sets the sheet's bit in both sets (past 255: nothing)
// Clear the bits of sheets first .. first + count - 1, never past 255: 1 when part of the count
// lay beyond sheet 255 (first past 255 with a count: 1, nothing cleared), else 0.
uint32_t CMSheetClearMarks(uint32_t first, uint32_t count);  // the first set
uint32_t CMSheetClearMarks2(uint32_t first, uint32_t count);  // the second set
// 1 when one of the sheets first .. first + count - 1 (not past 255) is marked, else 0.
uint32_t CMSheetAnyChanged(uint32_t first, uint32_t count);  // the first set
uint32_t CMSheetAnyChanged2(uint32_t first, uint32_t count);  // the second set
// The marks follow their sheets after the sheet table moved: count > 0 sheets inserted at
// sheet, count < 0 sheets deleted there. Marks pushed past 255 are dropped.
void CMSheetMarksShift(uint32_t sheet, int32_t count);
