// bootstrap as a whole, in this process with the headless display: start-up, the main loop,
// the quit and the shutdown that gives every pool and lock back; a second instance handing
// its command line over; requests of another user refused; command lines refused whole; no
// private folder for the locks, and nothing starts.
#include "shell/vrdbootstrap.h"
#include "shell/vrdserver.h"
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tksched.h"

#include "platform/display/display.h"
#include "platform/locks/lockmgr.h"
#include "platform/os2/os2print.h"
#include "platform/services/svcmemory.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32window.h"

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace {

bool Published(const std::string& lockFile)
{
    std::ifstream in(lockFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().rfind("vyn-server", 0) == 0;
}

// Waits, without polling, until the running instance has published its server window.
void WaitPublished(const std::string& folder, const std::string& lockFile)
{
    int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, folder.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE);
    char events[4096];
    while (!Published(lockFile))
        if (read(watch, events, sizeof events) <= 0) break;
    close(watch);
}

// A forked process's own verdict as its exit status; no test teardown runs there.
[[noreturn]] void Finish(bool passed) { _exit(passed ? 0 : 1); }

int ExitOf(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class BootstrapTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        SvcPool probe = SvcMemoryService().CreatePool("probe", 0, 0, 0);
        firstPool = probe + 1;
        SvcMemoryService().DestroyPool(probe);
    }
    // Every pool made since the test began is gone or empty.
    void ExpectPoolsEmpty()
    {
        for (SvcPool pool = firstPool; pool < firstPool + 1000; ++pool) {
            if (!SvcMemoryService().PoolExists(pool)) continue;
            EXPECT_EQ(SvcMemoryService().BytesInUse(pool), 0u) << SvcMemoryService().PoolName(pool);
        }
    }
    void ExpectLocksFree()
    {
        for (const char* name : {"VynIPC", "Vyn"}) {
            LockMgr lock;
            EXPECT_TRUE(lock.BindName(name)) << name;
        }
    }
    uint32_t Run(const char* commandLine)
    {
        DisplayStartKind(DisplayKind::Headless);
        uint32_t result = bootstrap(0, 0, commandLine, 0);
        DisplayStop();
        return result;
    }
    // A process that sends the quit signal to this one once it has published its server.
    pid_t QuitWhenPublished()
    {
        pid_t child = fork();
        if (child == 0) {
            WaitPublished(runtime + "/vyn", LockFile("Vyn"));
            kill(getppid(), SIGTERM);
            Finish(true);
        }
        return child;
    }

    SvcPool firstPool = 0;
};

TEST_F(BootstrapTest, RunsTheMainLoopUntilAQuitAndGivesEverythingBack)
{
    pid_t quitter = QuitWhenPublished();
    EXPECT_EQ(Run(""), kVRDBootRan);
    EXPECT_EQ(ExitOf(quitter), 0);
    ExpectPoolsEmpty();
    ExpectLocksFree();
    EXPECT_FALSE(Published(LockFile("Vyn")));
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    // The printing tools' built-in libraries load by name once the application has started.
    for (const char* library : {"PMGPI.DLL", OS2_PRINTER_LIST_LIBRARY}) {
        HMODULE module = LoadLibraryA(library);
        EXPECT_NE(module, HMODULE(0)) << library;
        FreeLibrary(module);
    }
}

TEST_F(BootstrapTest, TheTimingSwitchShowsTheStartUpTimeOnce)
{
    pid_t quitter = QuitWhenPublished();
    W32QueueMessageBoxAnswer(IDOK, "Total elapsed time since startup: ");
    EXPECT_EQ(Run("/T1F"), kVRDBootRan);
    EXPECT_EQ(ExitOf(quitter), 0);
    std::vector<W32MessageBoxCall> boxes = W32TakeMessageBoxCalls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tarvo Vyn Internal Message");
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
}

