// Typed entries stored through the worksheet range's data entry, as the road of a typed
// formula runs it: 100,000 values in several typed forms (plain, decimals, grouped thousands,
// percents, which change the cell's format, and digit-led labels) and 10,000 formulas over
// them, each text parsed, compiled or taken as a label and stored with its automatic format.
// Counter: entries a second.
#include "bench/bench_worksheet.h"
#include "sheet/range/sheetrange.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kValues = 100000;
constexpr uint32_t kFormulas = 10000;

bench::Worksheet& Start()
{
    static const uint16_t whole[6] = {0, 0, 0, 255, 65535, 0};
    return bench::StartWorksheet(whole);
}

// The typed texts: values in columns A and B (rows 0..49,999), formulas in column C.
std::vector<std::string> ValueTexts()
{
    std::vector<std::string> texts;
    texts.reserve(kValues);
    char text[32];
    for (uint32_t i = 0; i < kValues; ++i) {
        switch (i % 5) {
        case 0:
            std::snprintf(text, sizeof text, "%u", i);
            break;
        case 1:
            std::snprintf(text, sizeof text, "%u.25", i);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%u,%03u", i / 1000 + 1, i % 1000);
            break;
        case 3:
            std::snprintf(text, sizeof text, "%u%%", i % 100);
            break;
        default:
            std::snprintf(text, sizeof text, "%ust item", i % 100);
            break;
        }
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<std::string> FormulaTexts()
{
    std::vector<std::string> texts;
    texts.reserve(kFormulas);
    char text[48];
    for (uint32_t i = 0; i < kFormulas; ++i) {
        std::snprintf(text, sizeof text, "+A%u*2+(B%u-1)/3", i + 1, i + 1);
        texts.emplace_back(text);
    }
    return texts;
}

void DataEntry(benchmark::State& state)
{
    bench::Worksheet& s = Start();
    static const std::vector<std::string> values = ValueTexts();
    static const std::vector<std::string> formulas = FormulaTexts();
    for (auto _ : state) {
        for (uint32_t i = 0; i < kValues; ++i) {
            const uint16_t cell[3] = {uint16_t(i & 1), uint16_t(i >> 1), 0};
            if (SHEnterCellData(s.range, values[i].c_str(), cell, 0) != 0)
                state.SkipWithError("value refused");
        }
        for (uint32_t i = 0; i < kFormulas; ++i) {
            const uint16_t cell[3] = {2, uint16_t(i), 0};
            if (SHEnterCellData(s.range, formulas[i].c_str(), cell, 0) != 0)
                state.SkipWithError("formula refused");
        }
    }
    state.counters["entries_per_second"] = benchmark::Counter(
        double(kValues + kFormulas) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DataEntry)->Unit(benchmark::kMillisecond);

}  // namespace
