// What the evaluator reads of a cell: its contents as a plain view (number, packed word, label
// text, error, a formula's current value), one cell at a time or down a column. The view points
// into the store and is valid until the cell changes. User-interface thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"

#include <cstdint>

enum CMCellViewKind : uint8_t {
    kCMViewAbsent = 0,  // no stored cell
    kCMViewNumber,  // number
    kCMViewPacked,  // word: an FMPacked32
    kCMViewShortPacked,  // word: an FMPacked16
    kCMViewLabel,  // text after the label prefix
    kCMViewErr,
    kCMViewNA,
    kCMViewString,  // a formula's text result
    kCMViewBlank,  // a formula without a value, or a stored cell without contents
};

struct CMCellView {
    CMCellViewKind kind;
    bool formula;  // the value is a formula's current value
    uint32_t word;  // a packed number; for a label 0, or its rank among the labels a data sort compares
    double number;
    const char* text;
};

void CMCellViewAt(CMCellAddr a, CMCellView* out);  // window-relative sheet
// The number a cell shows when it holds a number or a formula whose value is a number: true with
// *out; false for every other cell (read its view then).
bool CMCellNumberAt(CMCellAddr a, double* out);
// The next stored cell of the cursor's column from the cursor's row to lastRow: true with the
// cursor on it, false when there is none (or no such column).
bool CMColumnNextCell(CMCellAddr* cursor, uint32_t lastRow, CMCellView* out);
// The stretch of plain number cells (no formulas) that starts at the cursor's next stored
// number cell up to lastRow, within one block: how many (0 when none lies ahead), with the
// cursor on the first and *bits at their 8-byte doubles. Valid until a cell of the column
// changes. Cells between the cursor and the stretch are not numbers.
uint32_t CMColumnNumbers(CMCellAddr* cursor, uint32_t lastRow, const uint64_t** bits);
uint32_t CMSheetLastColumn(uint32_t sheet);  // columns the sheet has, less 1; -1 when it has none

// Stores an evaluator value into a cell (window-relative address): numbers as 8-byte numbers,
// packed words as packed numbers (the engine packs first), ERR and NA as error records, labels
// and strings as labels with the prefix given (0: "'"), and anything else erases the cell. With
// compare, a cell that already holds the same number, packed word, error or label is left alone.
// 0, or the store's refusal with the cell unchanged.
uint32_t CMStoreCellValue(CMCellAddr a, const CMCellView* value, uint8_t prefix, uint32_t compare);
// Stores text as the label of a file-relative cell unless the cell holds that label with that
// prefix already (0 then, nothing stored); else the result of the store.
uint32_t CMPutLabelIfChanged(CMCellAddr a, uint16_t file, const char* text, uint8_t prefix);
