// The request server: listening for requests and posting them to the server window.
#include "platform/locks/lock_internal.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32userdirs.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// A sender has this long to deliver its request once connected.
constexpr int kReadTimeoutMs = 5000;

// Takes one connection from accept to a queued request. It owns fd, so each path closes it,
// answers through LockSendReply, which closes it, or hands it to the pending table. A broken
// header or a short body is closed without an answer; a complete request with a bad code or
// payload gets status 1.
void Serve(LockServer* server, int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // The peer's user is checked before anything is read, so another user's bytes are never
    // parsed.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || !LockPeerAllowed(cred.uid)) {
        close(fd);
        return;
    }
    LockDeadline deadline(kReadTimeoutMs);
    LockWireHeader h{};
    // The size limit is tested here because the next step allocates as many bytes as the header
    // names.
    if (!LockReadAll(fd, &h, sizeof h, deadline) || h.magic != kLockRequestMagic ||
        h.size > kLockMaxPayload) {
        close(fd);
        return;
    }
    std::string data(h.size, '\0');
    if (h.size && !LockReadAll(fd, data.data(), h.size, deadline)) {
        close(fd);
        return;
    }
    if (h.code < LOCK_REQ_FIRST || h.code > LOCK_REQ_LAST ||
        !LockPayloadValid(h.code, data.data(), data.size())) {
        LockSendReply(fd, 1, nullptr, 0, kReadTimeoutMs);
        return;
    }
    // A ping only asks whether the instance is there, so it needs no turn of the queue.
    if (h.code == LOCK_REQ_PING) {
        LockSendReply(fd, 0, nullptr, 0, kReadTimeoutMs);
        return;
    }
    // The entry must be in the table before the message is posted, since the window's thread may
    // handle it at once. If posting fails, dropping the entry answers with status 1 and closes the
    // connection.
    uint32_t id = LockPendingAdd(fd, h.code, std::move(data), server);
    if (!PostMessageA(server->window, LockRequestMessage(), id, static_cast<LPARAM>(id))) LockPendingDrop(id);
}

// Connections are served one after another on this thread, so the read deadline bounds how long a
// silent sender holds up the next.
void Listen(LockServer* server)
{
    for (;;) {
        pollfd p[2] = {{server->listenFd, POLLIN, 0}, {server->stopFd, POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop event is looked at first, so stopping wins over connections that still wait.
        if (p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        int fd = accept4(server->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) Serve(server, fd);
    }
}

}  // namespace

// Registering the same string gives the same number, so the poster and the window procedure agree
// on it. Zero means that registration failed, and then LockServerStart gives up.
UINT LockRequestMessage()
{
    static const UINT message = RegisterWindowMessageA("VynLockRequest");
    return message;
}

std::unique_ptr<LockServer> LockServerStart(HWND window, uint32_t lockId, std::string* socketPath)
{
    std::string dir = W32UserRuntimeDir();
    if (dir.empty() || LockRequestMessage() == 0) return nullptr;
    auto server = std::make_unique<LockServer>();
    server->window = window;
    // Process and lock id together keep the sockets of several locks and processes apart.
    server->socketPath = dir + "/srv-" + std::to_string(getpid()) + "-" + std::to_string(lockId) + ".sock";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (server->socketPath.size() >= sizeof addr.sun_path) return nullptr;
    std::memcpy(addr.sun_path, server->socketPath.c_str(), server->socketPath.size() + 1);
    // A file left by an ended process with the same numbers would make bind fail.
    unlink(server->socketPath.c_str());
    server->listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    server->stopFd = eventfd(0, EFD_CLOEXEC);
    // The mode is narrowed between bind and listen, so no connection can be made while the wider
    // mode stands.
    if (server->listenFd < 0 || server->stopFd < 0 ||
        bind(server->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        chmod(server->socketPath.c_str(), 0600) != 0 || listen(server->listenFd, 16) != 0) {
        if (server->listenFd >= 0) close(server->listenFd);
        if (server->stopFd >= 0) close(server->stopFd);
        unlink(server->socketPath.c_str());
        return nullptr;
    }
    // The thread starts last and holds a plain pointer, so the server must live until
    // LockServerStop has joined it.
    server->listener = std::thread(Listen, server.get());
    *socketPath = server->socketPath;
    return server;
}

void LockServerStop(std::unique_ptr<LockServer>& server)
{
    if (!server) return;
    uint64_t one = 1;
    if (write(server->stopFd, &one, sizeof one) != sizeof one) std::perror("vyn: lock server");
    // The listener ends before its descriptors are closed, or it could poll a number already
    // reused. Only then are the pending requests dropped, as no new ones can be added.
    server->listener.join();
    close(server->listenFd);
    close(server->stopFd);
    unlink(server->socketPath.c_str());
    LockPendingDropServer(server.get());
    server.reset();
}
