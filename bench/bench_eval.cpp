// Formula cells recalculated per second by the engine's walk of the chain: a chain of a million
// cells each adding 1 to the one before it, and ten thousand cells each summing the same
// 10,000-cell range with the @function library's sum (cell visits per second beside it), of
// integers and of halves, which add up in the cells' order.
#include "cellengine/cestartup.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmstack.h"
#include "core/formula/formula.h"
#include "core/formula/tests/english_texts.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Once for the program: both benchmarks share the engine.
void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
    CMSetRecalcManual();
}

void Store(CMCellAddr a, const std::string& text)
{
    FMCode code[kFMCodeBuffer];
    uint32_t offset, length;
    FMFormulaFlags flags;
    if (FMCompileFormula(text.c_str(), {a, 0}, code, &offset, &length, &flags, false) ||
        CMFormulaStore(a, 0, code, length, 0, nullptr, 0))
        std::abort();
}

// visits: cells that one formula reads.
void Recalculate(benchmark::State& state, CMCellAddr check, double expected, double visits)
{
    for (auto _ : state) {
        state.PauseTiming();
        CMRecalcAll();
        state.ResumeTiming();
        FMRecalcLoop(0);
    }
    if (CMValueNumber(CMCellFormula(check)->value) != expected) state.SkipWithError("wrong result");
    state.counters["cells_per_second"] =
        benchmark::Counter(double(CMChainCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["visits_per_second"] = benchmark::Counter(
        double(CMChainCount()) * visits * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A(n) = A(n-1) + 1 down sixteen columns of 62,500 rows, each column going on from the last.
void ChainOfAMillion(benchmark::State& state)
{
    Start();
    constexpr uint32_t kRows = 62500, kColumns = 16;
    double one = 1;
    CMPutNumber(CMAddrMake(0, 0, 1), &one);
    for (uint32_t c = 0; c < kColumns; ++c)
        for (uint32_t r = 0; r < kRows; ++r) {
            if (c == 0 && r == 0) continue;
            CMCellAddr previous = r ? CMAddrMake(c, r - 1, 1) : CMAddrMake(c - 1, kRows - 1, 1);
            char text[32];
            std::snprintf(text, sizeof text, "+B:%c%u+1", 'A' + CMAddrColumn(previous),
                          CMAddrRow(previous) + 1);
            Store(CMAddrMake(c, r, 1), text);
        }
    Recalculate(state, CMAddrMake(kColumns - 1, kRows - 1, 1), double(kRows * kColumns), 1);
    for (uint32_t c = 0; c < kColumns; ++c)
        for (uint32_t r = 0; r < kRows; ++r) CMCellErase(CMAddrMake(c, r, 1), 1);
}

// Ten thousand cells, each the sum of the same 10,000 numbers: 1 divided by the argument.
void SumsOfLargeRanges(benchmark::State& state)
{
    Start();
    constexpr uint32_t kCells = 10000;
    double x = 1.0 / double(state.range(0));
    for (uint32_t r = 0; r < kCells; ++r) CMPutNumber(CMAddrMake(0, r, 2), &x);
    for (uint32_t r = 0; r < kCells; ++r) Store(CMAddrMake(1, r, 2), "@SUM($C:$A$1..$A$10000)");
    Recalculate(state, CMAddrMake(1, kCells - 1, 2), double(kCells) * x, double(kCells));
    for (uint32_t r = 0; r < kCells; ++r) CMCellErase(CMAddrMake(1, r, 2), 1);
}

BENCHMARK(ChainOfAMillion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SumsOfLargeRanges)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
