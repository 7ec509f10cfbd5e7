// Recalculation through the store's driver with the real engine and the @function library, full
// (every formula dirty, the chain put in natural order first) and incremental (one input cell
// changed): a million-cell chain A(n) = A(n-1) + 1, and a hundred thousand rows of ten numbers
// with a row sum and a running total. Counter: formula cells evaluated per second.
#include "cellengine/cestartup.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/formula.h"
#include "core/formula/tests/english_texts.h"
#include "core/system/cmundo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

uint64_t gEvaluations = 0;
CMFormulaHooks gCounting;
void (*gEvaluate)(const uint8_t*, CMCellAddr, CMEvalValue*) = nullptr;

// The engine's evaluator, counted.
void CountedEvaluate(const uint8_t* code, CMCellAddr cell, CMEvalValue* out)
{
    ++gEvaluations;
    gEvaluate(code, cell, out);
}

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
    CMSetUndoEnabled(0);
    CMSetRecalcManual();
    gCounting = *CMFormulaGetHooks();
    gEvaluate = gCounting.evaluate;
    gCounting.evaluate = CountedEvaluate;
    CMFormulaSetHooks(&gCounting);
}

void Store(CMCellAddr a, const char* text)
{
    FMCode code[kFMCodeBuffer];
    uint32_t offset, length;
    FMFormulaFlags flags;
    if (FMCompileFormula(text, {a, 0}, code, &offset, &length, &flags, false) ||
        CMFormulaStore(a, 0, code, length, 0, nullptr, 0)) {
        std::fprintf(stderr, "cannot store %s\n", text);
        std::abort();
    }
}

double Value(CMCellAddr a) { return CMValueNumber(CMCellFormula(a)->value); }

// Times the driver's recalculation after prepare (full: every formula dirty; incremental: one
// input changed); the value of check is compared with what expected says afterwards.
template <typename Prepare, typename Expected>
void Measure(benchmark::State& state, Prepare prepare, CMCellAddr check, Expected expected)
{
    CMRecalcNow(0);
    uint64_t evaluated = 0;
    for (auto _ : state) {
        prepare();
        gEvaluations = 0;
        CMRecalcNow(0);
        evaluated += gEvaluations;
    }
    if (Value(check) != expected()) state.SkipWithError("wrong result");
    state.counters["cells_per_second"] = benchmark::Counter(double(evaluated), benchmark::Counter::kIsRate);
}

// A(n) = A(n-1) + 1 down sixteen columns of 62,500 rows of sheet B, each column going on from
// the last; the first cell is a number.
constexpr uint32_t kChainRows = 62500, kChainColumns = 16;
double gFirst = 0;  // the number that starts the chain
CMCellAddr ChainCell(uint32_t n) { return CMAddrMake(n / kChainRows, n % kChainRows, 1); }

void BuildChain()
{
    static bool built = false;
    if (built) return;
    built = true;
    CMPutNumber(ChainCell(0), &gFirst);
    for (uint32_t n = 1; n < kChainRows * kChainColumns; ++n) {
        CMCellAddr p = ChainCell(n - 1);
        char text[32];
        std::snprintf(text, sizeof text, "+B:%c%u+1", 'A' + CMAddrColumn(p), CMAddrRow(p) + 1);
        Store(ChainCell(n), text);
    }
}

void BM_ChainFull(benchmark::State& state)
{
    Start();
    BuildChain();
    constexpr uint32_t last = kChainRows * kChainColumns - 1;
    Measure(
        state, [] { CMRecalcAll(); }, ChainCell(last), [] { return double(last) + gFirst; });
}

void BM_ChainIncremental(benchmark::State& state)
{
    Start();
    BuildChain();
    constexpr uint32_t last = kChainRows * kChainColumns - 1;
    Measure(
        state, [] { gFirst += 1, CMPutNumber(ChainCell(0), &gFirst); }, ChainCell(last),
        [] { return double(last) + gFirst; });
}

// A hundred thousand rows of sheet C, in two bands of 50,000 side by side (A to L, then M to
// X): ten numbers, their sum, and the running total of the sums, which goes on from the first
// band's last row into the second band.
constexpr uint32_t kRows = 100000, kBand = 50000, kBandColumns = 12;
double gInput = 1;  // the number in C:A1
CMCellAddr RowCell(uint32_t column, uint32_t row)
{
    return CMAddrMake(row / kBand * kBandColumns + column, row % kBand, 2);
}

std::string Name(CMCellAddr a)
{
    return "C:" + std::string(1, char('A' + CMAddrColumn(a))) + std::to_string(CMAddrRow(a) + 1);
}

void BuildRows()
{
    static bool built = false;
    if (built) return;
    built = true;
    for (uint32_t r = 0; r < kRows; ++r)
        for (uint32_t c = 0; c < 10; ++c) {
            double x = c + 1;
            CMPutNumber(RowCell(c, r), &x);
        }
    for (uint32_t r = 0; r < kRows; ++r) {
        Store(RowCell(10, r), ("@SUM(" + Name(RowCell(0, r)) + ".." + Name(RowCell(9, r)) + ")").c_str());
        std::string total = "+" + Name(RowCell(10, r));
        if (r) total = "+" + Name(RowCell(11, r - 1)) + total;
        Store(RowCell(11, r), total.c_str());
    }
}

void BM_RowSumsFull(benchmark::State& state)
{
    Start();
    BuildRows();
    Measure(
        state, [] { CMRecalcAll(); }, RowCell(11, kRows - 1), [] { return 55.0 * kRows + gInput - 1; });
}

void BM_RowSumsIncremental(benchmark::State& state)
{
    Start();
    BuildRows();
    Measure(
        state, [] { gInput += 1, CMPutNumber(RowCell(0, 0), &gInput); }, RowCell(11, kRows - 1),
        [] { return 55.0 * kRows + gInput - 1; });
}

}  // namespace

BENCHMARK(BM_ChainFull)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChainIncremental)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RowSumsFull)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RowSumsIncremental)->Unit(benchmark::kMillisecond)->Iterations(3);
