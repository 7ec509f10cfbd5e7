// Formula cells evaluated per second by the engine's walk of the chain, each workload in a store
// of its own: a chain of a million cells each adding 1 to the one before it; ten thousand cells
// each summing the same 10,000-cell range with the @function library's sum, of integers and of
// halves; and ten thousand sums of the products of the same two 10,000-cell ranges. Counters:
// cells evaluated and cells read per second, heap and pool bytes per cell; for the sums, the
// walk's milliseconds beside those of the same terms added one by one in doubles in the same
// run (sequential_ms, the arithmetic alone) and their ratio.
#include "bench/bench_store.h"
#include "core/formula/fmrecalc.h"

#include <chrono>
#include <vector>

namespace {

using bench::FreshStore;

// The walk alone, every formula dirty before it; visits: cells that one formula reads.
void Walk(benchmark::State& state, const FreshStore& store, double cells, CMCellAddr check, double expected,
          double visits)
{
    FMRecalcLoop(0);
    double heap = store.HeapBytesPerCell(cells), pools = FreshStore::PoolBytesPerCell(cells);
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CMRecalcAll();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        FMRecalcLoop(0);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (bench::Value(check) != expected) state.SkipWithError("wrong result");
    double evaluated = double(CMChainCount()) * double(state.iterations());
    state.counters["cells_per_second"] = benchmark::Counter(evaluated, benchmark::Counter::kIsRate);
    state.counters["visits_per_second"] = benchmark::Counter(evaluated * visits, benchmark::Counter::kIsRate);
    state.counters["heap_bytes_per_cell"] = heap;
    state.counters["pool_bytes_per_cell"] = pools;
    state.counters["walk_ms"] = ms / double(state.iterations());
}

constexpr uint32_t kCells = 10000;

// The walk's milliseconds a pass beside those of kCells sums of the terms one by one in doubles
// (a[i] * b[i], or a[i] without b).
void BesideSequential(benchmark::State& state, const std::vector<double>& a, const std::vector<double>& b)
{
    auto start = std::chrono::steady_clock::now();
    for (uint32_t k = 0; k < kCells; ++k) {
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += b.empty() ? a[i] : a[i] * b[i];
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    double sequential =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    double walk = state.counters["walk_ms"].value;
    state.counters["sequential_ms"] = sequential;
    state.counters["walk_to_sequential"] = sequential > 0 ? walk / sequential : 0;
}

// A(n) = A(n-1) + 1 down sixteen columns of 62,500 rows, each column going on from the last.
void ChainOfAMillion(benchmark::State& state)
{
    FreshStore store;
    constexpr uint32_t kRows = 62500, kColumns = 16;
    double one = 1;
    CMPutNumber(CMAddrMake(0, 0, 1), &one);
    for (uint32_t c = 0; c < kColumns; ++c)
        for (uint32_t r = 0; r < kRows; ++r) {
            if (c == 0 && r == 0) continue;
            CMCellAddr previous = r ? CMAddrMake(c, r - 1, 1) : CMAddrMake(c - 1, kRows - 1, 1);
            bench::Store(CMAddrMake(c, r, 1), "+" + bench::Name(previous) + "+1");
        }
    Walk(state, store, kRows * kColumns, CMAddrMake(kColumns - 1, kRows - 1, 1), double(kRows * kColumns), 1);
}

// Ten thousand cells, each the sum of the same 10,000 numbers: 1 divided by the argument.
void SumsOfLargeRanges(benchmark::State& state)
{
    FreshStore store;
    double x = 1.0 / double(state.range(0));
    for (uint32_t r = 0; r < kCells; ++r) CMPutNumber(CMAddrMake(0, r, 2), &x);
    for (uint32_t r = 0; r < kCells; ++r) bench::Store(CMAddrMake(1, r, 2), "@SUM($C:$A$1..$A$10000)");
    Walk(state, store, 2 * kCells, CMAddrMake(1, kCells - 1, 2), double(kCells) * x, double(kCells));
    BesideSequential(state, std::vector<double>(kCells, x), {});
}

// Ten thousand cells, each the sum of the products of the same two columns of 10,000 numbers:
// 1, 2, 3 ... beside halves. Pairs read per second are the visits.
void SumsOfProducts(benchmark::State& state)
{
    FreshStore store;
    double expected = 0;
    std::vector<double> column, partners;
    for (uint32_t r = 0; r < kCells; ++r) {
        double a = r + 1, b = (r % 7) * 0.5;
        CMPutNumber(CMAddrMake(0, r, 2), &a);
        CMPutNumber(CMAddrMake(1, r, 2), &b);
        expected += a * b;
        column.push_back(a);
        partners.push_back(b);
    }
    for (uint32_t r = 0; r < kCells; ++r)
        bench::Store(CMAddrMake(2, r, 2), "@SUMPRODUCT($C:$A$1..$A$10000;$C:$B$1..$B$10000)");
    Walk(state, store, 3 * kCells, CMAddrMake(2, kCells - 1, 2), expected, double(kCells));
    BesideSequential(state, column, partners);
}

BENCHMARK(ChainOfAMillion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SumsOfLargeRanges)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SumsOfProducts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
