// Start-up to the main loop and shutdown, headless: bootstrap from its start-up lock through
// the language, the application object, the tool registry and the core, the main loop until
// a quit request, and the shutdown that gives everything back. Counter: milliseconds a run.
#include "cellengine/cecorelayer.h"
#include "shell/base/vrdlanguage.h"
#include "shell/vrdbootstrap.h"
#include "shell/vrdserver.h"
#include "shell/vrdservices.h"

#include "platform/display/display.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32registry.h"

#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string BuildResources()
{
    char path[4096] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/')) + "/../resources";
}

// The server window published in the lock file, or 0.
HWND Published(const std::string& lockFile)
{
    std::ifstream in(lockFile);
    std::string word;
    unsigned window = 0;
    in >> word >> window;
    return word == "vyn-server" ? window : 0;
}

// Waits until the running start has published its server window, then asks it to quit.
void QuitWhenPublished(const std::string& folder)
{
    int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, folder.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE);
    char events[4096];
    HWND server;
    while (!(server = Published(folder + "/Vyn.lock")))
        if (read(watch, events, sizeof events) <= 0) break;
    close(watch);
    PostMessageA(server, VRDQuitRequestMessage(), 0, 0);
}

void BM_StartupAndShutdown(benchmark::State& state)
{
    char pattern[] = "/tmp/vyn_bench_startup_XXXXXX";
    std::string root = mkdtemp(pattern);
    std::string runtime = root + "/run";
    mkdir(runtime.c_str(), 0700);
    mkdir((runtime + "/vyn").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    W32RegSetMachineDir(root + "/machine");
    VRDSetLanguageFolder(BuildResources());
    VRDSetCoreLayer(CECoreLayer());
    DisplayStartKind(DisplayKind::Headless);
    double milliseconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::thread quitter(QuitWhenPublished, runtime + "/vyn");
        if (bootstrap(0, 0, "", 0) != kVRDBootRan)
            state.SkipWithError("bootstrap did not run the application");
        quitter.join();
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    DisplayStop();
    state.counters["ms_per_run"] = milliseconds / double(state.iterations());
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_StartupAndShutdown)->Unit(benchmark::kMillisecond);

}  // namespace
