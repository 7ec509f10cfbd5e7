// Typed texts parsed as values per second (plain, grouped, percent, scientific, fractions and
// texts that are no value), and values shown by their format words per second (fixed, comma,
// percent, scientific and general).
#include "cellengine/cevaluetext.h"
#include "core/formula/fmstack.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Each pass parses the whole list, so the rate is a mean over this mix; adding or dropping a text
// shifts the figure and breaks comparison with earlier runs.
const char* const kTyped[] = {
    "123", "-4,567.25",         "12.5%", "1.5E3", "1 1/2", "(1,000)", "0.00457", "  42  ", "3.14159265",
    "abc", "99999999999999999",
};

void Start()
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, and a filter may run either one alone, so both call this and the flag keeps
    // the stack's set-up to one run per process.
    static bool started = false;
    if (started) return;
    FMNStackInit();
    started = true;
}

void TypedTextsParsed(benchmark::State& state)
{
    Start();
    uint32_t lengths[std::size(kTyped)];
    // Measured ahead of the loop so that strlen stays out of the timing.
    for (size_t i = 0; i < std::size(kTyped); ++i) lengths[i] = uint32_t(std::strlen(kTyped[i]));
    for (auto _ : state) {
        for (size_t i = 0; i < std::size(kTyped); ++i) {
            CECellValue value;
            // Reset for each text, so no word carries over from the one before.
            uint32_t word = 0;
            benchmark::DoNotOptimize(
                CEParseValue(kTyped[i], lengths[i], &value, &word, false, nullptr, nullptr));
            benchmark::DoNotOptimize(value);
        }
    }
    // Texts that fail to parse count too: 11 per iteration.
    state.counters["texts_per_second"] = benchmark::Counter(
        double(std::size(kTyped)) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TypedTextsParsed);

void ValuesFormatted(benchmark::State& state)
{
    Start();
    const double values[] = {0, 1.5, -1234.5678, 0.000123, 1E20, 2.675, 123456789012345678.0, -0.5};
    const uint32_t words[] = {0x02, 0x42, 0x31, 0x12, 0x71};
    char buffer[kCETextRoom];
    for (auto _ : state) {
        for (double x : values) {
            CECellValue value{};
            value.kind = kCEValueNumber;
            value.payload.number = x;
            for (uint32_t word : words)
                benchmark::DoNotOptimize(CEFormatValueText(buffer, 20, &value, word, nullptr));
        }
    }
    // One value shown by one word counts as one, so an iteration adds 8 * 5 = 40.
    state.counters["values_per_second"] =
        benchmark::Counter(double(std::size(values) * std::size(words)) * double(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(ValuesFormatted);

}  // namespace
