// Sending a request to the server process and reading its reply.
#include "platform/locks/lock_internal.h"
#include "platform/win32/w32userdirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>

namespace {

// The server published in one lock file: "vyn-server <window> <socket path>".
bool ReadRecord(const std::string& path, HWND& window, std::string& socketPath)
{
    // O_NOFOLLOW makes the open fail when the lock file itself is a symbolic link, so a link
    // cannot pass off a file elsewhere as a record.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    char buf[512] = {};
    // The last byte is left out of the read and stays zero, so sscanf gets a terminated string.
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return false;
    unsigned window32 = 0;
    char sock[512] = {};
    // Both fields must be present, so a lock file without a server's record is passed over. The
    // width of 511 leaves room for the terminator in sock.
    if (std::sscanf(buf, "vyn-server %u %511s", &window32, sock) != 2) return false;
    window = window32;
    socketPath = sock;
    return true;
}

// A connection to a live server of our own user, or -1.
int Connect(const std::string& socketPath)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Equal length is refused too, because the terminating zero has to fit in sun_path as well.
    if (socketPath.size() >= sizeof addr.sun_path) return -1;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel supplies the peer's user, so the check does not rest on what the record says. A
    // socket file whose server has ended fails at connect.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || !LockPeerAllowed(cred.uid)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The first published server that accepts a connection (of that window, unless 0).
int FindServer(HWND wanted)
{
    std::string dir = W32UserRuntimeDir();
    DIR* d = dir.empty() ? nullptr : opendir(dir.c_str());
    if (!d) return -1;
    int fd = -1;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".lock") != 0) continue;
        HWND window = 0;
        std::string socketPath;
        if (!ReadRecord(dir + "/" + name, window, socketPath)) continue;
        // With a window asked for, other servers are dropped here, before a connection is made to
        // them.
        if (wanted != 0 && window != wanted) continue;
        // Sockets live only in our own folder; a record naming another place is not ours.
        if (socketPath.compare(0, dir.size() + 1, dir + "/") != 0) continue;
        // Connecting is the test for a live server: a stale record gives -1 and the search goes on
        // with the next file.
        fd = Connect(socketPath);
        if (fd >= 0) break;
    }
    closedir(d);
    return fd;
}

}  // namespace

// Sends one request and waits for the answer, with one deadline over sending and reading together.
// The result 1 means that a whole reply arrived, whatever its status; 0 means no server, a bad
// argument, a time-out or a broken reply.
int RequestReply(uint32_t code, const void* data, uint32_t size, void* reply, HWND server,
                 uint32_t* replySize, uint32_t timeoutMs, int32_t)
{
    // The caller's size is both input and output: the room is saved before the size is cleared, so
    // after a failure the caller reads 0. Without a size pointer the room is 0 and nothing is
    // copied.
    uint32_t room = replySize ? *replySize : 0;
    if (replySize) *replySize = 0;
    if (size > kLockMaxPayload || (size && !data)) return 0;
    int fd = FindServer(server);
    if (fd < 0) return 0;
    LockDeadline deadline(timeoutMs == 0xFFFFFFFFu ? -1 : static_cast<int64_t>(timeoutMs));
    LockWireHeader h{kLockRequestMagic, code, size};
    LockWireHeader answer{};
    // The chain stops at the first failure, and the announced size is checked before a buffer of
    // that size is made.
    bool ok = LockSendAll(fd, &h, sizeof h, deadline) &&
              (size == 0 || LockSendAll(fd, data, size, deadline)) &&
              LockReadAll(fd, &answer, sizeof answer, deadline) && answer.magic == kLockReplyMagic &&
              answer.size <= kLockMaxPayload;
    std::string body(ok ? answer.size : 0, '\0');
    ok = ok && (answer.size == 0 || LockReadAll(fd, body.data(), answer.size, deadline));
    close(fd);
    if (!ok) return 0;
    // The status goes in front of the body: a 3-byte body gives 7 bytes, of which a caller with
    // room for 4 gets just the status.
    std::string all(reinterpret_cast<const char*>(&answer.code), 4);
    all += body;
    uint32_t n = static_cast<uint32_t>(all.size()) < room ? static_cast<uint32_t>(all.size()) : room;
    if (reply && n) std::memcpy(reply, all.data(), n);
    if (replySize) *replySize = reply ? n : 0;
    return 1;
}
