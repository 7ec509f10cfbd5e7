// Sorting 100,000 rows of three columns by two keys (a label with many ties, then a number
// descending) and back by the third: a range of 50,000 rows over two sheets, each sheet's rows
// sorted apart (a sheet holds 65,536 rows), with journalling off and inside an undo step.
// Counter: rows sorted per second.
#include "bench/bench_store.h"

#include "core/cellmgr/cmsort.h"
#include "core/string/cmstring.h"

#include <random>

namespace {

constexpr uint32_t kRowsPerSheet = 50000;
constexpr uint32_t kSheets = 2;

// Column A a label of 200 groups, B a number, C the row's first position.
void Build()
{
    if (!bench::StartOnce()) return;
    std::mt19937 random(11);
    for (uint32_t sheet = 0; sheet < kSheets; ++sheet)
        for (uint32_t row = 0; row < kRowsPerSheet; ++row) {
            std::string group = "group " + std::to_string(random() % 200);
            double number = double(random() % 1000000) / 8, position = row;
            if (CMPutLabel(CMAddrMake(0, row, sheet), group.c_str(), '\'') ||
                CMPutNumber(CMAddrMake(1, row, sheet), &number) ||
                CMPutNumber(CMAddrMake(2, row, sheet), &position))
                std::abort();
        }
}

uint32_t Sort(std::initializer_list<uint8_t> keys)
{
    CMRefRecord range;
    CMRefMakeRange(&range, CMAddrMake(0, 0, 0), CMAddrMake(2, kRowsPerSheet - 1, kSheets - 1));
    const uint8_t* table = keys.begin();
    return CMDataSort(&range, &table, uint32_t(keys.size() / 2));
}

// The labels in the collation's order, and within a label the numbers falling.
bool InOrder()
{
    for (uint32_t sheet = 0; sheet < kSheets; ++sheet)
        for (uint32_t row = 1; row < kRowsPerSheet; ++row) {
            const char* before = CMLabelText(CMAddrMake(0, row - 1, sheet));
            const char* label = CMLabelText(CMAddrMake(0, row, sheet));
            if (!before || !label) return false;
            int order = CMStrCompare(before, label, 1);
            if (order > 0 || (order == 0 && CMCellNumber(CMAddrMake(1, row - 1, sheet)) <
                                                CMCellNumber(CMAddrMake(1, row, sheet))))
                return false;
        }
    return true;
}

void Measure(benchmark::State& state, bool journalled)
{
    Build();
    CMSetUndoEnabled(journalled ? 1 : 0);
    for (auto _ : state) {
        if (journalled) bench::OpenStepUntimed(state);
        uint32_t sorted = Sort({0, 0, 1, kCMSortDescending});
        state.PauseTiming();
        if (journalled) bench::CloseStep();
        bool ordered = InOrder();
        uint32_t back = Sort({2, 0});
        state.ResumeTiming();
        if (sorted || back || !ordered) {
            state.SkipWithError("the rows were not sorted");
            break;
        }
    }
    CMSetUndoEnabled(0);
    state.counters["rows_per_second"] = benchmark::Counter(
        double(kRowsPerSheet * kSheets) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SortTwoKeys(benchmark::State& state) { Measure(state, false); }
void BM_SortTwoKeysJournalled(benchmark::State& state) { Measure(state, true); }

}  // namespace

BENCHMARK(BM_SortTwoKeys)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortTwoKeysJournalled)->Unit(benchmark::kMillisecond)->Iterations(5);
