// Formulas compiled per second: sums over ranges, arithmetic of cell references and nested
// @IF, the records they take released after each.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/formula.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "testsupport/formula/english_texts.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kFormulas[] = {
    "@SUM(A1..A100)",
    "+B1*C1+D1/2-E1",
    "@IF(A1>0;@IF(B1>0;1;2);3)",
    "(A1+B1)*$C$1-D1^2",
    "@SUM(A1..D20)/@SUM(E1..E20)",
    "@IF(A1=\"x\";B1*1.5;@IF(A1<>\"y\";C1;0))",
    "+B:B7+C:D9*0.25",
    "@ROUND(@AVG(B2..B50);2)",
};

void Start()
{
    if (!StartFormulaEngine(VYN_SOURCE_ROOT)) std::abort();
}

void CompileFormulas(benchmark::State& state)
{
    // The library may call this function several times to settle the iteration count; the static
    // starts the engine on the first call only.
    static bool started = (Start(), true);
    (void)started;
    FMCode code[kFMCodeBuffer];
    // Column and row count from zero, so this is F6, a cell that none of the formulas refers to.
    FMCellPosition cell{CMAddrMake(5, 5, 0), 0};
    const int count = int(state.range(0));
    int64_t compiled = 0, failed = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            uint32_t offset = 0, length = 0;
            FMFormulaFlags flags = 0;
            // The texts are taken in turn: i = 8 is the first again, and a count of 1,000,000
            // compiles each of the eight 125,000 times per iteration.
            const char* text = kFormulas[i % (sizeof kFormulas / sizeof *kFormulas)];
            // Zero means compiled, and only then does the code hold references to release.
            if (FMCompileFormula(text, cell, code, &offset, &length, &flags, false) == 0)
                FMFormulaReleaseRefs(cell, code);
            else
                ++failed;
            benchmark::DoNotOptimize(code[0]);
        }
        // Counts attempts, the failed ones among them, so the rate is to be read together with the
        // failed counter.
        compiled += count;
    }
    state.counters["formulas_per_second"] = benchmark::Counter(double(compiled), benchmark::Counter::kIsRate);
    state.counters["failed"] = double(failed);
}
BENCHMARK(CompileFormulas)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
