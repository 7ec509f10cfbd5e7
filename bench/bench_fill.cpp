// Ranges filled with series through the worksheet range's fills: four sheet-long columns
// (65,536 rows each) filled by RangeFill with a number series and with a date series by months,
// and two seed rows of four columns dragged down the sheet by DragAndFill. Counter: cells a
// second.
#include "bench/bench_worksheet.h"
#include "sheet/range/sheetrange.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint16_t kColumns = 4;
constexpr uint32_t kRows = 65536;

bench::Worksheet& Start()
{
    static const uint16_t block[6] = {0, 0, 0, kColumns - 1, uint16_t(kRows - 1), 0};
    return bench::StartWorksheet(block);
}

void Series(benchmark::State& state, double start, double step, double type, double interval)
{
    bench::Worksheet& s = Start();
    for (auto _ : state) {
        TKValue args[kSHFillArgCount];
        for (TKValue& a : args) TKValueInitRecord(&a);
        TKValueSetReal(&args[kSHFillArgStart], start);
        TKValueSetReal(&args[kSHFillArgStep], step);
        TKValueSetReal(&args[kSHFillArgStop], 1e9);
        TKValueSetReal(&args[kSHFillArgType], type);
        uint32_t count = 4;
        if (interval >= 0) TKValueSetReal(&args[count++], interval);
        if (TKCatch([&] { SHRangeFill(s.range, args, count); })) state.SkipWithError("fill refused");
        for (TKValue& a : args) TKValueClear(&a);
    }
    state.counters["cells_per_second"] = benchmark::Counter(
        double(kColumns) * kRows * double(state.iterations()), benchmark::Counter::kIsRate);
}

void NumberSeries(benchmark::State& state) { Series(state, 1, 0.5, kSHFillNumbers, -1); }
BENCHMARK(NumberSeries)->Unit(benchmark::kMillisecond);

void MonthSeries(benchmark::State& state) { Series(state, 36526, 1, kSHFillDates, kSHFillMonths); }
BENCHMARK(MonthSeries)->Unit(benchmark::kMillisecond);

void DragDown(benchmark::State& state)
{
    bench::Worksheet& s = Start();
    const uint16_t seeds[6] = {0, 0, 0, kColumns - 1, 1, 0};
    SHcRange* source = SHRangeOver(s.doc, seeds, 0);
    for (uint16_t c = 0; c < kColumns; ++c)
        for (uint16_t r = 0; r < 2; ++r) {
            const uint16_t cell[3] = {c, r, 0};
            SHEnterCellData(source, r ? "3" : "1", cell, 0);
        }
    for (auto _ : state)
        if (TKCatch([&] { SHRangeDragAndFill(source, s.range); })) state.SkipWithError("drag refused");
    state.counters["cells_per_second"] = benchmark::Counter(
        double(kColumns) * kRows * double(state.iterations()), benchmark::Counter::kIsRate);
    delete source;
}
BENCHMARK(DragDown)->Unit(benchmark::kMillisecond);

}  // namespace
