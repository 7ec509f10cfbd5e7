// What a copied range carries in its transfer stream besides its reference: the cells and
// formulas of its block and their display data (formats, named styles and borders), so that a
// paste needs no other file; read back at the first corner of the range that receives it.
#pragma once

class TDcRange;
class TKcArchive;

// Record 657: the block's spans and the length of its display data, then the display data in
// the archive's pieces and the cells (the store's block).
void SHRangeWriteContent(TDcRange* range, TKcArchive* archive);
// The content at the archive's cursor into the block that starts at the range's first cell:
// its cells replaced (relative references follow them) and, with layers, its display data
// mapped into the range's worksheets, all undoable. Nothing is read without record 657; 0x8006C106 for a block
// that does not fit; a damaged stream raises the archive's error.
void SHRangeReadContent(TDcRange* range, TKcArchive* archive, bool layers);
