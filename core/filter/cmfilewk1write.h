// The records of a WK1 save, for the cell engine's file class: add-in names, range names, blanks
// of formatted empty cells and the cells of a range, each record handed to the save's event in
// force with the WK1 body layout the reader takes back. Columns and rows are measured from the
// saved range's first cell (CMSaveRangeBegin). Each writer answers 0, kCMFileWarnCut when
// something was cut or left out, or the first error. User-interface thread only.
#pragma once

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

uint32_t CMWriteAddinNames();  // the marker names, then one per used @function WK1 has not
uint32_t CMWriteRangeNames(int16_t file);  // one type-71 record per range name, in key order
uint32_t CMWriteBlanks(uint32_t row, uint32_t firstColumn, uint32_t lastColumn, uint8_t format);
// The range's cells; formulas as WK1 formulas with formulas set, else as their values.
uint32_t CMWriteRange(const CMRefRecord* range, uint32_t formulas);
// One record to the save's event; a null body with a length is refused.
uint32_t CMFileWriteRecord(uint16_t type, uint16_t length, const uint8_t* body);
// The formula's code as WK1 code into out (kCMFileBodyRoom bytes of room), its length in *length:
// 0, kCMFileErrNoRange (a reference or function WK1 cannot express), kCMFileErrSeveralSheets,
// or kCMFileErrFormulaRoom (longer than WK1 takes).
uint32_t CMWriteFormulaCode(CMCellAddr cell, const CMFormulaRecord* formula, uint8_t* out, uint32_t* length);
