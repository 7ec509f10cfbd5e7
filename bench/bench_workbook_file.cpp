// Saving and opening a workbook of 1,000,000 numbers and 100,000 formulas (and of a tenth of that)
// through its container file: the engine document written into the file's record stream and read back into a new
// document. Counters: seconds per save and per open (mean of the iterations) and the file's bytes.
#include "bench/bench_store.h"
#include "cellengine/cedocops.h"
#include "cellengine/cefolder.h"
#include "cellengine/cetool.h"
#include "framework/kernel/tkframe.h"
#include "platform/win32/w32path.h"
#include "shell/vrdarchive.h"
#include "shell/vrdcontainerfile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>

namespace {

constexpr uint32_t kNumberColumns = 16, kFormulaColumns = 2;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The argument is the count of numbers; a tenth as many formulas go with them.
void SaveAndOpen(benchmark::State& state)
{
    const uint32_t numberRows = uint32_t(state.range(0)) / kNumberColumns;
    const uint32_t formulaRows = uint32_t(state.range(0)) / 10 / kFormulaColumns;
    bench::FreshStore store;
    CEDocCloseAll();
    CEcTool* tool = CEToolCt(0);
    auto* doc = static_cast<CLcFolder*>(tool->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    if (!doc || doc->AttachFile(0)) std::abort();
    for (uint32_t c = 0; c < kNumberColumns; ++c)
        for (uint32_t r = 0; r < numberRows; ++r) {
            const double v = r * 0.25 + c;
            CMPutNumber(CMAddrMake(c, r, 0), &v);
        }
    for (uint32_t c = 0; c < kFormulaColumns; ++c)
        for (uint32_t r = 0; r < formulaRows; ++r)
            bench::Store(CMAddrMake(c, r, 1), "+A:A" + std::to_string(r + 1) + "*2+" + std::to_string(c));
    CMRecalcNow(0);
    char pattern[] = "/tmp/vyn_bench_workbook_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    W32SetDrive('D', folder);
    TKPathRecord name;
    name.SetPath("D:\\BENCH.VYN");
    double saveSeconds = 0, openSeconds = 0, bytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        VRDContainerWriteFile(&name, {3, 3, 0, nullptr, nullptr},
                              [&](VRDcStreamArchive* archive) { VRDWriteObjectDeep(archive, doc); });
        saveSeconds += Seconds(t0);
        struct stat s {};
        stat((folder + "/BENCH.VYN").c_str(), &s);
        bytes = double(s.st_size);
        auto* loaded = static_cast<CLcFolder*>(tool->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
        VRDContainerOpen open{3, nullptr, {}, nullptr};
        auto t1 = std::chrono::steady_clock::now();
        VRDContainerReadFile(&name, &open,
                             [&](VRDcStreamArchive* archive) { VRDReadObjectDeep(archive, loaded); });
        openSeconds += Seconds(t1);
        state.PauseTiming();
        if (CMCellTypeByte(CMAddrMake(kNumberColumns - 1, numberRows - 1,
                                      uint32_t(CMFileFirstSheet(uint32_t(loaded->fileId))))) == 0)
            state.SkipWithError("the opened workbook lacks its last number");
        delete loaded;
        state.ResumeTiming();
    }
    state.counters["save_seconds"] = saveSeconds / double(state.iterations());
    state.counters["open_seconds"] = openSeconds / double(state.iterations());
    state.counters["file_bytes"] = bytes;
    delete doc;
    delete tool;
    W32SetDrive('D', {});
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace

BENCHMARK(SaveAndOpen)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000);
