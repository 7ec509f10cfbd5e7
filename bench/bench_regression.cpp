// Regression and paired statistics as a user waits for them: one statistic of the regression of
// 10,000 observations on 10 and on 75 variables (the most there may be), and the squared
// correlation and the paired t-test of 50,000 pairs, in values read per second.
#include "bench/bench_store.h"

namespace {

constexpr uint32_t kRows = 10000;
constexpr uint32_t kColumns = 75;

// Once for the program: A1..BW10000 75 scrambled predictors, BX1..BX10000 a response built on
// them; CA1..CB50000 scrambled pairs.
void Start()
{
    if (!bench::StartOnce()) return;
    uint32_t x = 12345;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return double(x >> 8) / 65536.0;
    };
    for (uint32_t r = 0; r < kRows; ++r) {
        double y = next();
        for (uint32_t c = 0; c < kColumns; ++c) {
            double v = next();
            y += (c + 1) * v;
            if (CMPutNumber(CMAddrMake(c, r, 0), &v)) std::abort();
        }
        if (CMPutNumber(CMAddrMake(kColumns, r, 0), &y)) std::abort();
    }
    for (uint32_t r = 0; r < 50000; ++r) {
        double a = next(), b = a + next();
        if (CMPutNumber(CMAddrMake(78, r, 0), &a) || CMPutNumber(CMAddrMake(79, r, 0), &b)) std::abort();
    }
}

// Evaluates a formula once per iteration; values: what one evaluation reads.
void Evaluate(benchmark::State& state, const char* formula, double values)
{
    Start();
    bench::EvaluateFormula(state, CMAddrMake(90, 0, 0), formula, values);
}

void RegressionOn10(benchmark::State& state)
{
    Evaluate(state, "@REGRESSIONSTAT(A1..J10000;BX1..BX10000;201)", 11.0 * kRows);
}
void RegressionOn75(benchmark::State& state)
{
    Evaluate(state, "@REGRESSIONSTAT(A1..BW10000;BX1..BX10000;175)", 76.0 * kRows);
}
void CorrelationSquaredOf50000(benchmark::State& state)
{
    Evaluate(state, "@CORRELATIONSQUARED(CA1..CA50000;CB1..CB50000)", 100000);
}
void PairedTTestOf50000(benchmark::State& state)
{
    Evaluate(state, "@TTEST(CA1..CA50000;CB1..CB50000;2)", 100000);
}

}  // namespace

BENCHMARK(RegressionOn10)->Unit(benchmark::kMillisecond);
BENCHMARK(RegressionOn75)->Unit(benchmark::kMillisecond);
BENCHMARK(CorrelationSquaredOf50000)->Unit(benchmark::kMillisecond);
BENCHMARK(PairedTTestOf50000)->Unit(benchmark::kMillisecond);
