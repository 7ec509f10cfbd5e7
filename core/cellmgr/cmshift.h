// Row and column span shifts of the store: inserting and deleting whole rows and columns, or the
// cells of a range only, with every cell moved and every reference in every formula, range name
// and reference record adjusted to keep pointing at its data; the journal records that make them
// undoable, which the sheet shift of the formula engine shares. Ranges are reference records;
// addresses are global. Results are 0 or a core code. User-interface thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>
#include <vector>

// Shift kinds: bit 0x100 a span shift, bits 0x28 the cells of the range only. A block move
// shifts with its copy flags as the kind (cmcopy.h).
enum : uint32_t {
    kCMShiftColumns = 772,
    kCMShiftColumnCells = 812,
    kCMShiftRows = 1284,
    kCMShiftRowCells = 1324,
    kCMShiftSheets = 1796,
    kCMShiftSpan = 0x100,
    kCMShiftCellsOnly = 0x28,
};

// The span of columns or rows of the range, all of it or (cells-only non-zero) only the cells of
// the range's rows or columns. 0x800cc105 for a reference that is no target range; an insert that
// would push used cells past column 255 gives 0x800cc10d, past row 65535 0x800cc116, and changes
// nothing.
uint32_t CMInsertColumns(const CMRefRecord* range, uint32_t cellsOnly);
uint32_t CMDeleteColumns(const CMRefRecord* range, uint32_t cellsOnly);
uint32_t CMInsertRows(const CMRefRecord* range, uint32_t cellsOnly);
uint32_t CMDeleteRows(const CMRefRecord* range, uint32_t cellsOnly);

// A global address with the shift in progress (or the last one) applied; *ok 1, or 0 when the
// address left the grid or lies where the shift destroys what was there.
CMCellAddr CMShiftCornerCheck(CMCellAddr a, uint32_t* ok);
// The last sheet among the global sheets first..last that holds cells (-1 when none), with the
// highest used column and row over those sheets (-1 when none).
int32_t CMUsedExtentFile(uint32_t first, uint32_t last, int32_t* lastColumn, int32_t* lastRow);
// {last used column, sheet, last used row} over the sheets (-1 given as 0): the sheet is last,
// or with the flag the last sheet that holds cells (first when none).
CMCellAddr CMUsedExtent(uint32_t first, uint32_t last, uint32_t flag);

// Every inline cell operand of every formula that names cell `from` is moved to `to` (journalled);
// the formulas become dirty. 0 or kCMErrOutOfMemory (nothing changed).
uint32_t CMRetargetOperands(CMCellAddr from, CMCellAddr to);

// Journal records of the store's structural changes, for the formula engine's sheet shift too:
// an inline operand of the formula at `formula` (its address before the change) that the change
// marks dead, and a reference record as it stood before the change destroyed or shrank it.
uint32_t CMJournalDeadOperand(CMCellAddr formula, uint32_t offset);
uint32_t CMJournalReference(CMRefHandle handle, const CMRefRecord* before);
// After reference records changed (sorted handles): the range-name index follows the names
// whose ranges moved or died.
void CMRefFollowNames(const std::vector<CMRefHandle>& changed);
// The records (sorted on return) with the name records that stand for any of them.
std::vector<CMRefHandle> CMRefWithNames(std::vector<CMRefHandle> handles);
// The formulas of the chain that read one of the records (sorted) become dirty.
void CMFormulasReadingDirty(const std::vector<CMRefHandle>& handles);
