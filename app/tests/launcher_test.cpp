// The launcher: it starts the application from the main library beside it, the application
// publishes its server window, and the quit signal ends it in order. A start that does not
// happen exits with status 1 and says why on the error output; a runtime folder that is not
// ours is refused with a word and a private one serves instead.
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool Published(const std::string& lockFile)
{
    std::ifstream in(lockFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().rfind("vyn-server", 0) == 0;
}

// Folders of one launch, removed at the end.
class LaunchFolders {
public:
    LaunchFolders()
    {
        root = folder.Path();
        runtime = root + "/run";
        mkdir(runtime.c_str(), 0700);
        mkdir((root + "/config").c_str(), 0700);
    }
    // The launcher started headless with the arguments; its error output is read from *errors.
    pid_t Launch(std::vector<std::string> args, int* errors) const
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return -1;
        pid_t launcher = fork();
        if (launcher == 0) {
            dup2(pipeEnds[1], 2);
            close(pipeEnds[0]);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
            setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
            setenv("XDG_CONFIG_DIRS", (root + "/machine").c_str(), 1);
            setenv("VYN_DISPLAY", "headless", 1);
            // The font libraries' own leaks are not the application's.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            std::vector<char*> argv{const_cast<char*>(VYN_LAUNCHER)};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(VYN_LAUNCHER, argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        *errors = pipeEnds[0];
        return launcher;
    }
    // Waits until the instance lock of the folder is published; false when nothing changes
    // there for a minute.
    static bool WaitPublished(const std::string& folder)
    {
        int watch = inotify_init1(IN_CLOEXEC);
        inotify_add_watch(watch, folder.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE);
        char events[4096];
        pollfd ready{watch, POLLIN, 0};
        while (!Published(folder + "/Vyn.lock") && poll(&ready, 1, 60000) > 0 &&
               read(watch, events, sizeof events) > 0) {}
        close(watch);
        return Published(folder + "/Vyn.lock");
    }
    // SIGTERM, then the exit status (-1 when it did not exit).
    static int Quit(pid_t launcher)
    {
        kill(launcher, SIGTERM);
        return ExitOf(launcher);
    }
    static int ExitOf(pid_t launcher)
    {
        int status = 0;
        waitpid(launcher, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Everything the pipe gives until its writer goes.
    static std::string ReadAll(int fd)
    {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        close(fd);
        return text;
    }

    ScratchFolder folder{"launcher"};
    std::string root, runtime;
};

TEST(Launcher, StartsTheApplicationAndEndsItOnTheQuitSignal)
{
    LaunchFolders f;
    mkdir((f.runtime + "/vyn").c_str(), 0700);
    int errors = -1;
    pid_t launcher = f.Launch({}, &errors);
    ASSERT_GT(launcher, 0);
    EXPECT_TRUE(LaunchFolders::WaitPublished(f.runtime + "/vyn"));
    EXPECT_EQ(LaunchFolders::Quit(launcher), 0);
    close(errors);
    EXPECT_FALSE(Published(f.runtime + "/vyn/Vyn.lock"));
}

TEST(Launcher, AStartThatDoesNotHappenExitsWithOneAndSaysWhy)
{
    LaunchFolders f;
    int errors = -1;
    pid_t launcher = f.Launch({std::string(300, 'A')}, &errors);
    ASSERT_GT(launcher, 0);
    const std::string said = LaunchFolders::ReadAll(errors);
    EXPECT_EQ(LaunchFolders::ExitOf(launcher), 1);
    EXPECT_NE(said.find("Argument 1 of the command line is longer than"), std::string::npos) << said;
    EXPECT_NE(said.find("Vyn did not start."), std::string::npos) << said;
}

TEST(Launcher, ARuntimeFolderOthersCanReachIsRefusedWithAWordAndAPrivateOneServes)
{
    LaunchFolders f;
    const std::string squatted = f.runtime + "/vyn";
    mkdir(squatted.c_str(), 0700);
    chmod(squatted.c_str(), 0777);
    // Made by another user when the test may hand it one.
    if (getuid() == 0) {
        ASSERT_EQ(chown(squatted.c_str(), 65534, 65534), 0);
    }
    mkdir((f.root + "/cache").c_str(), 0700);
    mkdir((f.root + "/cache/vyn").c_str(), 0700);
    int errors = -1;
    pid_t launcher = f.Launch({}, &errors);
    ASSERT_GT(launcher, 0);
    EXPECT_TRUE(LaunchFolders::WaitPublished(f.root + "/cache/vyn"));
    EXPECT_EQ(LaunchFolders::Quit(launcher), 0);
    const std::string said = LaunchFolders::ReadAll(errors);
    EXPECT_NE(said.find("The folder " + squatted + " is not Vyn's own"), std::string::npos) << said;
    EXPECT_NE(said.find("Vyn keeps its locks in " + f.root + "/cache/vyn instead."), std::string::npos)
        << said;
    EXPECT_TRUE(std::filesystem::is_empty(squatted));
    chmod(squatted.c_str(), 0700);
}

}  // namespace
