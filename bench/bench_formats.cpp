// Values shown by catalogue sections per second: a million numbers through a user format of
// two sections (negative numbers in parentheses, others with grouped thousands), and a
// million day serials through a date format with a month name.
#include "udf/udf.h"

#include "cellengine/cevaluetext.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"

#include <benchmark/benchmark.h>

namespace {

// Each benchmark builds one format entry, adds its sections and passes it to Run, which formats a
// repeating series of numbers into a single reused buffer. Start comes first in both, since
// entries and sections are allocated from a kernel memory pool. The entry lives for one benchmark
// call and is deleted after its timed loop.
constexpr int kValues = 1000000;

UFcFormat* NewEntry(uint32_t number)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) UFcFormat(1, number, 0, 0);
}

UFcCndFormat* NewSection(uint32_t flags, const char* code)
{
    auto* s = new (kTKAllocUnmanaged, kTKGeneralPool) UFcCndFormat(flags, {1, 1, 2, 2, 0, 0}, 0);
    s->SetCode(UFLocalizedTextFrom(code, 0));
    return s;
}

// The static flag is needed because both benchmarks call this and the benchmark library may enter
// each function several times while it settles the iteration count.
void Start()
{
    static bool started = false;
    if (started) return;
    TKMMInit();
    TKSetUpCodePages(1, 0, "", 1252, "");
    FMNStackInit();
    started = true;
}

void Run(benchmark::State& state, UFcFormat* entry, double first, double step, int period)
{
    char buffer[kCETextRoom];
    CECellValue v{};
    v.kind = kCEValueNumber;
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            // The modulus keeps the values in a band: with first 30000, step 1 and period 20000
            // they run from 30000 to 49999, fifty times over in one iteration.
            v.payload.number = first + step * (i % period);
            UFFormatRequest r{1, &v, entry->number, 0, 0, nullptr, buffer, sizeof buffer, 0};
            benchmark::DoNotOptimize(UFFormatEntryValue(entry, &r));
        }
    }
    state.counters["numbers_per_second"] =
        benchmark::Counter(double(kValues) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void NumbersInATwoSectionFormat(benchmark::State& state)
{
    Start();
    UFcFormat* entry = NewEntry(200);
    UFcCndFormat* negative = NewSection(0x1808, "^075^001(^200^075^001)");
    negative->condition = kUFCondLess;
    entry->AddSection(negative);
    entry->AddSection(NewSection(0x1808, "^200"));
    // The series crosses zero at i = 364964 (-500000.25 + 1.37 * 364964 = 0.43), so one iteration
    // formats 634,964 negative values and 365,036 others.
    Run(state, entry, -500000.25, 1.37, 730000);
    delete entry;
}
BENCHMARK(NumbersInATwoSectionFormat)->Unit(benchmark::kMillisecond);

void SerialsInADateFormat(benchmark::State& state)
{
    Start();
    UFcFormat* entry = NewEntry(201);
    entry->AddSection(NewSection(0x2004, "^027^075^001-^034^075^001-^032"));
    Run(state, entry, 30000, 1, 20000);
    delete entry;
}
BENCHMARK(SerialsInADateFormat)->Unit(benchmark::kMillisecond);

}  // namespace