TEST_F(BootstrapTest, ASecondStartHandsItsLineOverAndAnotherUserIsRefused)
{
    // Forked before this process starts a thread; each waits for the published server.
    pid_t stranger = fork();
    if (stranger == 0) {
        WaitPublished(runtime + "/vyn", LockFile("Vyn"));
        bool refused = setgid(65534) == 0 && setuid(65534) == 0;
        uint8_t reply[16];
        uint32_t size = sizeof reply;
        refused = refused && RequestReply(kVRDReqPing, nullptr, 0, reply, 0, &size, 2000, -1) == 0;
        Finish(refused);
    }
    pid_t second = fork();
    if (second == 0) {
        WaitPublished(runtime + "/vyn", LockFile("Vyn"));
        bool handedOver = bootstrap(0, 0, "/P book.wk4", 0) == kVRDBootHandedOver;
        bool noWindow = GetWindow(GetDesktopWindow(), GW_CHILD) == 0;
        // A ping is answered between tasks, so the open task of the handed-over file may still
        // be waiting behind the first one: pinging again after a pause lets it run first.
        bool pinged = true;
        for (int ping = 0; ping < 3; ++ping) {
            uint8_t reply[16];
            uint32_t size = sizeof reply;
            pinged = pinged && RequestReply(kVRDReqPing, nullptr, 0, reply, 0, &size, 20000, -1) == 1;
            usleep(100000);
        }
        kill(getppid(), SIGTERM);
        Finish(handedOver && noWindow && pinged);
    }
    // The handed-over file to print does not exist: the open reports it, which is how this
    // instance shows it received the print request.
    W32QueueMessageBoxAnswer(IDOK, "The file cannot be found.");
    EXPECT_EQ(Run(""), kVRDBootRan);
    EXPECT_EQ(ExitOf(stranger), 0);
    EXPECT_EQ(ExitOf(second), 0);
    EXPECT_THAT(W32TakeUnexpectedPrompts(), testing::IsEmpty());
    ExpectLocksFree();
}

TEST_F(BootstrapTest, AnErrorDuringStartUpEndsInTheFatalMessage)
{
    // The fatal path leaves the application as it stands, so it runs in a process of its own.
    pid_t child = fork();
    if (child == 0) {
        // The embedding switch loads the OLE tool, whose library this build does not hold.
        W32QueueMessageBoxAnswer(IDOK, "cannot be loaded");
        W32QueueMessageBoxAnswer(IDOK, "Fatal Exception Encountered - Exit");
        bool fatal = Run("/EMBEDDING") == kVRDBootNotStarted && W32TakeUnexpectedPrompts().empty();
        TKcScheduler* scheduler = TKGetScheduler();
        bool timerEnded = scheduler && scheduler->timer.stop;
        LockMgr instance;
        Finish(fatal && timerEnded && instance.BindName("Vyn"));
    }
    EXPECT_EQ(ExitOf(child), 0);
}

TEST_F(BootstrapTest, AnOverLongArgumentStartsNothing)
{
    std::string line = "/W " + std::string(300, 'A');
    W32QueueMessageBoxAnswer(IDOK, "longer than 259 characters");
    EXPECT_EQ(Run(line.c_str()), kVRDBootNotStarted);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    EXPECT_FALSE(std::filesystem::exists(LockFile("Vyn")));
    ExpectLocksFree();
}

TEST_F(BootstrapTest, WithoutAPrivateFolderForItsLocksNothingStartsAndABoxSaysWhy)
{
    // Both the runtime folder and the fallback under the cache are open to others.
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    for (const std::string& folder : {runtime + "/vyn", root + "/cache", root + "/cache/vyn"}) {
        mkdir(folder.c_str(), 0700);
        chmod(folder.c_str(), 0777);
    }
    W32QueueMessageBoxAnswer(IDOK, "Vyn has no private folder for its locks; Vyn did not start.");
    EXPECT_EQ(Run(""), kVRDBootNotStarted);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    EXPECT_FALSE(std::filesystem::exists(LockFile("Vyn")));
    unsetenv("XDG_CACHE_HOME");
    chmod((runtime + "/vyn").c_str(), 0700);
}

}  // namespace
