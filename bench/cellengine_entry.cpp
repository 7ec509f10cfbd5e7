// Formulas typed into cells per second through the cell engine's formula context (compiled for
// the cell, stored, its references linked), and stored formulas shown as text per second.
#include "cellengine/cellengine.h"
#include "core/cellmgr/cellmgr.h"
#include "testsupport/formula/english_texts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t kCells = 10000;

CEDocument* Start()
{
    if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
    CMSetRecalcManual();
    CEDocument* doc = CEDocOpen(0);
    if (!doc) std::abort();
    return doc;
}

CEDocument* Doc()
{
    static CEDocument* doc = Start();
    return doc;
}

// Types "+A(n)*2+(B(n)-1)/3" into the cell of column C in row n - 1 through a formula context;
// false when it is not stored.
bool TypeEntry(CEDocument* doc, uint16_t row)
{
    char text[64];
    std::snprintf(text, sizeof text, "+A%u*2+(B%u-1)/3", row + 1u, row + 1u);
    const uint16_t cell[3] = {2, row, 0};
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    uint32_t offset = 0;
    bool stored = !CEFormulaCtxCompile(&ctx, text, doc, cell, &offset, 0) && !CEFormulaCtxStore(&ctx, 0);
    CEFormulaCtxDestroy(&ctx, 2);
    return stored;
}

// The entries typed into column C, kCells rows per iteration (each replacing the last).
void TypedEntry(benchmark::State& state)
{
    CEDocument* doc = Doc();
    for (auto _ : state) {
        for (uint16_t row = 0; row < kCells; ++row)
            if (!TypeEntry(doc, row)) state.SkipWithError("entry failed");
    }
    state.counters["entries_per_second"] =
        benchmark::Counter(double(kCells) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TypedEntry)->Unit(benchmark::kMillisecond);

// Loads each formula of column C into a context and writes it as text.
void ShownAsText(benchmark::State& state)
{
    CEDocument* doc = Doc();
    for (uint16_t row = 0; row < kCells; ++row)
        if (!TypeEntry(doc, row)) std::abort();
    char text[513];
    for (auto _ : state) {
        for (uint16_t row = 0; row < kCells; ++row) {
            const uint16_t cell[3] = {2, row, 0};
            CEFormulaContext ctx;
            CEFormulaCtxReset(&ctx);
            if (CEFormulaCtxLoadCell(&ctx, doc, cell) ||
                CEFormulaCtxText(&ctx, text, sizeof text, 0, nullptr) <= 0)
                state.SkipWithError("text failed");
            benchmark::DoNotOptimize(text);
            CEFormulaCtxDestroy(&ctx, 2);
        }
    }
    state.counters["texts_per_second"] =
        benchmark::Counter(double(kCells) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ShownAsText)->Unit(benchmark::kMillisecond);

}  // namespace
