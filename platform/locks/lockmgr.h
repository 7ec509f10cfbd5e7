// The lock and request library: named locks shared between the processes of one user,
// the anonymous lock that one thread takes and another releases, and requests with
// replies between processes.
// Named locks are flock locks on files of the user's runtime folder, so the system frees
// them when their holder ends. Requests travel over a Unix-domain socket of that folder
// that the holder of a lock publishes with MarkAsServer; only peers of the same user are
// heard. Each request is posted to the server window as the registered message of
// LockRequestMessage and handled on that window's thread through IsRequest.
#pragma once

#include "platform/win32/w32types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct LockState;

class LockMgr {
public:
    // The first word numbers the bound lock (0: unbound). The second is 1 while this
    // object holds the lock; BindName leaves it 0 when another holder has the name.
    uint32_t id = 0;
    uint32_t held = 0;

    LockMgr();
    // Releases what the object holds; a server stops listening and withdraws itself.
    ~LockMgr();
    LockMgr(const LockMgr&) = delete;
    LockMgr& operator=(const LockMgr&) = delete;

    // Binds the object to a name and tries to take it without waiting; null or "" binds
    // an anonymous lock (a binary semaphore of this process), which it takes at once.
    // Any name is allowed (file names too). TRUE when taken; FALSE when held elsewhere or
    // when the runtime folder is refused.
    BOOL BindName(LPCSTR name);

    // Takes the lock, waiting at most timeoutMs (negative: without limit). TRUE when
    // taken, FALSE when the time ran out or nothing is bound. A named lock this object
    // already holds is taken at once; the anonymous lock waits for the next Release.
    BOOL Lock(int32_t timeoutMs);

    // Gives the lock back. The anonymous lock may be released by any thread and becomes
    // free for exactly one Lock. FALSE when nothing is bound or a named lock is not held.
    BOOL Release();

    // Publishes the server window on the held named lock: writes the window's number and
    // the path of a new listening socket into the lock file and starts the listener.
    // FALSE when the lock is not held or the socket cannot be made.
    BOOL MarkAsServer(HWND serverWindow);
    // Withdraws a published server while the lock stays held: later senders find none and
    // fail at once. FALSE when nothing was published.
    BOOL WithdrawServer();

private:
    std::unique_ptr<LockState> state_;
};

// Request codes the listener takes; others are refused with status 1.
enum : uint32_t {
    LOCK_REQ_PING = 0x1000001,  // answered by the listener itself
    LOCK_REQ_OPEN = 0x1000002,
    LOCK_REQ_TEMPLATE = 0x1000003,
    LOCK_REQ_SCRIPT = 0x1000004,
    LOCK_REQ_ACTIVATE = 0x1000005,
    LOCK_REQ_PRINT = 0x1000006,
    LOCK_REQ_PRINT_ON = 0x1000007,
    LOCK_REQ_TEMPLATE_NAMED = 0x1000008,
    LOCK_REQ_FIRST = LOCK_REQ_PING,
    LOCK_REQ_LAST = LOCK_REQ_TEMPLATE_NAMED,
};
// LOCK_REQ_PRINT_ON and LOCK_REQ_TEMPLATE_NAMED carry two texts of 256 bytes each.
inline constexpr uint32_t LOCK_TWO_TEXTS = 512;
inline constexpr uint32_t LOCK_TIMEOUT = 180000;

// Whether a request's data has the form its code asks for: a non-empty zero-ended text for
// the names, one byte for activation, two zero-ended 256-byte halves for the two-text codes.
// The listener checks it on receipt and the instance again before it acts.
bool LockPayloadValid(uint32_t code, const void* data, size_t size);

// Sends a request to the published server (server 0: the one found; else the server
// window of that number) and waits at most timeoutMs for its reply. The reply buffer
// receives the 32-bit status and then the reply's data, cut to *replySize bytes; the
// length goes to *replySize. flags is not used (-1). 1 when a reply came, 0 when no
// server answers or the time ran out.
int RequestReply(uint32_t code, const void* data, uint32_t size, void* reply, HWND server,
                 uint32_t* replySize, uint32_t timeoutMs, int32_t flags);

// Answers a request handed to a handler by IsRequest (requester is the handler's first
// data word): the status and optional data (null, 0: none). The send waits at most
// timeoutMs. 1 when sent, 0 for an unknown or answered request.
int ReplyReq(uint32_t status, const void* data, uint32_t size, uintptr_t requester, uint32_t timeoutMs);

// The handler of a request: code, requester (for ReplyReq), data, its size. The data
// stays valid during the call and is followed by a zero byte.
using LockRequestHandler = int (*)(uint32_t code, uintptr_t requester, uintptr_t data, uintptr_t size);

// Given a message's data word: when it names a request waiting for this process, calls
// the handler with it and answers 1; else 0. A request the handler left unanswered is
// answered with status 1, so that no sender waits in vain.
int IsRequest(uintptr_t word, LockRequestHandler handler);

// The registered message number the listener posts requests with (0xC000 or above);
// both of its parameters carry the word to hand to IsRequest.
UINT LockRequestMessage();
