// Moving cells for the sibling libraries: a block of one document moved to another place of its
// file, the document's listeners told before (an answer stops the move) and after, every
// reference to the moved cells taken along.
#pragma once

#include "core/cellmgr/cmref.h"

#include <cstdint>

// The record of the block-move notices: the two blocks in the file's own sheets, as {first
// column, row, sheet, last column, row, sheet}.
struct CEBlockMove {
    uint16_t source[6];
    uint16_t target[6];
};

// Moves the source's cells to the target inside a catching frame with an undo savepoint: 0, the
// answer of a listener that stops it, or the first error (0x800cc105 for a source of no file).
uint32_t CEMoveCells(const CMRefRecord* source, const CMRefRecord* target);
// CEMoveCells inside another catching frame: anything raised inside gives 0x000cc136.
uint32_t CEMoveCellsGuarded(const CMRefRecord* source, const CMRefRecord* target);
