// Addresses and ranges of a document as the other tools pass them: plain ranges of a file, the
// kind of a cell's value, the cell a search mode finds, the protection test of a block, a block
// brought to its rows or columns before subtotals, the selection a document remembers, address
// text parsed in a document, and the walk over a file's range names. Triples are {column, row,
// sheet} with the sheet counted in the document.
#pragma once

#include "cellengine/cedoc.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

class RGcRange;

// A plain range (kind 15, flags 0xFF) of the file over two file-relative addresses; returns out.
CMRefRecord* CMRefMakeRangeInFile(CMRefRecord* out, CMCellAddr first, CMCellAddr last, int16_t fileId);
uint32_t CERefIsNameKind(const CMRefRecord* record);  // 1 for a defined or an indirect name
// The kind of a cell's value: 0 none, 1 number, 2 formula, 16 label, 64 ERR, 128 NA.
uint32_t CECellValueKind(const CEFileCellAddr& cell);
// The cell the mode finds from the given one (mode 9: the last cell in use of its sheet): 0
// with its triple, or 0x800cc125 for a cell outside the document or a mode the store does not
// know.
uint32_t CEFindCell(const CEDocument* doc, uint16_t column, uint16_t row, uint16_t sheet, uint8_t mode,
                    uint16_t out[3]);
uint32_t CEFindCellInRange(RGcRange* range, uint16_t column, uint16_t row, uint16_t sheet, uint8_t mode,
                           uint16_t out[3]);  // for the range's document
// 1 when a cell of the block is protected on a sheet whose protection is on, else 0.
uint32_t CECellOutOfBounds(const CEDocument* doc, uint16_t column, uint16_t row, uint16_t sheet);
uint32_t CERangeOutOfBounds(const CEDocument* doc, uint16_t column1, uint16_t row1, uint16_t sheet1,
                            uint16_t column2, uint16_t row2, uint16_t sheet2);
// The block of the two triples as the subtotal functions see it (a row or a column, started
// after its last subtotal): 1 with both triples rewritten, else 0.
uint32_t CERangeTestAndNormalize(const CEDocument* doc, uint16_t first[3], uint16_t last[3]);
// Keeps the range object's extent as the document's selection; the first corner's address.
CEFileCellAddr CERememberSelection(CEDocument* doc, RGcRange* range);
// 1 when the whole text is a cell or range address of the document's file (the sheet, counted in
// the document, for a text without one; -1 for none), the range in out (file-relative sheets
// unless the sheet is -1); else 0.
uint32_t CEParseRangeText(const CEDocument* doc, const char* text, int32_t sheet, CMRefRecord* out);
// Calls back with every range name of the file in the name table's order until an answer is true.
using CENameVisit = bool (*)(const char* text, CMRefHandle name, void* user);
void CEForEachName(int16_t file, CENameVisit visit, void* user);
