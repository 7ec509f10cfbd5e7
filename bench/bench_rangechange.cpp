// Erasing a range of a million numbers (100 columns of 10,000 rows) as one journalled range
// change, and undoing it. Counters: nanoseconds per cell for the change and for the undo.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr uint32_t kColumns = 100, kRows = 10000;
constexpr double kCells = double(kColumns) * kRows;

// Each iteration builds, fills and tears down its own store with the timer paused, so no erase
// meets cells left by an earlier one.
void EraseAndUndo(benchmark::State& state)
{
    TKMMInit();
    TKErrorReportHook quiet = TKSetErrorReportHook(TKQuietReportHook);
    double changeNs = 0, undoNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TKUndoCreate();
        CMStoreStartup();
        CMFileAddSheets(0, 1, -1, 0, nullptr);
        // With undo off, the million fill entries stay out of the journal, so the undo below has
        // the erase alone to take back.
        CMSetUndoEnabled(0);
        for (uint32_t c = 0; c < kColumns; ++c)
            for (uint32_t r = 0; r < kRows; ++r) {
                double v = r * 0.5 + c;
                CMPutNumber(CMAddrMake(c, r, 0), &v);
            }
        CMSetUndoEnabled(1);
        CMRefRecord range;
        // Both corners belong to the range, hence the minus ones: columns 0 to 99 and rows 0 to
        // 9999.
        CMRefMakeRange(&range, CMAddrMake(0, 0, 0), CMAddrMake(kColumns - 1, kRows - 1, 0));
        state.ResumeTiming();
        // The library's own time spans erase and undo together; these clock readings split it in
        // two.
        auto t0 = std::chrono::steady_clock::now();
        TKUndoBeginStep(0, kTKStepUndoable, true);
        CMRangeChangeBegin(&range, 1);
        CMRangeErase(&range, nullptr, nullptr, 1);
        CMRangeChangeEnd();
        TKUndoEndStep();
        auto t1 = std::chrono::steady_clock::now();
        TKUndoPerform(nullptr);
        auto t2 = std::chrono::steady_clock::now();
        state.PauseTiming();
        // Assigned, not summed, so the counters show the last iteration; 20 ms over 1,000,000
        // cells gives 20 ns.
        changeNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / kCells;
        undoNs = std::chrono::duration<double, std::nano>(t2 - t1).count() / kCells;
        benchmark::DoNotOptimize(CMCellNumber(CMAddrMake(7, 7, 0)));
        TKUndoTerminate();
        CMStoreShutdown();
        // The timer has to be running again before the next pass, which starts by pausing it.
        state.ResumeTiming();
    }
    state.counters["ns_per_cell_change"] = changeNs;
    state.counters["ns_per_cell_undo"] = undoNs;
    TKSetErrorReportHook(quiet);
    TKMMTerm();
}

}  // namespace

BENCHMARK(EraseAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);
