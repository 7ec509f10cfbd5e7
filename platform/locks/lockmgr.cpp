// The lock manager: binding names, taking, releasing and withdrawing locks.
#include "platform/locks/lock_internal.h"
#include "platform/win32/w32userdirs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

std::atomic<uint32_t> nextLockId{1};

bool TryTake(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Withdraws a published server from the lock file before the lock is let go.
void Withdraw(LockState& s)
{
    if (!s.server) return;
    LockServerStop(s.server);
    if (ftruncate(s.fd, 0) != 0) std::perror("vyn: lock file");
}

}  // namespace

LockMgr::LockMgr() = default;

LockMgr::~LockMgr()
{
    if (!state_) return;
    Withdraw(*state_);
    if (state_->fd >= 0) close(state_->fd);  // closing lets the flock go
}

BOOL LockMgr::BindName(LPCSTR name)
{
    if (state_) {
        Withdraw(*state_);
        if (state_->fd >= 0) close(state_->fd);
    }
    state_ = std::make_unique<LockState>();
    id = 0;
    held = 0;
    if (!name || !*name) {
        state_->anonymous = true;
        id = nextLockId++;
        held = 1;
        return TRUE;
    }
    std::string dir = W32UserRuntimeDir();
    if (dir.empty()) return FALSE;
    state_->path = dir + "/" + LockFileName(name);
    state_->fd = open(state_->path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (state_->fd < 0) return FALSE;
    id = nextLockId++;
    held = TryTake(state_->fd) ? 1 : 0;
    return held ? TRUE : FALSE;
}

BOOL LockMgr::Lock(int32_t timeoutMs)
{
    if (!state_ || id == 0) return FALSE;
    LockState& s = *state_;
    if (s.anonymous) {
        std::unique_lock<std::mutex> lock(s.mutex);
        auto isFree = [&] { return s.available; };
        if (timeoutMs < 0)
            s.freed.wait(lock, isFree);
        else if (!s.freed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isFree))
            return FALSE;
        s.available = false;
        return TRUE;
    }
    if (held) return TRUE;
    if (timeoutMs < 0) {
        while (flock(s.fd, LOCK_EX) != 0)
            if (errno != EINTR) return FALSE;
        held = 1;
        return TRUE;
    }
    // flock has no time-out: ask again with growing pauses until the time is up.
    LockDeadline deadline(timeoutMs);
    for (int pause = 1;; pause = pause < 50 ? pause * 2 : 50) {
        if (TryTake(s.fd)) {
            held = 1;
            return TRUE;
        }
        int left = deadline.Remaining();
        if (left == 0) return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(left < pause ? left : pause));
    }
}

BOOL LockMgr::Release()
{
    if (!state_ || id == 0) return FALSE;
    LockState& s = *state_;
    if (s.anonymous) {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.available = true;
        s.freed.notify_one();
        return TRUE;
    }
    if (!held) return FALSE;
    Withdraw(s);
    flock(s.fd, LOCK_UN);
    held = 0;
    return TRUE;
}

BOOL LockMgr::MarkAsServer(HWND serverWindow)
{
    if (!state_ || state_->anonymous || !held || state_->server) return FALSE;
    std::string socketPath;
    std::unique_ptr<LockServer> server = LockServerStart(serverWindow, id, &socketPath);
    if (!server) return FALSE;
    char record[512];
    int n = std::snprintf(record, sizeof record, "vyn-server %u %s\n", serverWindow, socketPath.c_str());
    if (n <= 0 || n >= static_cast<int>(sizeof record) || ftruncate(state_->fd, 0) != 0 ||
        pwrite(state_->fd, record, static_cast<size_t>(n), 0) != n) {
        LockServerStop(server);
        return FALSE;
    }
    state_->server = std::move(server);
    return TRUE;
}

BOOL LockMgr::WithdrawServer()
{
    if (!state_ || !state_->server) return FALSE;
    Withdraw(*state_);
    return TRUE;
}
