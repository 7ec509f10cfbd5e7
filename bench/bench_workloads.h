// The recalculation workloads that the store's driver and the application's task are timed on,
// each on a sheet of the caller's: a million-cell chain A(n) = A(n-1) + 1 down sixteen columns
// of 62,500 rows, each column going on from the last, its first cell a number; and a hundred
// thousand rows in two bands of 50,000 side by side (A to L, then M to X) of ten numbers, their
// sum, and the running total of the sums, which goes on from the first band's last row into the
// second band.
#pragma once

#include "bench/bench_store.h"

namespace bench {

inline constexpr uint32_t kChainRows = 62500, kChainColumns = 16, kChainCells = kChainRows * kChainColumns;
inline CMCellAddr ChainCell(uint32_t sheet, uint32_t n)
{
    return CMAddrMake(n / kChainRows, n % kChainRows, sheet);
}

// The first cell's value.
inline double BuildChain(uint32_t sheet)
{
    double first = 0;
    CMPutNumber(ChainCell(sheet, 0), &first);
    for (uint32_t n = 1; n < kChainCells; ++n)
        Store(ChainCell(sheet, n), "+" + Name(ChainCell(sheet, n - 1)) + "+1");
    return first;
}

inline bool ChainRight(uint32_t sheet, double first)
{
    return Value(ChainCell(sheet, kChainCells - 1)) == kChainCells - 1 + first;
}

inline constexpr uint32_t kRows = 100000, kBand = 50000, kBandColumns = 12, kRowCells = kRows * 12;
inline CMCellAddr RowCell(uint32_t sheet, uint32_t column, uint32_t row)
{
    return CMAddrMake(row / kBand * kBandColumns + column, row % kBand, sheet);
}

inline void BuildRows(uint32_t sheet)
{
    for (uint32_t r = 0; r < kRows; ++r)
        for (uint32_t c = 0; c < 10; ++c) {
            double x = c + 1;
            CMPutNumber(RowCell(sheet, c, r), &x);
        }
    for (uint32_t r = 0; r < kRows; ++r) {
        Store(RowCell(sheet, 10, r),
              "@SUM(" + Name(RowCell(sheet, 0, r)) + ".." + Name(RowCell(sheet, 9, r)) + ")");
        std::string total = "+" + Name(RowCell(sheet, 10, r));
        if (r) total = "+" + Name(RowCell(sheet, 11, r - 1)) + total;
        Store(RowCell(sheet, 11, r), total);
    }
}

// The grand total once the input cell of a row's first column holds x (1 before).
inline bool RowsRight(uint32_t sheet, double x)
{
    return Value(RowCell(sheet, 11, kRows - 1)) == 55.0 * kRows + x - 1;
}

}  // namespace bench
