// Order statistics and internal rates as a user waits for them: the median and a percentile of
// a 100,000-cell block (values sorted per second beside them), and the internal rate of 1,000
// periodic flows (from a guess near it: Newton's steps on so long a polynomial are short) and of
// 1,000 dated flows.
#include "bench/bench_store.h"

namespace {

// Once for the program: the benchmarks share the engine and the cells.
void Start()
{
    if (!bench::StartOnce()) return;
    // A1..B50000: a scrambled sequence; C1..C1000 flows of -1000 and then 120 a period; E1..E1000
    // flows of -1000 and then 12 a month on the dates D1..D1000.
    uint32_t x = 12345;
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t r = 0; r < 50000; ++r) {
            x = x * 1103515245u + 12345u;
            double v = double(x >> 8) / 65536.0;
            if (CMPutNumber(CMAddrMake(c, r, 0), &v)) std::abort();
        }
    for (uint32_t r = 0; r < 1000; ++r) {
        double flow = r ? 120 : -1000, monthly = r ? 12 : -1000, date = 36526 + 30.0 * r;
        if (CMPutNumber(CMAddrMake(2, r, 0), &flow) || CMPutNumber(CMAddrMake(3, r, 0), &date) ||
            CMPutNumber(CMAddrMake(4, r, 0), &monthly))
            std::abort();
    }
}

// Evaluates a formula once per iteration; values: what one evaluation reads.
void Evaluate(benchmark::State& state, const char* formula, double values)
{
    Start();
    bench::EvaluateFormula(state, CMAddrMake(9, 0, 0), formula, values);
}

void MedianOf100000(benchmark::State& state) { Evaluate(state, "@MEDIAN(A1..B50000)", 100000); }
void PercentileOf100000(benchmark::State& state) { Evaluate(state, "@PERCENTILE(0.9;A1..B50000)", 100000); }
void InternalRateOf1000(benchmark::State& state) { Evaluate(state, "@IRR(0.119;C1..C1000)", 1000); }
void DatedInternalRateOf1000(benchmark::State& state)
{
    Evaluate(state, "@DATEDINTERNALRATE(0.1;E1..E1000;D1..D1000)", 1000);
}

}  // namespace

BENCHMARK(MedianOf100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PercentileOf100000)->Unit(benchmark::kMillisecond);
BENCHMARK(InternalRateOf1000)->Unit(benchmark::kMillisecond);
BENCHMARK(DatedInternalRateOf1000)->Unit(benchmark::kMillisecond);
