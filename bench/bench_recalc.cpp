// Recalculation through the store's driver with the real engine and the @function library, each
// workload in a store of its own: full (every formula marked dirty, marking timed too) and after
// one edit, of a million-cell chain A(n) = A(n-1) + 1 and of a hundred thousand rows of ten
// numbers with a row sum and a running total, and a formula typed into an empty cell of each,
// which joins the ordered chain without ordering it again. Counters: evaluations per step,
// formula cells evaluated per second, heap and pool bytes per cell.
#include "bench/bench_workloads.h"

namespace {

using bench::FreshStore;
using bench::kChainCells;
using bench::kRowCells;
using bench::kRows;

constexpr uint32_t kChainSheet = 1, kRowSheet = 2;

double BuildChain() { return bench::BuildChain(kChainSheet); }
bool ChainRight(double first) { return bench::ChainRight(kChainSheet, first); }
CMCellAddr ChainCell(uint32_t n) { return bench::ChainCell(kChainSheet, n); }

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

void BuildRows() { bench::BuildRows(kRowSheet); }
bool RowsRight(double x) { return bench::RowsRight(kRowSheet, x); }
CMCellAddr RowCell(uint32_t column, uint32_t row) { return bench::RowCell(kRowSheet, column, row); }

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

// A formula typed into an empty cell that no formula reads: it joins the ordered chain, and the
// one new formula is evaluated.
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
