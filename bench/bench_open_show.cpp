// Opening a saved workbook of 1,000,000 numbers and 100,000 formulas and showing it, headless:
// the whole application started once, its untitled workbook filled through the engine (16
// columns of numbers, two of formulas reading them) and saved as a container file; then each
// iteration opens the file as a file named on the command line is opened, turns the main loop
// until its window stands, and paints the main frame. Counter: seconds to the first painted
// view (mean of the iterations).
#include "app/tests/road_app.h"
#include "bench/bench_store.h"
#include "cellengine/cefolder.h"
#include "platform/win32/w32path.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddocclose.h"
#include "shell/vrdopenqueue.h"

#include <chrono>

namespace {

constexpr uint32_t kNumbers = 1000000, kFormulas = 100000;
constexpr uint32_t kNumberColumns = 16, kFormulaColumns = 2;

// The untitled workbook's sheet filled and saved as the file; false when it went wrong.
bool SaveWorkbook(RoadApp& road, const std::string& file)
{
    BKcMViewDSet* book = road.Workbook();
    if (!book || !book->folder) return false;
    const uint32_t sheet = uint32_t(CMFileFirstSheet(uint32_t(book->folder->fileId)));
    for (uint32_t c = 0; c < kNumberColumns; ++c)
        for (uint32_t r = 0; r < kNumbers / kNumberColumns; ++r) {
            const double v = r * 0.25 + c;
            CMPutNumber(CMAddrMake(c, r, sheet), &v);
        }
    for (uint32_t c = 0; c < kFormulaColumns; ++c)
        for (uint32_t r = 0; r < kFormulas / kFormulaColumns; ++r)
            bench::Store(CMAddrMake(kNumberColumns + c, r, sheet),
                         "+A" + std::to_string(r + 1) + "*2+" + std::to_string(c));
    CMRecalcNow(0);
    TKPathRecord name;
    name.SetPath(W32LinuxToDos(file).c_str());
    const TKCaught caught = TKCatch([&] { VRDContainerWrite(road.Documents()[0], &name, 3, nullptr); });
    return !caught;
}

// Every document closed without saving.
void CloseAll(RoadApp& road)
{
    TKValue no;
    TKValueInitRecord(&no);
    TKValueSet(&no, 0, kTKValBool);
    for (VRDcCNVardle* doc : road.Documents()) VRDDocClose(doc, &no);
    road.Turn();
}

void BM_OpenAndShowWorkbook(benchmark::State& state)
{
    RoadApp road;
    road.Prepare();
    const std::string file = road.root + "/BIG.VYN";
    if (!road.Start() || !SaveWorkbook(road, file)) {
        state.SkipWithError("the workbook could not be made and saved");
        road.Clean();
        return;
    }
    CloseAll(road);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        VRDQueueOpenDoc(road.app, W32LinuxToDos(file).c_str(), kVRDOpenFile, false, nullptr);
        road.Turn();
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        const bool painted = DisplayCapture(road.MainWindow(), &pixels, &width, &height);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        BKcMViewDSet* book = road.Workbook();
        if (!painted || !book || !book->currentView || !BKViewWindowOf(book->currentView))
            state.SkipWithError("the workbook was not shown");
        else if (CMCellTypeByte(CMAddrMake(kNumberColumns + kFormulaColumns - 1,
                                           kFormulas / kFormulaColumns - 1,
                                           uint32_t(CMFileFirstSheet(uint32_t(book->folder->fileId))))) == 0)
            state.SkipWithError("the opened workbook lacks its last formula");
        CloseAll(road);
        state.ResumeTiming();
    }
    state.counters["seconds_to_first_paint"] = seconds / double(state.iterations());
    road.Clean();
}

}  // namespace

BENCHMARK(BM_OpenAndShowWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);
