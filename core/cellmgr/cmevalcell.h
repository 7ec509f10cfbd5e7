// What the evaluator reads of a cell: its contents as a plain view (number, packed word, label
// text, error, a formula's current value), one cell at a time or down a column. The view points
// into the store and is valid until the cell changes. User-interface thread only.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmformula.h"

#include <cstdint>
#include <cstring>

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

// The two blocks of slots the store found last, the latest first, which reads of their cells use
// without a call (formulas often read two columns in turn): the (window-relative) address of the
// first slot, the slot count (0: none), the type bytes and 8-byte payloads (as CMColumnSlots
// gives them) and the block. The store's own; it changes them.
struct CMHotBlock {
    CMCellAddr first = 0;
    uint32_t count = 0;
    const uint8_t* types = nullptr;
    const uint64_t* payloads = nullptr;
    struct CMCellBlock* block = nullptr;
};
extern CMHotBlock gCMHotBlocks[2];

// The number of a slot that holds a number cell or a formula whose value is a number: true with
// *out; false for every other slot.
inline bool CMSlotPlainNumber(uint8_t type, uint64_t payload, double* out)
{
    if ((type & kCMKindMask) == kCMKindNumber) {
        std::memcpy(out, &payload, sizeof *out);
        return true;
    }
    if ((type & kCMKindMask) != kCMKindFormula) return false;
    uint64_t value = reinterpret_cast<const CMFormulaRecord*>(uintptr_t(payload))->value.bits;
    if ((value & kCMNonNumber) == kCMNonNumber) return false;
    std::memcpy(out, &value, sizeof *out);
    return true;
}
bool CMCellNumberLookup(CMCellAddr a, double* out);  // CMCellNumberAt through the column table
// The number a cell shows when it holds a number or a formula whose value is a number: true with
// *out; false for every other cell (read its view then). Cells of the blocks found last need no
// call.
inline bool CMCellNumberAt(CMCellAddr a, double* out)
{
    for (const CMHotBlock& h : gCMHotBlocks)
        if (uint32_t slot = a - h.first; slot < h.count)
            return CMSlotPlainNumber(h.types[slot], h.payloads[slot], out);
    return CMCellNumberLookup(a, out);
}
// The next stored cell of the cursor's column from the cursor's row to lastRow: true with the
// cursor on it, false when there is none (or no such column).
bool CMColumnNextCell(CMCellAddr* cursor, uint32_t lastRow, CMCellView* out);
// The slots of the cursor's column that one block holds, from the cursor's row (or the first
// row after it that has a slot) up to lastRow: how many (0 when none lies ahead, or there is no
// such column), with the cursor on the first, their type bytes at *types and their 8-byte
// payloads at *payloads: a number's double, a packed number's word in the low bytes, for the
// other kinds the address of the record (a formula's is a CMFormulaRecord). Rows passed over
// hold no cells. Valid until a cell of the column changes.
uint32_t CMColumnSlots(CMCellAddr* cursor, uint32_t lastRow, const uint8_t** types,
                       const uint64_t** payloads);
// The type bytes and payloads (as CMColumnSlots gives them) of the cells of one row from the
// first cell's column to lastColumn, one for each column into types and payloads; a column
// without a slot in that row gives type 0.
void CMRowSlots(CMCellAddr first, uint32_t lastColumn, uint8_t* types, uint64_t* payloads);
// The first of the slots from..limit-1 of such type bytes that is not a number cell, limit when
// all are: the end of a stretch of plain numbers, found eight bytes at a time.
uint32_t CMSlotsNumbersEnd(const uint8_t* types, uint32_t from, uint32_t limit);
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
