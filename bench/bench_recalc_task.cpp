// Recalculation in the application, started as bootstrap starts it, headless: an edit
// recalculated by the "Recalc" task through the application's scheduler, timed beside the same
// edit recalculated at once by the store's driver (`CMRecalcNow`) in the same run: the first
// cell of a million-cell chain, the last input of 100,000 row sums, and every formula of four
// columns of 60,000 sums, once with a key typed 20 ms into the pass. Counters: milliseconds
// through the task and directly, their ratio, and how long the typed key waited before the task
// gave way.
#include "app/tests/road_app.h"
#include "bench/bench_workloads.h"
#include "platform/win32/w32message.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The application with its workbook's first sheet filled by build (undo off meanwhile); the
// sheet, or -1 when the application did not start.
template <typename Build>
int32_t StartWith(RoadApp& road, Build build)
{
    road.Prepare();
    BKcMViewDSet* book = road.Start() ? road.Workbook() : nullptr;
    if (!book || !book->folder) return -1;
    const uint32_t sheet = uint32_t(CMFileFirstSheet(uint32_t(book->folder->fileId)));
    const uint32_t undo = CMSetUndoEnabled(0);
    build(sheet);
    CMSetUndoEnabled(undo);
    CMRecalcNow(0);
    road.Turn();
    return int32_t(sheet);
}

// Each iteration: the edit recalculated through the task (the scheduler's tasks run one at a
// time until the store has nothing dirty; what the view repaints after is not timed), then again
// directly.
template <typename Edit>
void TaskBesideDirect(benchmark::State& state, RoadApp& road, Edit edit)
{
    double task = 0, direct = 0;
    for (auto _ : state) {
        edit();
        Clock::time_point start = Clock::now();
        while (CMRecalcSettingsNow().dirty && TKSchedulerDispatch(road.app->scheduler, 0, 0)) {}
        task += Ms(start, Clock::now());
        road.Turn();
        edit();
        start = Clock::now();
        CMRecalcNow(0);
        direct += Ms(start, Clock::now());
        road.Turn();
    }
    const double n = double(state.iterations());
    state.counters["task_ms"] = task / n;
    state.counters["direct_ms"] = direct / n;
    state.counters["task_over_direct"] = task / direct;
}

void BM_TaskChainEditFirst(benchmark::State& state)
{
    RoadApp road;
    double first = 0;
    const int32_t sheet = StartWith(road, [&](uint32_t s) { first = bench::BuildChain(s); });
    if (sheet < 0) {
        state.SkipWithError("the application did not start");
    } else {
        TaskBesideDirect(state, road, [&] {
            first += 1;
            CMPutNumber(bench::ChainCell(uint32_t(sheet), 0), &first);
        });
        if (!bench::ChainRight(uint32_t(sheet), first)) state.SkipWithError("wrong result");
    }
    road.Clean();
}

void BM_TaskRowSumsEditLast(benchmark::State& state)
{
    RoadApp road;
    const int32_t sheet = StartWith(road, bench::BuildRows);
    double x = 1;
    if (sheet < 0) {
        state.SkipWithError("the application did not start");
    } else {
        TaskBesideDirect(state, road, [&] {
            x += 1;
            CMPutNumber(bench::RowCell(uint32_t(sheet), 0, bench::kRows - 1), &x);
        });
        if (!bench::RowsRight(uint32_t(sheet), x)) state.SkipWithError("wrong result");
    }
    road.Clean();
}

// Column A holds 60,009 numbers; columns B to E of each of 60,000 rows sum ten of them.
constexpr uint32_t kSumRows = 60000, kSumColumns = 4;
void BuildSums(uint32_t sheet)
{
    for (uint32_t r = 0; r < kSumRows + 9; ++r) {
        const double v = r % 97;
        CMPutNumber(CMAddrMake(0, r, sheet), &v);
    }
    for (uint32_t c = 1; c <= kSumColumns; ++c)
        for (uint32_t r = 0; r < kSumRows; ++r)
            bench::Store(CMAddrMake(c, r, sheet), "@SUM(A" + std::to_string(r + 1) + "..A" +
                                                      std::to_string(r + 10) + ")*" + std::to_string(c));
}

void RecalculateAll()
{
    CMRecalcAll();
    CMRecalcPropagate();
}

void BM_TaskSumsFull(benchmark::State& state)
{
    RoadApp road;
    if (StartWith(road, BuildSums) < 0)
        state.SkipWithError("the application did not start");
    else
        TaskBesideDirect(state, road, RecalculateAll);
    road.Clean();
}

// A key posted to the application's thread 20 ms into the task's pass: how long it waited
// until the task gave way, and the pass finished after it.
void BM_TaskSumsKeyTyped(benchmark::State& state)
{
    RoadApp road;
    if (StartWith(road, BuildSums) < 0) {
        state.SkipWithError("the application did not start");
        road.Clean();
        return;
    }
    const DWORD thread = GetCurrentThreadId();
    double waited = 0, most = 0;
    for (auto _ : state) {
        RecalculateAll();
        Clock::time_point posted;
        std::thread typist([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            posted = Clock::now();
            PostThreadMessageA(thread, WM_KEYDOWN, VK_SHIFT, 0);
            PostThreadMessageA(thread, WM_KEYUP, VK_SHIFT, 0);
        });
        TKSchedulerDispatch(road.app->scheduler, 0, 0);
        const Clock::time_point yielded = Clock::now();
        typist.join();
        const double ms = yielded > posted ? Ms(posted, yielded) : 0;
        waited += ms;
        most = std::max(most, ms);
        road.Turn();
        if (CMRecalcSettingsNow().dirty) state.SkipWithError("the pass did not finish");
    }
    state.counters["key_waited_ms"] = waited / double(state.iterations());
    state.counters["key_waited_most_ms"] = most;
    road.Clean();
}

}  // namespace

BENCHMARK(BM_TaskChainEditFirst)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TaskRowSumsEditLast)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_TaskSumsFull)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TaskSumsKeyTyped)->Unit(benchmark::kMillisecond)->Iterations(5);
