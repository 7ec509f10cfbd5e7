// Scratch folders of the test programs. Everything a test program makes on disk lies in one
// folder of the program under the temporary folder ($TMPDIR, else /tmp), made when first asked
// for and removed with all it holds when the program ends, also when a sanitizer stops it. A
// ScratchFolder is a test's own folder in there, removed when it goes, also when the test fails
// or asserts. Calls no test framework, so benchmarks that start the application use it too.
#pragma once

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VYN_SCRATCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYN_SCRATCH_SANITIZED 1
#endif
#endif
#ifdef VYN_SCRATCH_SANITIZED
#include <sanitizer/common_interface_defs.h>
// Defined in a fuzzing program only: libFuzzer's own death callback writes the failing input
// there, and a sanitizer keeps one callback.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
#endif

namespace scratch_detail {

struct Root {
    std::string path;
    pid_t owner = 0;
};

inline Root& TheRoot()
{
    static Root root;
    return root;
}

// Only the process that made the folder removes it: a child forked by a death test shares it.
inline void RemoveRoot()
{
    Root& root = TheRoot();
    if (root.path.empty() || getpid() != root.owner) return;
    std::error_code ignored;
    std::filesystem::remove_all(root.path, ignored);
    root.path.clear();
}

}  // namespace scratch_detail

// The temporary folder: $TMPDIR when it is set, else /tmp.
inline std::string TemporaryFolder()
{
    const char* set = std::getenv("TMPDIR");
    return set && *set ? set : "/tmp";
}

// A fuzzing program's folder in memory (/dev/shm) unless the temporary folder is set: its runs
// write and sync the same small files many thousand times. Called before the first folder.
inline void ScratchInMemory()
{
    struct stat shm {};
    if (!std::getenv("TMPDIR") && stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode))
        setenv("TMPDIR", "/dev/shm", 1);
}

// The program's own folder, "vyn_<program>_XXXXXX" under the temporary folder as it was at the
// first call; empty when it cannot be made.
inline const std::string& ScratchRoot()
{
    scratch_detail::Root& root = scratch_detail::TheRoot();
    if (root.path.empty()) {
        std::string name = program_invocation_short_name;
        if (name.rfind("vyn_", 0) != 0) name = "vyn_" + name;
        std::string pattern = TemporaryFolder() + "/" + name + "_XXXXXX";
        if (!mkdtemp(pattern.data())) return root.path;
        // Others pass through it as through the temporary folder itself (never list it), so
        // that a test that lets another user into its own folder can.
        chmod(pattern.c_str(), 0711);
        static const bool hooked = [] {
            std::atexit(scratch_detail::RemoveRoot);
#ifdef VYN_SCRATCH_SANITIZED
            if (!LLVMFuzzerTestOneInput) __sanitizer_set_death_callback(scratch_detail::RemoveRoot);
#endif
            return true;
        }();
        (void)hooked;
        root = {pattern, getpid()};
    }
    return root.path;
}

// A fresh folder of one test inside the program's folder, removed with all it holds when it
// goes, and the environment variables a test points into it, given back their old values then.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "test")
    {
        std::string pattern = ScratchRoot() + "/" + prefix + "-XXXXXX";
        if (!ScratchRoot().empty() && mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path; empty when it could not be made.
    const std::string& Path() const { return path_; }

    // Sets an environment variable until the folder goes.
    void SetEnv(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

private:
    std::string path_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
