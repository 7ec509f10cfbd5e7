// Recalculation through the store's driver with the real engine and the @function library, each
// workload in a store of its own: full (every formula marked dirty, marking timed too) and after
// one edit, of a million-cell chain A(n) = A(n-1) + 1 and of a hundred thousand rows of ten
// numbers with a row sum and a running total, and a formula typed into an empty cell of each,
// which orders the chain again. Counters: evaluations per step, formula cells evaluated per
// second, heap and pool bytes per cell.
#include "bench/bench_store.h"

namespace {

using bench::FreshStore;

// A(n) = A(n-1) + 1 down sixteen columns of 62,500 rows of sheet B, each column going on from
// the last; the first cell is a number.
constexpr uint32_t kChainRows = 62500, kChainColumns = 16, kChainCells = kChainRows * kChainColumns;
CMCellAddr ChainCell(uint32_t n) { return CMAddrMake(n / kChainRows, n % kChainRows, 1); }

double BuildChain()
{
    double first = 0;
    CMPutNumber(ChainCell(0), &first);
    for (uint32_t n = 1; n < kChainCells; ++n)
        bench::Store(ChainCell(n), "+" + bench::Name(ChainCell(n - 1)) + "+1");
    return first;
}

bool ChainRight(double first) { return bench::Value(ChainCell(kChainCells - 1)) == kChainCells - 1 + first; }

void BM_ChainFull(benchmark::State& state)
{
    FreshStore store;
    double first = BuildChain();
    bench::Recalculate(state, store, kChainCells, [] { CMRecalcAll(); });
    if (!ChainRight(first)) state.SkipWithError("wrong result");
}

void BM_ChainEditFirst(benchmark::State& state)
{
    FreshStore store;
    double first = BuildChain();
    bench::Recalculate(state, store, kChainCells, [&] { first += 1, CMPutNumber(ChainCell(0), &first); });
    if (!ChainRight(first)) state.SkipWithError("wrong result");
}

// A hundred thousand rows of sheet C, in two bands of 50,000 side by side (A to L, then M to
// X): ten numbers, their sum, and the running total of the sums, which goes on from the first
// band's last row into the second band.
constexpr uint32_t kRows = 100000, kBand = 50000, kBandColumns = 12, kRowCells = kRows * 12;
CMCellAddr RowCell(uint32_t column, uint32_t row)
{
    return CMAddrMake(row / kBand * kBandColumns + column, row % kBand, 2);
}

void BuildRows()
{
    for (uint32_t r = 0; r < kRows; ++r)
        for (uint32_t c = 0; c < 10; ++c) {
            double x = c + 1;
            CMPutNumber(RowCell(c, r), &x);
        }
    for (uint32_t r = 0; r < kRows; ++r) {
        bench::Store(RowCell(10, r),
                     "@SUM(" + bench::Name(RowCell(0, r)) + ".." + bench::Name(RowCell(9, r)) + ")");
        std::string total = "+" + bench::Name(RowCell(10, r));
        if (r) total = "+" + bench::Name(RowCell(11, r - 1)) + total;
        bench::Store(RowCell(11, r), total);
    }
}

// The grand total once the input cell of the given row's first column holds x (1 before).
bool RowsRight(double x) { return bench::Value(RowCell(11, kRows - 1)) == 55.0 * kRows + x - 1; }

void BM_RowSumsFull(benchmark::State& state)
{
    FreshStore store;
    BuildRows();
    bench::Recalculate(state, store, kRowCells, [] { CMRecalcAll(); });
    if (!RowsRight(1)) state.SkipWithError("wrong result");
}

// One input changed: the first row's (every running total follows) or the last row's.
void Edit(benchmark::State& state, uint32_t row)
{
    FreshStore store;
    BuildRows();
    double x = 1;
    bench::Recalculate(state, store, kRowCells, [&] { x += 1, CMPutNumber(RowCell(0, row), &x); });
    if (!RowsRight(x)) state.SkipWithError("wrong result");
}

void BM_RowSumsEditFirst(benchmark::State& state) { Edit(state, 0); }
void BM_RowSumsEditLast(benchmark::State& state) { Edit(state, kRows - 1); }

// A formula typed into an empty cell: the chain is put in natural order again before the one
// new formula is evaluated.
template <typename Build>
void NewFormula(benchmark::State& state, double cells, Build build)
{
    FreshStore store;
    build();
    uint32_t n = 0;
    bench::Recalculate(state, store, cells, [&] { bench::Store(CMAddrMake(200, n++, 0), "+C:A1"); });
}

void BM_ChainNewFormula(benchmark::State& state) { NewFormula(state, kChainCells, BuildChain); }
void BM_RowSumsNewFormula(benchmark::State& state) { NewFormula(state, kRowCells, BuildRows); }

}  // namespace

BENCHMARK(BM_ChainFull)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChainEditFirst)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RowSumsFull)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RowSumsEditFirst)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RowSumsEditLast)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_ChainNewFormula)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RowSumsNewFormula)->Unit(benchmark::kMillisecond)->Iterations(5);
