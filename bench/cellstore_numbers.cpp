// Storing and reading back a million numbers: one column, and 100 columns of 10,000 rows.
// A column has 65536 rows, so the one-column shape runs down column A of 16 sheets.
// Counters: nanoseconds per put and per get (mean of the iterations), pool bytes per cell.
#include "core/cellmgr/cellmgr.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr uint32_t kCells = 1000000;

struct Shape {
    uint32_t columns, rows;
};

void StoreNumbers(benchmark::State& state, Shape shape)
{
    TKMMInit();
    TKErrorReportHook quiet = TKSetErrorReportHook(TKQuietReportHook);
    double putNs = 0, getNs = 0, bytesPerCell = 0, sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CMStoreStartup();
        CMSetUndoEnabled(0);
        // Sixteen sheets hold the million cells of one column: a sheet has 65536 rows.
        uint32_t sheets = shape.rows > 65536 ? (shape.rows + 65535) / 65536 : 1;
        CMFileAddSheets(0, sheets, -1, 0, nullptr);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (uint32_t c = 0; c < shape.columns; ++c)
            for (uint32_t r = 0; r < shape.rows; ++r) {
                double v = r * 0.5 + c;
                CMPutNumber(CMAddrMake(c, r & 0xFFFF, r >> 16), &v);
            }
        auto t1 = std::chrono::steady_clock::now();
        for (uint32_t c = 0; c < shape.columns; ++c)
            for (uint32_t r = 0; r < shape.rows; ++r) sum += CMCellNumber(CMAddrMake(c, r & 0xFFFF, r >> 16));
        auto t2 = std::chrono::steady_clock::now();
        state.PauseTiming();
        size_t bytes = TKPoolBytesInUse(CMSheetHeap(0));  // one file: one heap for all its sheets
        putNs += std::chrono::duration<double, std::nano>(t1 - t0).count() / kCells;
        getNs += std::chrono::duration<double, std::nano>(t2 - t1).count() / kCells;
        bytesPerCell = double(bytes) / kCells;
        CMStoreShutdown();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sum);
    // Times are the mean over the iterations, not the last one alone.
    state.counters["ns_per_put"] = putNs / double(state.iterations());
    state.counters["ns_per_get"] = getNs / double(state.iterations());
    state.counters["pool_bytes_per_cell"] = bytesPerCell;
    TKSetErrorReportHook(quiet);
    TKMMTerm();
}

}  // namespace

BENCHMARK_CAPTURE(StoreNumbers, one_column, Shape{1, kCells})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StoreNumbers, columns_100_by_10000, Shape{100, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
