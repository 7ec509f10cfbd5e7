// A block copied to the clipboard and pasted elsewhere through the worksheet range's commands:
// 10,000 rows of three numbers and a formula over them, their transfer stream written with the
// cells, formats and borders, then read at another place of the sheet. Counter: cells a second.
#include "bench/bench_worksheet.h"
#include "framework/kernel/tkargs.h"
#include "sheet/range/sheetrange.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr uint16_t kColumns = 4;
constexpr uint16_t kRows = 10000;

bench::Worksheet& Start()
{
    static const uint16_t block[6] = {0, 0, 0, kColumns - 1, kRows - 1, 0};
    static bench::Worksheet& s = [&]() -> bench::Worksheet& {
        bench::Worksheet& w = bench::StartWorksheet(block);
        for (uint16_t r = 0; r < kRows; ++r) {
            for (uint16_t c = 0; c + 1 < kColumns; ++c) {
                const uint16_t cell[3] = {c, r, 0};
                SHEnterCellData(w.range, std::to_string(r * 3 + c).c_str(), cell, 0);
            }
            const uint16_t cell[3] = {kColumns - 1, r, 0};
            const std::string row = std::to_string(r + 1);
            SHEnterCellData(w.range, ("+A" + row + "+B" + row + "*C" + row).c_str(), cell, 0);
        }
        return w;
    }();
    return s;
}

double Cells(const benchmark::State& state) { return double(kColumns) * kRows * double(state.iterations()); }

void Copy(benchmark::State& state)
{
    bench::Worksheet& s = Start();
    for (auto _ : state)
        if (TKCatch([&] { SHRangeCopyToClipboard(s.range, nullptr, nullptr); }))
            state.SkipWithError("copy refused");
    state.counters["cells_per_second"] = benchmark::Counter(Cells(state), benchmark::Counter::kIsRate);
}
BENCHMARK(Copy)->Unit(benchmark::kMillisecond);

void Paste(benchmark::State& state)
{
    bench::Worksheet& s = Start();
    if (TKCatch([&] { SHRangeCopyToClipboard(s.range, nullptr, nullptr); }))
        state.SkipWithError("copy refused");
    const uint16_t at[6] = {10, 0, 0, 10, 0, 0};
    SHcRange* target = SHRangeOver(s.doc, at, 0);
    TKArgList args(3);
    args.SetMissing(2);
    for (auto _ : state)
        if (TKCatch([&] { SHRangePaste(target, nullptr, args.Records(), args.Count()); }))
            state.SkipWithError("paste refused");
    state.counters["cells_per_second"] = benchmark::Counter(Cells(state), benchmark::Counter::kIsRate);
    delete target;
}
BENCHMARK(Paste)->Unit(benchmark::kMillisecond);

}  // namespace
