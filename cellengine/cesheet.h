// What the cell engine asks of the worksheet tool (its model, ranges and views), registered by
// that tool at start-up, and the cell API built on it: the current cell and selection, typed
// entry into a cell and the protection checks. With nothing registered the answers are those
// of a sheet whose current cell is A1 and whose cells are not protected.
#pragma once

#include "cellengine/cedoc.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// Extents are six words {first column, row, sheet, last column, row, sheet}, sheets counted in
// the document. Every entry may be null, and so may the table.
struct CESheetServices {
    // 1 when a cell of the block lies on a sheet whose protection is on and its format has the
    // protection bit, or the block is not uniform in that bit; else 0.
    uint32_t (*rangeProtected)(const CEDocument* doc, const uint16_t extent[6]) = nullptr;
    // The effective 32-bit format code of a cell (file-relative address).
    uint32_t (*cellFormatCode)(const CEDocument* doc, CMCellAddr address) = nullptr;
    // The alignment of a cell's style (element 12) and its style bits (0x4000, 0x8000).
    uint32_t (*cellAlignment)(const CEDocument* doc, CMCellAddr address, uint32_t* styleBits) = nullptr;
    void (*setCellAlignment)(const CEDocument* doc, CMCellAddr address, uint32_t alignment,
                             uint32_t styleBits) = nullptr;
    // The document the active view shows and the first corner of its cell-pointer range in the
    // order it was set; null when there is no active view.
    const CEDocument* (*viewCurrentCell)(uint16_t triple[3]) = nullptr;
    // The current range of the active view in the order it was set; false when it has none.
    bool (*viewSelection)(uint16_t extent[6]) = nullptr;
    // Enters text into a cell as typed (a value, a label or a formula); raises its refusals.
    void (*enterText)(const CEDocument* doc, const CEFileCellAddr& cell, const char* text) = nullptr;
    // The document the active view shows, the sheet (counted in the document) and the rows it
    // shows; null when there is no active view.
    const CEDocument* (*viewVisibleRows)(uint16_t* sheet, uint32_t* firstRow, uint32_t* lastRow) = nullptr;
    // Repaints columns of a row of a document's sheet in the views that show it.
    void (*repaintRow)(const CEDocument* doc, uint16_t sheet, uint32_t row, uint32_t firstColumn,
                       uint32_t lastColumn) = nullptr;
    // Puts a format code on a cell, and copies the style of a cell onto another (file-relative
    // addresses, each in its document).
    void (*setCellFormatCode)(const CEDocument* doc, CMCellAddr address, uint32_t code) = nullptr;
    void (*copyCellStyle)(const CEDocument* targetDoc, CMCellAddr target, const CEDocument* sourceDoc,
                          CMCellAddr source) = nullptr;
    // 1 when every cell of the block has the same format code under mask, with that code
    // (masked) in *code; else 0.
    uint32_t (*rangeFormatUniform)(const CEDocument* doc, const uint16_t extent[6], uint32_t mask,
                                   uint32_t* code) = nullptr;
    // The display database of a document forgets what it cached of the sheets first .. last
    // (counted in the document) and shows them again.
    void (*resetSheets)(const CEDocument* doc, uint16_t firstSheet, uint16_t lastSheet) = nullptr;
};
void CESetSheetServices(const CESheetServices* services);  // the table stays the caller's
const CESheetServices* CEGetSheetServices();

// The cell pointer of the active view when it shows the active document, else A1 of the active
// document's first sheet; the sheet is global (the file's first sheet added), and without an
// active document the whole address and the file number are 0.
void CECurrentCellAddr(CEFileCellAddr* out);
uint32_t CECurrentCellSheet();  // the sheet byte of CECurrentCellAddr
// The first corner of the active view's cell-pointer range; all zero without an active view.
void CEViewCurrentCell(uint16_t triple[3]);
uint16_t CEViewCurrentSheet();
// The current range of the active view, else the extent the active document remembers, else
// A1..A1 of the active document: 1; 0 with nothing written when there is no active document.
uint32_t CECurrentSelection(uint16_t extent[6]);
// Enters text into a cell as typed, inside a catching frame with an undo savepoint: 0, or the
// code that ended the entry (0x803fc122 while no worksheet tool serves it).
uint32_t CEEnterTextAt(const char* text, const CEFileCellAddr& cell);

// The global sheet and the rows that the active view shows: false when no view shows rows.
bool CEVisibleSheetRows(uint32_t* sheet, uint32_t* firstRow, uint32_t* lastRow);
// Asks the views to repaint columns of a row of a global sheet; nothing for a sheet without an
// open document.
void CERepaintRow(uint32_t sheet, uint32_t row, uint32_t firstColumn, uint32_t lastColumn);

// The resolution error of a reference, 0x800cc125 when a cell of its range is protected on a
// sheet whose protection is on, else 0.
uint32_t CECheckRange(const CMRefRecord* reference);
uint32_t CECheckCellAddr(const CEFileCellAddr& cell);
uint32_t CECheckGlobalCell(CMCellAddr cell);  // the same for a cell of a global sheet
