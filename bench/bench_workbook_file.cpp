// Saving and opening a workbook of 1,000,000 numbers and 100,000 formulas (and of a tenth of that)
// through its container file: the engine document written into the file's record stream and read back into a new
// document. Counters: seconds per save and per open (mean of the iterations) and the file's bytes,
// each beside its direct path in the same run: the record stream made in memory (stream_seconds,
// stream_bytes) and those bytes written to a plain file and synced, then read back (disk_seconds,
// disk_read_seconds).
#include "bench/bench_store.h"
#include "cellengine/cedocops.h"
#include "cellengine/cefolder.h"
#include "cellengine/cetool.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "platform/win32/w32path.h"
#include "shell/vrdarchive.h"
#include "shell/vrdcontainerfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <vector>

namespace {

constexpr uint32_t kNumberColumns = 16, kFormulaColumns = 2;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The document's record stream made in memory; its bytes.
std::vector<char> RecordStream(TKcObject* doc)
{
    auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcStreamArchive(0);
    archive->Open(stream, kTKArchiveWriting);
    VRDWriteObjectDeep(archive, doc);
    archive->Close();
    std::vector<char> bytes(stream->Size());
    uint32_t got = 0;
    stream->Seek(0, kTKSeekStart);
    stream->Read(bytes.data(), uint32_t(bytes.size()), &got);
    delete archive;
    delete stream;
    return bytes;
}

// The bytes written to a plain file and synced, then read back in large blocks: seconds of each.
std::pair<double, double> PlainFile(const std::string& path, const std::vector<char>& bytes)
{
    auto t0 = std::chrono::steady_clock::now();
    int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || fsync(fd)) std::abort();
    close(fd);
    const double written = Seconds(t0);
    auto t1 = std::chrono::steady_clock::now();
    std::vector<char> back(1 << 20);
    fd = open(path.c_str(), O_RDONLY);
    while (read(fd, back.data(), back.size()) > 0) {}
    close(fd);
    const double read = Seconds(t1);
    unlink(path.c_str());
    return {written, read};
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
    double saveSeconds = 0, openSeconds = 0, bytes = 0, streamSeconds = 0, diskSeconds = 0, diskRead = 0;
    std::vector<char> records;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::chrono::steady_clock::now();
        records = RecordStream(doc);
        streamSeconds += Seconds(t);
        const auto [written, read] = PlainFile(folder + "/PLAIN.BIN", records);
        diskSeconds += written;
        diskRead += read;
        state.ResumeTiming();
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
    state.counters["stream_seconds"] = streamSeconds / double(state.iterations());
    state.counters["stream_bytes"] = double(records.size());
    state.counters["disk_seconds"] = diskSeconds / double(state.iterations());
    state.counters["disk_read_seconds"] = diskRead / double(state.iterations());
    delete doc;
    delete tool;
    W32SetDrive('D', {});
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace

BENCHMARK(SaveAndOpen)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000);
