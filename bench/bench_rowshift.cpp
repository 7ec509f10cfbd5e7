// Inserting one row at the top of a sheet that holds 100,000 formula cells, each reading cells
// below it, and deleting it again: every cell, formula address and inline operand below moves.
// Timed with journalling off and inside an undo step. Counter: formula cells moved per second.
#include "bench/bench_store.h"

#include "core/cellmgr/cmshift.h"

namespace {

constexpr uint32_t kRows = 50000;
constexpr uint64_t kFormulas = 2 * uint64_t(kRows);

// Column A holds numbers; rows 1 to 50,000 of columns B and C hold formulas that read the row
// two below: an inline cell and, every tenth row, a range.
void Build()
{
    if (!bench::StartOnce()) return;
    for (uint32_t row = 0; row < kRows + 2; ++row) {
        double x = row;
        CMPutNumber(CMAddrMake(0, row, 0), &x);
    }
    for (uint32_t row = 0; row < kRows; ++row) {
        std::string below = std::to_string(row + 3);
        bench::Store(CMAddrMake(1, row, 0), "+A" + below + "*2");
        bench::Store(CMAddrMake(2, row, 0),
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
    if (bench::Text(probe) != "+A102*2") state.SkipWithError("the sheet was not built as planned");
    CMRefRecord top = TopRow();
    CMSetUndoEnabled(journalled ? 1 : 0);
    for (auto _ : state) {
        if (journalled) bench::OpenStepUntimed(state);
        if (!timeInsert) state.PauseTiming();
        uint32_t inserted = CMInsertRows(&top, 0);
        if (!timeInsert)
            state.ResumeTiming();
        else
            state.PauseTiming();
        uint32_t deleted = inserted ? 0 : CMDeleteRows(&top, 0);
        if (journalled) bench::CloseStep();
        if (timeInsert) state.ResumeTiming();
        if (inserted || deleted) {
            state.SkipWithError("the row operation failed");
            return;
        }
    }
    bool followed = CMInsertRows(&top, 0) == 0 && bench::Text(moved) == "+A103*2";
    if (CMDeleteRows(&top, 0) || !followed || bench::Text(probe) != "+A102*2")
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
