// The cell store's range iterator for code outside the engine: a walk started on the target of
// a reference holder, stepped by cell, along a row, by row or by sheet, with the current cell
// given with its sheet counted from its file's first sheet. The iterator's storage is the
// caller's.
#pragma once

#include "core/cellmgr/cmiter.h"

#include <cstdint>

class CEcRefHolder;

// Flags of CERangeIterInit: blank cells skipped, slots with only flags counted, each cell pushed.
inline constexpr uint32_t kCEIterSkipBlanks = kCMIterSkipBlanks;
inline constexpr uint32_t kCEIterAttributeCells = kCMIterAttributeCells;
inline constexpr uint32_t kCEIterPush = 0x100;

// Starts the walk on the holder's target reference: 1, or 0 when the holder is empty or the
// reference cannot be resolved.
uint32_t CERangeIterInit(CMRangeIter* it, const CEcRefHolder* holder, uint32_t flags);
uint32_t CERangeIterNext(CMRangeIter* it);  // down the column, then the next column and sheet
uint32_t CERangeIterNextInRow(CMRangeIter* it);  // along the current row
// The next row from its first column, the next sheet from its first cell: 1 and the walk goes on
// (also after a row walked to its end), or 0 and done past the last.
uint32_t CERangeIterStepRow(CMRangeIter* it);
uint32_t CERangeIterStepSheet(CMRangeIter* it);
// The current cell as {column, row, sheet}, the sheet counted from the first sheet of its file.
void CERangeIterCurrentCell(const CMRangeIter* it, uint16_t out[3]);
// Flag bit 0 frees the storage (the framework's heap); null is ignored.
void CERangeIterDestroy(CMRangeIter* it, uint32_t flags);
