// Exact lookups recalculated in full: ten thousand formulas, each looking one key up in a
// 10,000-row table whose keys stand in no order, by text key down the first column and by number
// through the position of a match. Counter: lookups per second.
#include "bench/bench_store.h"

#include <algorithm>
#include <random>

namespace {

constexpr uint32_t kRows = 10000;

std::string KeyText(uint32_t i)
{
    char text[16];
    std::snprintf(text, sizeof text, "Item%05u", i);
    return text;
}

// Sheet B: the table, key i in row perm[i] with the value i beside it. Sheet C: in column A the
// keys looked up (every key once, in another order), in column B (text keys) or C (numbers) the
// lookup of the key beside it.
void Build(bool text)
{
    std::mt19937 random(7);
    std::vector<uint32_t> rows(kRows), asked(kRows);
    for (uint32_t i = 0; i < kRows; ++i) rows[i] = asked[i] = i;
    std::shuffle(rows.begin(), rows.end(), random);
    std::shuffle(asked.begin(), asked.end(), random);
    for (uint32_t i = 0; i < kRows; ++i) {
        CMCellAddr key = CMAddrMake(text ? 0 : 3, rows[i], 1), value = CMAddrMake(text ? 1 : 4, rows[i], 1);
        double x = i, k = i * 1.5;
        if (text ? CMPutLabel(key, KeyText(i).c_str(), '\'') : CMPutNumber(key, &k)) std::abort();
        CMPutNumber(value, &x);
        CMCellAddr asks = CMAddrMake(text ? 0 : 3, i, 2);
        double a = asked[i] * 1.5;
        if (text ? CMPutLabel(asks, KeyText(asked[i]).c_str(), '\'') : CMPutNumber(asks, &a)) std::abort();
        std::string row = std::to_string(i + 1);
        bench::Store(CMAddrMake(text ? 1 : 4, i, 2), text ? "@VLOOKUP(C:A" + row + ";B:$A$1..B:$B$10000;1)"
                                                          : "@MATCH(C:D" + row + ";B:$D$1..B:$D$10000;0)");
    }
}

// The sum of the results: every value once for the lookups, every row once for the matches.
double Total(bool text)
{
    double sum = 0;
    for (uint32_t i = 0; i < kRows; ++i)
        sum += CMValueNumber(CMCellFormula(CMAddrMake(text ? 1 : 4, i, 2))->value);
    return sum;
}

void Measure(benchmark::State& state, bool text)
{
    bench::StartOnce();
    static bool built[2] = {false, false};
    if (!built[text]) Build(text), built[text] = true;
    for (auto _ : state) {
        CMRecalcAll();
        CMRecalcNow(0);
    }
    if (Total(text) != double(kRows) * (kRows - 1) / 2) state.SkipWithError("wrong result");
    state.counters["lookups_per_second"] =
        benchmark::Counter(double(state.iterations()) * kRows, benchmark::Counter::kIsRate);
}

void BM_TextKeysDownTheFirstColumn(benchmark::State& state) { Measure(state, true); }
void BM_NumberKeysByPosition(benchmark::State& state) { Measure(state, false); }

}  // namespace

BENCHMARK(BM_TextKeysDownTheFirstColumn)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NumberKeysByPosition)->Unit(benchmark::kMillisecond)->Iterations(5);
