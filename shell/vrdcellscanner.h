// The cell scanner behind automatic formulas: the block of numbers next to a cell, found with a
// gap tolerance, and a formula over it put into each target cell (a one-click sum, a label's
// synonym formula). The cells are reached through the services the worksheet ranges register.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TDcRange;

inline constexpr uint32_t kPREFScanFormulaRoom = 532;  // a built formula with its NUL
inline constexpr uint32_t kPREFStrPlaceholder = 2564;  // the token the block's address replaces
inline constexpr uint32_t kPREFStrSumName = 0x000C0331;  // the sum function's name
inline constexpr uint32_t kPREFStrSumOpening = 0x000C0CC9;
inline constexpr int32_t kPREFScanAutoFormat = -1;

// The scanner record, made by the caller (the first three fields are what a label's entry fills).
struct PREFScanner {
    const char* formula = nullptr;  // the template; the placeholder stands for the block's address
    int32_t format = kPREFScanAutoFormat;  // applied to every target, or automatic
    int32_t gap = 1;  // runs of up to gap - 1 blank cells between numbers are bridged
    TDcRange* range = nullptr;  // whose document and worksheet are scanned and filled
    uint32_t sumFlag = 0;  // the template sums and the first target is not filled yet
};

// What the scanner sees of a cell.
enum : uint32_t { kPREFScanBlank = 0, kPREFScanNumber = 1, kPREFScanLabel = 2 };

// The cells of a range's document, registered by the worksheet ranges at start-up. Cells are
// {column, row, sheet}; blocks {first column, row, sheet, last column, row, sheet}.
struct PREFScanServices {
    // Number (ERR and NA count), label, or blank for anything else.
    uint32_t (*cellClass)(TDcRange* range, const uint16_t cell[3]) = nullptr;
    // The engine's adjustment of a sum's source corners: 1 when it rewrote them.
    uint32_t (*adjustSum)(TDcRange* range, uint16_t first[3], uint16_t last[3]) = nullptr;
    bool (*isProtected)(TDcRange* range, const uint16_t cell[3]) = nullptr;
    // The address text of a cell for the range's document; false when it does not fit.
    bool (*addressText)(TDcRange* range, const uint16_t cell[3], char* out, size_t room) = nullptr;
    // Compiles the text for the cell and stores it: false when it does not compile or the store
    // fails. With automatic, a General cell takes the format the formula suggests (*formatChanged).
    bool (*storeFormula)(TDcRange* range, const uint16_t cell[3], const char* text, bool automatic,
                         bool* formatChanged) = nullptr;
    // The format code over the block under the number-format mask.
    void (*applyFormat)(TDcRange* range, const uint16_t block[6], uint32_t format) = nullptr;
    void (*refresh)(TDcRange* range, const uint16_t block[6]) = nullptr;  // redraws it, drops cached cells
};

// The services (null: none; the scanner then finds nothing and fills nothing).
void PREFSetScanServices(const PREFScanServices* services);

// The template of a plain sum over the block: "@", the sum function's name, "(", the placeholder
// and ")".
std::string PREFScanSumFormula();

// PREFScanInit (ordinal 3233): stores the range; the caller sets template, format and gap.
PREFScanner* PREFScanInit(PREFScanner* scanner, TDcRange* range);
// PREFScanNumberLeft (3120) and PREFScanNumberAbove (3121): 1 when a number lies left of (above)
// the cell in its row (column) and sheet, the cell then the nearest one; else 0, unchanged.
uint32_t PREFScanNumberLeft(PREFScanner* scanner, uint16_t cell[3]);
uint32_t PREFScanNumberAbove(PREFScanner* scanner, uint16_t cell[3]);
// From a number cell, the column (row) where its block begins leftwards (upwards): numbers and
// runs of blanks the gap bridges belong to it; a label bounds it.
uint16_t PREFScanBlockStartLeft(PREFScanner* scanner, const uint16_t cell[3]);
uint16_t PREFScanBlockStartUp(PREFScanner* scanner, const uint16_t cell[3]);
// PREFScanFillBlock (3105): the formula into the targets of the block, direction 0 its last row
// (sums under columns), 1 its last column (sums beside rows); fixed takes every line before the
// targets as the source. 1 when a target's format changed or a format was given.
uint32_t PREFScanFillBlock(PREFScanner* scanner, const uint16_t block[6], uint32_t direction, uint32_t fixed);
// PREFScanDone (3240): frees the record (TKMemFree) when flag bit 0 is set.
void PREFScanDone(PREFScanner* scanner, uint32_t flags);
