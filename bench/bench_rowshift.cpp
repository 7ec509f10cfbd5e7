// Inserting one row at the top of a sheet that holds 100,000 formula cells, each reading cells
// below it, and deleting it again: every cell, formula address and inline operand below moves.
// Timed with journalling off and inside an undo step. Counter: formula cells moved per second.
#include "cellengine/cestartup.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmshift.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/formula.h"
#include "core/formula/tests/english_texts.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kRows = 50000;
constexpr uint64_t kFormulas = 2 * uint64_t(kRows);

void Store(CMCellAddr a, const std::string& text)
{
    FMCode code[kFMCodeBuffer];
    uint32_t offset, length;
    FMFormulaFlags flags;
    if (FMCompileFormula(text.c_str(), {a, 0}, code, &offset, &length, &flags, false) ||
        CMFormulaStore(a, 0, code, length, 0, nullptr, 0)) {
        std::fprintf(stderr, "cannot store %s\n", text.c_str());
        std::abort();
    }
}

std::string Text(CMCellAddr a)
{
    CMFormulaRecord* r = CMCellFormula(a);
    if (!r) return "(none)";
    char out[256];
    FMDecompileFormulaFor(out, sizeof out - 1, CMFormulaCode(r), CMFormulaLength(r), a, nullptr, nullptr);
    return out;
}

// Column A holds numbers; rows 1 to 50,000 of columns B and C hold formulas that read the row
// two below: an inline cell and, every tenth row, a range.
void Build()
{
    static bool built = false;
    if (built) return;
    built = true;
    if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
    CMSetUndoEnabled(0);
    CMSetRecalcManual();
    for (uint32_t row = 0; row < kRows + 2; ++row) {
        double x = row;
        CMPutNumber(CMAddrMake(0, row, 0), &x);
    }
    for (uint32_t row = 0; row < kRows; ++row) {
        std::string below = std::to_string(row + 3);
        Store(CMAddrMake(1, row, 0), "+A" + below + "*2");
        Store(CMAddrMake(2, row, 0),
              row % 10 ? "+B" + below + "+1" : "+A" + below + "..A" + std::to_string(row + 4));
    }
}

CMRefRecord TopRow()
{
    CMRefRecord r;
    return *CMRefMakeRange(&r, CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0));
}

void Measure(benchmark::State& state, bool journalled, bool timeInsert)
{
    Build();
    const CMCellAddr probe = CMAddrMake(1, 99, 0), moved = CMAddrMake(1, 100, 0);
    if (Text(probe) != "+A102*2") state.SkipWithError("the sheet was not built as planned");
    CMRefRecord top = TopRow();
    CMSetUndoEnabled(journalled ? 1 : 0);
    for (auto _ : state) {
        if (journalled) {
            state.PauseTiming();
            TKUndoBeginStep(0, kTKStepUndoable, true);
            state.ResumeTiming();
        }
        if (!timeInsert) state.PauseTiming();
        uint32_t inserted = CMInsertRows(&top, 0);
        if (!timeInsert)
            state.ResumeTiming();
        else
            state.PauseTiming();
        uint32_t deleted = inserted ? 0 : CMDeleteRows(&top, 0);
        if (journalled) {
            TKUndoEndStep();
            TKUndoFlush();
        }
        if (timeInsert) state.ResumeTiming();
        if (inserted || deleted) {
            state.SkipWithError("the row operation failed");
            return;
        }
    }
    bool followed = CMInsertRows(&top, 0) == 0 && Text(moved) == "+A103*2";
    if (CMDeleteRows(&top, 0) || !followed || Text(probe) != "+A102*2")
        state.SkipWithError("a formula did not follow its row");
    CMSetUndoEnabled(0);
    state.counters["formulas_per_second"] =
        benchmark::Counter(double(kFormulas * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InsertRowAtTop(benchmark::State& state) { Measure(state, false, true); }
void BM_DeleteRowAtTop(benchmark::State& state) { Measure(state, false, false); }
void BM_InsertRowAtTopJournalled(benchmark::State& state) { Measure(state, true, true); }

}  // namespace

BENCHMARK(BM_InsertRowAtTop)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DeleteRowAtTop)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_InsertRowAtTopJournalled)->Unit(benchmark::kMillisecond)->Iterations(10);
