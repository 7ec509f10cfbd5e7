// A data query extract: a table of a text, a number and a category field over every row of a
// sheet (65,535 records under the header), a criteria range of one row holding two conditions (a
// category and a lower bound), the matching records written into a header-only output range.
// Counters: milliseconds per extract, records scanned per second and the time that rate gives
// 100,000 records.
#include "bench/bench_store.h"

#include "core/dbase/dbase.h"

namespace {

constexpr uint32_t kRows = 65535;

void Label(CMCellAddr a, const char* text)
{
    if (CMPutLabel(a, text, '\'')) std::abort();
}

void Build()
{
    if (!bench::StartOnce()) return;
    static const char* const kCategories[] = {"north", "south", "east", "west", "central"};
    Label(CMAddrMake(0, 0, 0), "Name");
    Label(CMAddrMake(1, 0, 0), "Amount");
    Label(CMAddrMake(2, 0, 0), "Region");
    for (uint32_t i = 0; i < kRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item%06u", i);
        Label(CMAddrMake(0, i + 1, 0), name);
        double amount = double((i * 7919) % 1000);
        if (CMPutNumber(CMAddrMake(1, i + 1, 0), &amount)) std::abort();
        Label(CMAddrMake(2, i + 1, 0), kCategories[i % 5]);
    }
    // The criteria: Region "east" and Amount ">=900", on another sheet; the output's header.
    Label(CMAddrMake(0, 0, 1), "Region");
    Label(CMAddrMake(1, 0, 1), "Amount");
    Label(CMAddrMake(0, 1, 1), "east");
    Label(CMAddrMake(1, 1, 1), ">=900");
    Label(CMAddrMake(3, 0, 1), "Name");
    Label(CMAddrMake(4, 0, 1), "Amount");
}

void BM_ExtractTwoFieldCriterion(benchmark::State& state)
{
    Build();
    CMRefRecord table, criteria, output;
    CMRefMakeRange(&table, CMAddrMake(0, 0, 0), CMAddrMake(2, kRows, 0));
    CMRefMakeRange(&criteria, CMAddrMake(0, 0, 1), CMAddrMake(1, 1, 1));
    CMRefMakeRange(&output, CMAddrMake(3, 0, 1), CMAddrMake(4, 0, 1));
    CMRefRecord* inputs[2] = {&table, nullptr};
    uint32_t found = 0;
    for (auto _ : state) {
        DBQuery q{};
        q.inputs = inputs;
        q.output = &output;
        q.criteriaKind = kDBCriteriaRange;
        q.criteriaRange = &criteria;
        if (uint32_t rc = DBRunQueryOp(kDBQueryExtract, &q)) {
            std::fprintf(stderr, "extract: %08x\n", rc);
            state.SkipWithError("the extract failed");
        }
        found = q.count;
    }
    state.counters["ms_per_extract"] = benchmark::Counter(
        double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["records_per_s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ms_per_100k_records"] =
        benchmark::Counter(double(state.iterations()) * double(kRows) / 1e8,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] = found;
}
BENCHMARK(BM_ExtractTwoFieldCriterion)->Unit(benchmark::kMillisecond);

}  // namespace
