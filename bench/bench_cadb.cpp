// The display database of a sheet formatted row by row: every other row of a 65,536-row
// sheet given a format code over all its columns, then the shown format of every cell of
// column A read back one by one and the runs of the whole sheet walked. Counters:
// milliseconds to format, to read back and in all, and the bytes the display database's
// pool holds afterwards.
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/sheetmodel.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int32_t kRows = 65536;

void FormatEveryOtherRow(benchmark::State& state)
{
    TKMMInit();
    TKErrorReportHook quiet = TKSetErrorReportHook(TKQuietReportHook);
    W32SetTextBackend(W32TextBackend::FixedMetric);
    double formatMs = 0, readMs = 0, bytes = 0;
    uint64_t formatted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* cadb = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        cadb->InitForOwner(nullptr);
        size_t before = TKPoolBytesInUse(cadb->pool);
        SHcCadbFormatLayer* layer = cadb->formatLayer;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        SHFormatChange change{0xFFFFFFFF, 0x02, 0x71, 0};
        for (int32_t r = 0; r < kRows; r += 2)
            layer->SetBlock(0, 0, r, 0, 255, r, &change, false, false, false);
        auto t1 = std::chrono::steady_clock::now();
        formatted = 0;
        for (uint32_t r = 0; r < uint32_t(kRows); ++r) {
            auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(layer, 0, 0, r));
            formatted += SHCellFormatCode(layer, cell, 0) == 0x02;
        }
        SHCellIterator runs(layer, SHBlock(0, 0, 0, 0, 255, kRows - 1));
        uint64_t cells = 0;
        while (SHcCadbNode* run = runs.Next()) {
            auto* cell = static_cast<SHcCadbFormatEntry*>(run);
            if (SHCellFormatCode(layer, cell, 0) == 0x02)
                cells += uint64_t(runs.Last(1) - runs.First(1) + 1) * (runs.Last(2) - runs.First(2) + 1);
        }
        benchmark::DoNotOptimize(cells);
        auto t2 = std::chrono::steady_clock::now();
        formatMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        readMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        bytes = double(TKPoolBytesInUse(cadb->pool) - before);
        state.PauseTiming();
        delete cadb;
        state.ResumeTiming();
    }
    auto n = double(state.iterations());
    state.counters["format_ms"] = formatMs / n;
    state.counters["read_ms"] = readMs / n;
    state.counters["total_ms"] = (formatMs + readMs) / n;
    state.counters["cadb_bytes"] = bytes;
    state.counters["formatted_rows"] = double(formatted);
    W32SetTextBackend(W32TextBackend::Pango);
    TKSetErrorReportHook(quiet);
}
BENCHMARK(FormatEveryOtherRow)->Unit(benchmark::kMillisecond);

}  // namespace
