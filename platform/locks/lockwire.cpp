// Reading and writing whole records on a socket within a deadline.
#include "platform/locks/lock_internal.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

namespace {

// Moves whole records over a stream socket, where a single send or recv may carry only a part. A
// LockDeadline fixes its end once, and each wait asks for what remains, so a peer that trickles
// bytes cannot stretch the time. LockSendAll tries first and waits when the socket is full,
// LockReadAll waits before each read, and LockSendReply builds on the former.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool WaitFor(int fd, short events, const LockDeadline& deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        int r = poll(&p, 1, deadline.Remaining());
        // Errors and hang-ups count as ready too; the send or recv that follows reports them.
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

}  // namespace

LockDeadline::LockDeadline(int64_t timeoutMs) : end_(timeoutMs < 0 ? -1 : NowMs() + timeoutMs) {}

int LockDeadline::Remaining() const
{
    if (end_ < 0) return -1;
    int64_t left = end_ - NowMs();
    // A deadline already past gives 0, so poll looks once without blocking; longer times are held
    // to what its int can carry.
    return left <= 0 ? 0 : left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

bool LockSendAll(int fd, const void* data, size_t size, const LockDeadline& deadline)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // A peer that has gone gives an error here instead of a SIGPIPE that would end the
        // process, and a full socket returns at once so that the deadline governs the wait.
        ssize_t n = send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool LockReadAll(int fd, void* data, size_t size, const LockDeadline& deadline)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        if (!WaitFor(fd, POLLIN, deadline)) return false;
        ssize_t n = recv(fd, p, size, MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            size -= static_cast<size_t>(n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            // A peer that closes midway counts as failure, even if part of the record is already
            // in the buffer.
            return false;
        }
    }
    return true;
}

// Takes over fd and closes it whether or not the reply got through. Null data sends a header with
// size 0, whatever size was passed.
void LockSendReply(int fd, uint32_t status, const void* data, uint32_t size, int64_t timeoutMs)
{
    LockDeadline deadline(timeoutMs);
    LockWireHeader h{kLockReplyMagic, status, data ? size : 0};
    if (LockSendAll(fd, &h, sizeof h, deadline) && h.size) LockSendAll(fd, data, h.size, deadline);
    close(fd);
}
