// The format painter: the formats, text styles and borders of the fast-format mode's source
// painted over a range, a single cell taking the whole source block and a larger range the
// source repeated over it like tiles.
#pragma once

#include <cstdint>

class TDcRange;

// Beyond this many cells the painting asks first and cannot be undone.
inline constexpr double kSHPaintUndoLimit = 5120;

// SHRangePasteFormats: nothing without a source; a beep while the range's cell is edited in
// place; 0x8006C103 reported and raised for a read-only document. A single cell on one sheet
// takes the source block from it (cut at the last column and row); a larger range takes a
// single-cell source's formats at once, else the source cell by cell from its top-left corner,
// after question 0x4006C11D beyond 5120 cells (No stops; Yes paints without undo). The range's
// rows are fitted afterwards.
void SHRangePasteFormats(TDcRange* range);
// A worksheet range that becomes the selection while the painter is armed (the mode has a
// source, and the range is another one) is painted in an undo step of its own; a refusal has
// been reported and the selection stays.
void SHRangePaintSelected(TDcRange* range);
