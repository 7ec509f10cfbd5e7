// Requests and replies between processes.
#include "platform/locks/lockmgr.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32timer.h"
#include "platform/win32/w32window.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Handled {
    uint32_t code;
    std::string data;
};
std::vector<Handled> handled;

// The receiving instance's handler: answers what it knows and leaves 0x1000003 alone.
int Handle(uint32_t code, uintptr_t requester, uintptr_t data, uintptr_t size)
{
    handled.push_back({code, std::string(reinterpret_cast<const char*>(data), size)});
    if (code == 0x1000003) return 0;
    const char extra[] = "ok";
    ReplyReq(0, code == 0x1000002 ? extra : nullptr, code == 0x1000002 ? 3 : 0, requester, LOCK_TIMEOUT);
    return 1;
}

LRESULT ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LockRequestMessage() && IsRequest(wParam, Handle)) return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// What the sending instance sees of one request: 1 and the status, or -1 without reply.
int Send(uint32_t code, const void* data, uint32_t size, std::string* extra = nullptr)
{
    char reply[64] = {};
    uint32_t replySize = sizeof reply;
    if (!RequestReply(code, data, size, reply, 0, &replySize, 10000, -1)) return -1;
    if (replySize < 4) return -2;
    if (extra) extra->assign(reply + 4, replySize - 4);
    uint32_t status = 0;
    std::memcpy(&status, reply, 4);
    return static_cast<int>(status);
}

// The second instance: finds the name held and sends its requests; the exit code counts
// the answers that were not as expected.
int SecondInstance()
{
    LockMgr instance;
    int wrong = instance.BindName("VynReqTest") || instance.held != 0;
    std::string extra;
    wrong += Send(0x1000002, "BOOK.WK4", 9, &extra) != 0 || extra != std::string("ok\0", 3);
    char block[512] = {};
    std::strncpy(block, std::string(300, 'n').c_str(), 255);
    std::strncpy(block + 256, "PRINTER1", 255);
    wrong += Send(0x1000007, block, sizeof block) != 0;
    wrong += Send(0x1000007, block, 300) != 1;  // not a two-text block
    wrong += Send(0x1000009, "x", 2) != 1;  // not a request of ours
    wrong += Send(0x1000003, "TEMPLATE.WK4", 13) != 1;  // left unanswered by the handler
    wrong += Send(0x1000001, nullptr, 0) != 0;  // the ping
    return wrong;
}

// Each test has a runtime folder of its own, gone when it ends.
class LockRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        dir_ = folder_.Path();
        folder_.SetEnv("XDG_RUNTIME_DIR", dir_);
    }
    ScratchFolder folder_{"vyn-requests"};
    std::string dir_;
};

TEST_F(LockRequests, ASecondInstanceSendsRequestsAndGetsReplies)
{
    handled.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = ServerProc;
    wc.lpszClassName = "LockTestServer";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND server = CreateWindowExA(0, "LockTestServer", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(server, 0u);

    LockMgr instance;
    ASSERT_TRUE(instance.BindName("VynReqTest"));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    // The child is made before the listener runs, so it forks no thread's state.
    pid_t pid = fork();
    if (pid == 0) {
        close(go[1]);
        char c = 0;
        _exit(read(go[0], &c, 1) == 1 ? SecondInstance() : 99);
    }
    close(go[0]);
    ASSERT_TRUE(instance.MarkAsServer(server));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);

    // Pump until the three requests that reach the window were handled; the timer bounds
    // the wait should the child fail early.
    ASSERT_NE(SetTimer(server, 1, 20000, nullptr), 0u);
    MSG msg;
    while (handled.size() < 3 && GetMessageA(&msg, 0, 0, 0) > 0 && msg.message != WM_TIMER)
        DispatchMessageA(&msg);
    KillTimer(server, 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(handled.size(), 3u);
    EXPECT_EQ(handled[0].code, 0x1000002u);
    EXPECT_STREQ(handled[0].data.c_str(), "BOOK.WK4");
    EXPECT_EQ(handled[1].code, 0x1000007u);
    EXPECT_EQ(handled[1].data.size(), 512u);
    EXPECT_EQ(std::strlen(handled[1].data.c_str()), 255u);
    EXPECT_STREQ(handled[1].data.c_str() + 256, "PRINTER1");
    EXPECT_EQ(handled[2].code, 0x1000003u);

    // A word that names no request is left to the window.
    EXPECT_EQ(IsRequest(0, Handle), 0);
    EXPECT_EQ(IsRequest(0x5A000001, Handle), 0);
    DestroyWindow(server);
    UnregisterClassA("LockTestServer", 0);
}

TEST_F(LockRequests, WithoutAServerNothingIsSent)
{
    uint32_t size = 4;
    char reply[4];
    EXPECT_EQ(RequestReply(0x1000005, "\1", 1, reply, 0, &size, 1000, -1), 0);
    EXPECT_EQ(size, 0u);
    // A lock that was never published, or whose server ended, is not a server.
    {
        LockMgr published;
        ASSERT_TRUE(published.BindName("Vyn"));
        EXPECT_EQ(RequestReply(0x1000001, nullptr, 0, reply, 0, &size, 1000, -1), 0);
        ASSERT_TRUE(published.MarkAsServer(0x1234));
        size = 4;
        EXPECT_EQ(RequestReply(0x1000001, nullptr, 0, reply, 0, &size, 1000, -1), 1);
        EXPECT_EQ(RequestReply(0x1000001, nullptr, 0, reply, 0x999, &size, 1000, -1), 0);
    }
    EXPECT_EQ(RequestReply(0x1000001, nullptr, 0, reply, 0, &size, 1000, -1), 0);
}

// Run as the superuser, the test can be another user for real: the child drops to
// "nobody", connects to the server's socket and must be sent away without an answer.
TEST_F(LockRequests, APeerOfAnotherUserIsRefused)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs a second user; the decision is tested alone";
    LockMgr instance;
    ASSERT_TRUE(instance.BindName("VynPeerTest"));
    ASSERT_TRUE(instance.MarkAsServer(0x1234));
    std::string record;
    std::getline(std::ifstream(dir_ + "/vyn/VynPeerTest.lock"), record);
    std::string socketPath = record.substr(record.rfind(' ') + 1);
    // Open the way for the other user; only the credential check stands in it.
    ASSERT_EQ(chmod(dir_.c_str(), 0711), 0);
    ASSERT_EQ(chmod((dir_ + "/vyn").c_str(), 0711), 0);
    ASSERT_EQ(chmod(socketPath.c_str(), 0666), 0);
    pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(11);
        uint32_t header[3] = {0x5159594E, 0x1000001, 0};
        if (send(fd, header, sizeof header, MSG_NOSIGNAL) != sizeof header) _exit(0);
        char answer[12];
        _exit(recv(fd, answer, sizeof answer, MSG_WAITALL) > 0 ? 1 : 0);  // closed unanswered
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Our own user is still served.
    uint32_t size = 4;
    char reply[4];
    EXPECT_EQ(RequestReply(0x1000001, nullptr, 0, reply, 0, &size, 5000, -1),
              0);  // folder now open to others
    chmod(dir_.c_str(), 0700);
    chmod((dir_ + "/vyn").c_str(), 0700);
    EXPECT_EQ(RequestReply(0x1000001, nullptr, 0, reply, 0, &size, 5000, -1), 1);
}

}  // namespace
