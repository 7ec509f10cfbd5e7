// The launcher: it starts the application from the main library beside it, the application
// publishes its server window, and the quit signal ends it in order.
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Published(const std::string& lockFile)
{
    std::ifstream in(lockFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().rfind("vyn-server", 0) == 0;
}

TEST(Launcher, StartsTheApplicationAndEndsItOnTheQuitSignal)
{
    ScratchFolder folder("launcher");
    const std::string root = folder.Path();
    ASSERT_FALSE(root.empty());
    std::string runtime = root + "/run";
    mkdir(runtime.c_str(), 0700);
    mkdir((runtime + "/vyn").c_str(), 0700);
    mkdir((root + "/config").c_str(), 0700);
    int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, (runtime + "/vyn").c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE);
    pid_t launcher = fork();
    if (launcher == 0) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root + "/machine").c_str(), 1);
        setenv("VYN_DISPLAY", "headless", 1);
        // The font libraries' own leaks are not the application's.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(VYN_LAUNCHER, VYN_LAUNCHER, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string lockFile = runtime + "/vyn/Vyn.lock";
    char events[4096];
    while (!Published(lockFile) && read(watch, events, sizeof events) > 0) {}
    close(watch);
    EXPECT_TRUE(Published(lockFile));
    kill(launcher, SIGTERM);
    int status = 0;
    waitpid(launcher, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(Published(lockFile));
}

}  // namespace
