// Named and anonymous locks, across threads and processes.
#include "platform/locks/lockmgr.h"
#include "platform/locks/lock_internal.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <string>
#include <thread>

namespace {

// Checks locks within one process, between threads and between forked processes, then the rules
// for file names, peers and payloads. SetUp points the runtime folder at a scratch folder before
// any lock is bound, so the tests stay apart from real locks, and forked children inherit that
// setting. A child cannot report through the test framework, so it answers by exit code or pipe
// and the parent does the checking.
class Locks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        root_ = folder_.Path();
        folder_.SetEnv("XDG_RUNTIME_DIR", root_);
    }
    // Runs body in a child process; answers its exit code.
    template <typename F>
    static int InChild(F body)
    {
        pid_t pid = fork();
        // _exit leaves out the exit handlers and buffered output copied from the parent, which
        // would otherwise run or appear twice.
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal gives 100, which no body here returns, so a crash is not
        // mistaken for a failed step.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
    ScratchFolder folder_{"vyn-locks"};
    std::string root_;
};

TEST_F(Locks, AnonymousLockIsTakenOnOneThreadAndReleasedOnAnother)
{
    LockMgr timer;
    ASSERT_TRUE(timer.BindName(nullptr));
    EXPECT_NE(timer.id, 0u);
    EXPECT_EQ(timer.held, 1u);
    EXPECT_FALSE(timer.Lock(10));  // taken at binding: the wait runs out

    std::atomic<int> taken{-1};
    // The thread may reach Lock before or after the release below; both orders must end with the
    // lock taken, so no sleep is needed.
    std::thread waiter([&] { taken = timer.Lock(-1); });
    EXPECT_TRUE(timer.Release());
    waiter.join();
    EXPECT_EQ(taken, TRUE);

    // Binary: two releases free it for one taker only.
    EXPECT_TRUE(timer.Release());
    EXPECT_TRUE(timer.Release());
    EXPECT_TRUE(timer.Lock(0));
    EXPECT_FALSE(timer.Lock(0));
}

TEST_F(Locks, AnotherProcessFindsTheNameHeld)
{
    LockMgr first;
    ASSERT_TRUE(first.BindName("Vyn"));
    EXPECT_EQ(first.held, 1u);
    EXPECT_TRUE(first.Lock(180000));  // already held by this object: at once
    EXPECT_EQ(InChild([] {
                  LockMgr second;
                  bool taken = second.BindName("Vyn");
                  // A refused bind still leaves a usable object: it has an id to wait on but does
                  // not hold the lock. The exit code tells which step went wrong, with 0 for none.
                  if (taken || second.id == 0 || second.held != 0) return 1;
                  if (second.Lock(20)) return 2;  // the time-out runs out
                  LockMgr other;
                  return other.BindName("Vynm") ? 0 : 3;  // another name is free
              }),
              0);
    // Once released, the next process takes it.
    EXPECT_TRUE(first.Release());
    EXPECT_EQ(first.held, 0u);
    EXPECT_EQ(InChild([] {
                  LockMgr second;
                  return second.BindName("Vyn") && second.held == 1 ? 0 : 1;
              }),
              0);
}

TEST_F(Locks, ALockOfADeadHolderIsFreeAgain)
{
    // The child reports over ready that it has tried the name, and go keeps it alive until the
    // parent has seen the name held.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The child must close its own copy of the write end, or its read below would never see
        // the end of the pipe.
        close(go[1]);
        LockMgr holder;
        char c = holder.BindName("VynIPC") ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        if (read(go[0], &c, 1) < 0) _exit(3);
        _exit(0);  // ends without releasing anything
    }
    char c = 0;
    // Waiting for this byte keeps the parent from binding the name before the child does.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    LockMgr waiting;
    EXPECT_FALSE(waiting.BindName("VynIPC"));
    // Nothing is written to go: closing the last write end makes the child's read return 0, and it
    // exits with the lock still held.
    close(go[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The child has been reaped by now, so its end alone must have freed the name.
    EXPECT_TRUE(waiting.Lock(300000));
    EXPECT_EQ(waiting.held, 1u);
    // go[1] is left out because it is already closed, and a second close could hit a descriptor
    // opened since.
    for (int fd : {ready[0], ready[1], go[0]}) close(fd);
}

TEST_F(Locks, NamesStayInsideTheRuntimeFolder)
{
    // In the second case only the first dot and the slashes change, which is enough to make the
    // whole path one plain file name.
    struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Vyn", "Vyn.lock"},
        {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd.lock"},
        {"C:\\DATA\\BOOK.WK4", "C%3A%5CDATA%5CBOOK.WK4.lock"},
        {".hidden", "%2Ehidden.lock"},
    };
    for (const auto& c : cases) EXPECT_EQ(LockFileName(c.name), c.file) << c.name;
    std::string longName(300, 'x');
    // 300 characters exceed the limit of 200, so the name has the hashed form: 6 characters of
    // prefix, 16 hex digits and 5 of suffix, 27 in all. Only the length is compared.
    EXPECT_EQ(LockFileName(longName).size(), std::string("%long-0123456789abcdef.lock").size());
    LockMgr byPath;
    EXPECT_TRUE(byPath.BindName("/tmp/../x/BOOK.WK4"));
    struct stat st {};
    // The path has become a single file directly in the folder, with no subfolders made for its
    // slashes.
    EXPECT_EQ(stat((root_ + "/vyn/%2Ftmp%2F..%2Fx%2FBOOK.WK4.lock").c_str(), &st), 0);
}

TEST_F(Locks, PeersOfAnotherUserAreRefused)
{
    EXPECT_TRUE(LockPeerAllowed(geteuid()));
    EXPECT_FALSE(LockPeerAllowed(geteuid() + 1));
    // The other user is chosen to differ from the one running the test: 65534 for the superuser,
    // otherwise 0.
    EXPECT_FALSE(LockPeerAllowed(geteuid() == 0 ? 65534 : 0));
}

TEST_F(Locks, PayloadsMustHaveTheirCodesForm)
{
    std::string block(512, 'a');
    // The zeros at 255 and 511 end the two halves. The first 300 bytes alone fail on size, and 512
    // letters without zeros fail on the terminators.
    block[255] = block[511] = '\0';
    // The codes stand as plain numbers, so a change to the constants' values shows up here. Texts
    // with a zero inside need the explicit length, as a bare literal would end at the first zero.
    struct {
        uint32_t code;
        std::string data;
        bool valid;
    } cases[] = {
        {0x1000001, "", true},
        {0x1000002, std::string("BOOK.WK4\0", 9), true},
        {0x1000002, "BOOK.WK4", false},  // no terminator inside the data
        {0x1000002, std::string("\0", 1), false},  // an empty name
        {0x1000004, "", false},
        {0x1000005, std::string("\1", 1), true},
        {0x1000005, "", false},
        {0x1000007, block, true},
        {0x1000008, block.substr(0, 300), false},
        {0x1000008, std::string(512, 'a'), false},
        {0x1000009, std::string("x\0", 2), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LockPayloadValid(c.code, c.data.data(), c.data.size()), c.valid)
            << std::hex << c.code << " " << c.data.size();
}

}  // namespace
