// The cell operations of a document that other tools call: its cell-contents interface, sheets
// inserted and deleted, blocks copied and moved between its ranges, ranges erased, each with the
// document's structure events around the change; and the update of the document's range
// objects after a structural change. Triples are {column, row, sheet} with the sheet counted in
// the document. Failures of the store are reported (CEReportError raises them).
#pragma once

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"

#include <cstdint>

class RGcRange;

// --- The cell-contents interface (trait kCETraitCellContents) ---
void CECellStoreNumber(CEDocument* doc, const uint16_t triple[3], const double* number);
// A label: the prefix "'" (none when ownPrefix and the text begins with one); asText stores the
// text as it is, otherwise it is entered as typed text with the prefix.
void CESetLabel(CEDocument* doc, const uint16_t triple[3], const char* text, bool ownPrefix, bool asText);
void CECellErase(CEDocument* doc, const uint16_t triple[3]);

// --- Sheets, copies and moves ---
// Inserts count sheets before (before set) or after the sheet: 0, the answer of a listener that
// stops it, or 0x800cc12e when more than 256 sheets would be used (nothing changed).
uint32_t CEInsertSheets(CEDocument* doc, uint16_t sheet, uint32_t before, uint32_t count);
uint32_t CEDeleteSheets(CEDocument* doc, uint16_t first, uint32_t count);
// Moves the source block to the target (option 0x800: contents only; 0x1000: the worksheet's
// cell layers too); the range objects follow. 0 or the answer of a listener that stopped it.
uint32_t CECopyMoveRange(CEDocument* doc, const uint16_t source[6], const uint16_t target[6],
                         uint32_t options);
// Copies (or with bit 2 of the first option byte moves) the cells of one range object into
// another: bit 3 contents, bit 4 contents and the first cell layer, bit 7 values only; the
// second byte's bit 0 clear adds the third layer, its bit 2 the column widths and row heights.
void CERangeCopyMove(RGcRange* source, RGcRange* target, const uint8_t options[2]);
// Erases the block: flag bit 0 the contents, bit 4 the cells' flags too; range notices
// suspended meanwhile when asked.
void CERangeErase(CEDocument* doc, const uint16_t extent[6], uint32_t flags, bool suspend);

// Walks the document's range objects (flags: bit 0 none are cut loose, bit 1 the application
// told, bit 2 equal ranges merged, bits 3 and 4 every range refreshed).
void CEUpdateRangeObjects(CEDocument* doc, uint32_t flags, uint16_t zone);
// Which of two ranges over the same cells gives way: 1 when b has fewer cells than a.
uint32_t CEIsSmallerRange(RGcRange* a, RGcRange* b);
