// Any bytes as what a peer sends on the socket of the running instance: the listener reads the
// request (its header, then its data), refuses what is damaged or of a code it does not take,
// and posts the rest to the server window, whose application tool checks the data's form and
// carries the request out (an open only queued, a script as a task, an activation of the main
// frame). The peer always gets one whole reply, or the connection closed without one, and a
// request queues at most one document.
#include "shell/fuzz/fuzz_app.h"

#include "shell/vrdserver.h"

#include "platform/locks/lockmgr.h"
#include "platform/locks/lockwire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

struct Harness {
    FuzzApp app;
    LockMgr instance;
    std::string socketPath;

    Harness()
    {
        Require(instance.BindName("VynFuzz") && instance.MarkAsServer(TKGetServerWindow()));
        // The lock file names the socket: "vyn-server <window> <path>".
        std::ifstream record(app.LockFile("VynFuzz"));
        std::string tag, window;
        record >> tag >> window >> socketPath;
        Require(!socketPath.empty());
        app.DropQueuedOpens();
        app.ForgetBoxes();
    }

    // The whole input sent, the sending side closed; the window's messages handled while the
    // answer comes. What came back.
    std::string Exchange(const uint8_t* data, size_t size)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        Require(fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
        for (size_t sent = 0; sent < size;) {
            const ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) break;  // the listener stopped reading: a damaged header
            sent += size_t(n);
        }
        shutdown(fd, SHUT_WR);
        std::string reply;
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            MSG m;
            while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1) > 0) {
                char buffer[256];
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                reply.append(buffer, size_t(n));
            }
            // The listener's own time-out for a request is 5 s; an answer later than that hangs.
            Require(std::chrono::steady_clock::now() - start < std::chrono::seconds(8));
        }
        close(fd);
        return reply;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness;
    if (size > sizeof(LockWireHeader) + kLockMaxPayload + 16) return 0;
    const std::string reply = harness->Exchange(data, size);
    if (!reply.empty()) {
        LockWireHeader h{};
        Require(reply.size() == sizeof h);
        std::memcpy(&h, reply.data(), sizeof h);
        Require(h.magic == kLockReplyMagic && h.code <= 1 && h.size == 0);
    }
    Require(harness->app.DropQueuedOpens() <= 1);
    harness->app.Pump();
    FuzzApp::ForgetBoxes();
    return 0;
}
