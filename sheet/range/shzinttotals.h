// The labelling services behind one-click sums: the scanner made for a range, the runs of
// numbers above a cell in its column and left of it in its row, and the sum formulas written
// next to a block. A number is a numeric cell or a formula with a numeric value.
#pragma once

#include <cstdint>
#include <string>

class TDcRange;

struct ZintTotalsScanner {
    TDcRange* range = nullptr;
    std::string prefix;  // the text a sum formula begins with, up to its first argument
    int32_t word = -1;
    uint32_t setting = 0;  // the preferences' setting word
};

// The scanner for a range (the caller's, plain data).
void ZintTotalsScannerInit(ZintTotalsScanner* scanner, TDcRange* range);
// The prefix, the word and the setting the sums are made with.
void ZintTotalsScannerSet(ZintTotalsScanner* scanner, const std::string& prefix, int32_t word,
                          uint32_t setting);
// 1 when numbers stand right above cell {column, row, sheet} in its column; the row becomes the
// run's first row.
uint32_t ZintFindNumbersAbove(ZintTotalsScanner* scanner, uint16_t cell[3]);
// 1 when numbers stand right left of the cell in its row; the column becomes the run's first.
uint32_t ZintFindNumbersLeft(ZintTotalsScanner* scanner, uint16_t cell[3]);
// Sums for the block {first column, row, sheet, last column, row, sheet}: direction 0 totals each
// column into the block's last row, 1 each row into its last column, over the cells before it;
// without the fill flag only lines that hold numbers get a sum. A single cell takes the sum of
// the run above it (0) or left of it (1). Cells that are not blank keep what they hold. 1 when
// a sum was written.
uint32_t ZintInsertTotals(ZintTotalsScanner* scanner, const uint16_t extent[6], uint32_t direction,
                          uint32_t fill);
