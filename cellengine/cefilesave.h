// The store's part of an engine document in the workbook's archive: the file's cells, formulas,
// names and sheet names written as the store's save records, and read back into the file; the
// cells of a block the same way, for a copy that is pasted elsewhere.
#pragma once

#include "framework/kernel/tkarchive.h"

#include <cstdint>

class CLcFolder;
struct CEDocument;

uint32_t CESaveFileCells(CLcFolder* doc, TKcArchive* archive);  // 0 or the store's error
uint32_t CELoadFileCells(CLcFolder* doc, TKcArchive* archive);
// The cells, formulas and attached entries of the block {first column, row, sheet, last column,
// row, sheet} of the document's file, addresses counted from its first cell, relative
// references as distances.
uint32_t CESaveBlockCells(CEDocument* doc, const uint16_t extent[6], TKcArchive* archive);
// What that wrote, into the block at of the document's file (its first cell takes the first
// cell's record; what falls outside it is dropped): the block's old cells go first, journalled
// as one change, relative references follow the cells, and the entries come as a copy takes
// them (notes stay behind). 0, 0x800cc11c for a block that is no
// block of the file or a malformed record, or the store's error.
uint32_t CELoadBlockCells(CEDocument* doc, const uint16_t at[6], TKcArchive* archive);
