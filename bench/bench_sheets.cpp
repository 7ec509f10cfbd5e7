// Inserting a sheet at the front of a workbook of 50 sheets that holds 100,000 formula cells,
// and deleting it again: every formula cell, inline operand and reference record moves with its
// sheet. Counter: formula cells moved per second.
#include "bench/bench_store.h"

#include "core/formula/fmsheets.h"

namespace {

constexpr uint32_t kSheets = 50, kFormulasPerSheet = 2000;
constexpr uint64_t kFormulas = uint64_t(kSheets) * kFormulasPerSheet;

std::string SheetLetters(uint32_t sheet)
{
    std::string s;
    if (sheet >= 26) s += char('A' + sheet / 26 - 1);
    s += char('A' + sheet % 26);
    return s;
}

// One file of 50 sheets; on each, column A holds numbers and rows 1 to 2000 of column B
// formulas: an inline cell of the sheet before, a range of the row on its own sheet, and a
// range across sheets, in turn.
void Build()
{
    if (!bench::StartOnce()) return;
    if (CMInsertSheets(0, 2, kSheets - 3, 0) || CMFileSheetCount(0) != int32_t(kSheets)) std::abort();
    for (uint32_t sheet = 0; sheet < kSheets; ++sheet) {
        std::string previous = SheetLetters(sheet ? sheet - 1 : kSheets - 1) + ":";
        for (uint32_t row = 0; row < kFormulasPerSheet; ++row) {
            double x = row;
            CMPutNumber(CMAddrMake(0, row, sheet), &x);
            std::string r = std::to_string(row + 1);
            std::string text = row % 3 == 0   ? "+" + previous + "A" + r + "*2"
                               : row % 3 == 1 ? "@SUM(A" + r + "..$C$" + r + ")"
                                              : "@SUM(" + previous + "A" + r + "..A" + r + ")";
            bench::Store(CMAddrMake(1, row, sheet), text);
        }
    }
}

// A sheet inserted before the first and deleted again, one of the two timed; a formula that reads
// two sheets is looked at before, while the sheet is in, and after.
void Measure(benchmark::State& state, bool timeInsert)
{
    Build();
    // Row 3 of sheet H sums G:A3..H:A3; with a sheet in front both corners are one sheet on.
    const CMCellAddr probe = CMAddrMake(1, 2, 7);
    const std::string before = "@SUM(G:A3..A3)", shifted = "@SUM(H:A3..A3)";
    if (bench::Text(probe) != before) state.SkipWithError("the workbook was not built as planned");
    for (auto _ : state) {
        if (!timeInsert) state.PauseTiming();
        uint32_t inserted = CMInsertSheets(0, 0, 1, 1);
        if (!timeInsert)
            state.ResumeTiming();
        else
            state.PauseTiming();
        uint32_t deleted = inserted ? 0 : CMDeleteSheets(0, 0, 1);
        if (timeInsert) state.ResumeTiming();
        if (inserted || deleted) {
            state.SkipWithError("the sheet operation failed");
            return;
        }
    }
    // Once more, looked at while the sheet is in.
    bool moved = CMInsertSheets(0, 0, 1, 1) == 0 && bench::Text(CMAddrMake(1, 2, 8)) == shifted;
    if (CMDeleteSheets(0, 0, 1) || !moved || bench::Text(probe) != before)
        state.SkipWithError("a formula did not follow its sheet");
    state.counters["formulas_per_second"] =
        benchmark::Counter(double(kFormulas * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InsertSheetAtFront(benchmark::State& state) { Measure(state, true); }
void BM_DeleteSheetAtFront(benchmark::State& state) { Measure(state, false); }

}  // namespace

BENCHMARK(BM_InsertSheetAtFront)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DeleteSheetAtFront)->Unit(benchmark::kMillisecond)->Iterations(10);
