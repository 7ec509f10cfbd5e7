// The launcher: opens the main library beside it, finds `bootstrap` and runs the
// application with the command line.
#include "shell/vrdbootstrap.h"

#include <dlfcn.h>
#include <unistd.h>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// bootstrap (instance handle, reserved, command line, start tick): whether the application
// ran, the command line was handed over, or nothing started.
using BootstrapFn = uint32_t (*)(uint32_t instance, uint32_t reserved, const char* commandLine,
                                 uint32_t startTick);

std::string OwnFolder()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

// The arguments as one command line; an argument with blanks is quoted.
std::string CommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!line.empty()) line += ' ';
        line += arg.find_first_of(" \t") == std::string::npos ? arg : '"' + arg + '"';
    }
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    uint32_t startTick = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now().time_since_epoch())
                                                   .count());
    // Only the library installed beside the launcher, never one from the search path.
    std::string library = OwnFolder() + "/libmainvynw.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "vyn: cannot open %s: %s\n", library.c_str(), dlerror());
        return 2;
    }
    auto bootstrap = reinterpret_cast<BootstrapFn>(dlsym(handle, "bootstrap"));
    if (!bootstrap) {
        std::fprintf(stderr, "vyn: the library %s has no bootstrap\n", library.c_str());
        return 2;
    }
    std::string line = CommandLine(argc, argv);
    // Why it did not start was said by a box, which a start without a display also writes on
    // the error output.
    return bootstrap(0, 0, line.c_str(), startTick) == kVRDBootNotStarted ? 1 : 0;
}
