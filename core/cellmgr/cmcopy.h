// Copying and moving blocks of cells: the copy engine that repeats a one-row, one-column or
// one-sheet source over a larger destination and relocates the references of copied formulas,
// the block move that takes every reference to the moved cells along, and transposition.
// Ranges are reference records; addresses are global. Results are 0 or a code. User-interface
// thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// Copy flags (the cell engine's copy commands build them).
enum : uint32_t {
    kCMCopyNoFile = 0x01,  // the source belongs to no loaded file
    kCMCopyMove = 0x04,  // the source's cells move; the destination takes the source's extent
    kCMCopyValues = 0x10,  // formulas give their current values
    kCMCopyReport = 0x20,  // after a move both ranges are reported changed
    kCMCopyContents = 0x40,  // cell contents
    kCMCopyLayer2 = 0x80,  // the worksheet's second cell layer
    kCMCopyLayer1 = 0x1000,  // the worksheet's first cell layer
    kCMCopyNoLayer3 = 0x2000,  // clear: the worksheet's third cell layer too
    kCMCopyDimensions = 0x4000,  // column widths and row heights
};

// Copies (or with kCMCopyMove moves) the source's cells to the destination. A copy repeats a
// source one deep in a dimension over the destination's extent there; a move takes the
// source's extent. 0x800cc105 for a destination that cannot be resolved or an external source of
// a move, 0x801ec100 for a source that is no range, 0x800cc107 for an external source (its cells
// are not read here), 0x800cc10d past column 255 (or row 65535 in a copy), 0x800cc116 past row
// 65535 in a move or past the last sheet of the destination's file, 0x800cc11a for a move between
// files, 0x800cc101 without memory.
uint32_t CMCopyRange(const CMRefRecord* source, const CMRefRecord* destination, uint32_t flags);
uint32_t CMCopyWithDisplay(const CMRefRecord* source, const CMRefRecord* destination);  // flags 0x10C2
// Every cell of the source to the same column and row of the sheet as far from it as the
// destination's first sheet is from the source's.
uint32_t CMCopyAcrossSheets(const CMRefRecord* source, const CMRefRecord* destination);
// The copy engine, after which references into the source follow the block to the destination
// (a move takes them along itself), and the display data of the block.
uint32_t CMCopyBlock(const CMRefRecord* source, const CMRefRecord* destination, uint32_t flags);

// Copies the source into the destination with two dimensions exchanged: mode 0 rows with columns,
// 1 columns with sheets, 2 rows with sheets; a destination one cell thick where the transposed
// block is repeats it. 0x800cc105 for a destination that is no target range or another mode,
// 0x801ec100 for a source that is no range, 0x800cc107 for an external source, 0x800cc10d past
// column 255 or row 65535, 0x800cc12a past the last sheet of the destination's file.
uint32_t CMTranspose(const CMRefRecord* source, const CMRefRecord* destination, uint32_t mode);

// The address of an operand with marks (bit 0 column, 1 row, 2 sheet relative) as the copy in
// progress relocates it: relative parts move by the copy's distance (rows modulo 65536, columns
// modulo 256), an absolute sheet by the distance between the two files' first sheets, the sheet
// kept within the target file.
CMCellAddr CMRelocateAddress(uint8_t marks, CMCellAddr a);
