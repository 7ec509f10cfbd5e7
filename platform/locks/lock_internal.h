// Shared by the lock library's sources.
#pragma once

#include "platform/locks/lockmgr.h"
#include "platform/locks/lockwire.h"

#include <sys/types.h>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// The listener of a published lock and its socket.
struct LockServer {
    HWND window = 0;
    int listenFd = -1;
    int stopFd = -1;
    std::string socketPath;
    std::thread listener;
};

struct LockState {
    bool anonymous = false;
    // Named lock: the open lock file, which the flock belongs to.
    int fd = -1;
    std::string path;
    // Anonymous lock: free for one taker after each Release.
    std::mutex mutex;
    std::condition_variable freed;
    bool available = false;
    std::unique_ptr<LockServer> server;
};

// The lock file of a name in the runtime folder. Letters, digits, '-', '_' and '.' stay
// (a leading '.' does not); every other byte becomes %XX, so no name reaches another
// folder; names that would be too long become a hash.
std::string LockFileName(const std::string& name);

// Whether a peer of these credentials may send requests: only our own user.
bool LockPeerAllowed(uid_t peerUid);

// Starts listening on a new socket for the window; null when the socket cannot be made.
// The socket path is written to *socketPath.
std::unique_ptr<LockServer> LockServerStart(HWND window, uint32_t lockId, std::string* socketPath);
// Stops the listener, answers its waiting requests with status 1 and removes the socket.
void LockServerStop(std::unique_ptr<LockServer>& server);

// Milliseconds left until a deadline taken from a time-out (negative: none).
class LockDeadline {
public:
    explicit LockDeadline(int64_t timeoutMs);
    int Remaining() const;  // for poll: -1 without limit, else 0 and up
    bool Passed() const { return Remaining() == 0; }

private:
    int64_t end_;
};

// Sends or reads exactly size bytes before the deadline.
bool LockSendAll(int fd, const void* data, size_t size, const LockDeadline& deadline);
bool LockReadAll(int fd, void* data, size_t size, const LockDeadline& deadline);

// Sends one reply and closes the connection.
void LockSendReply(int fd, uint32_t status, const void* data, uint32_t size, int64_t timeoutMs);

// Requests waiting for the window's thread, by the number posted with them.
uint32_t LockPendingAdd(int fd, uint32_t code, std::string data, const LockServer* server);
void LockPendingDrop(uint32_t id);
void LockPendingDropServer(const LockServer* server);
