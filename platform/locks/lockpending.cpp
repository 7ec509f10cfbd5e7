// Requests waiting for their replies.
#include "platform/locks/lock_internal.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// Keeps each accepted request, with its open connection, until one reply has gone out.
// LockPendingAdd gives the request a number that travels in a window message; IsRequest finds it
// again and runs the handler, and ReplyReq or LockPendingDrop takes it out and answers. The table
// is shared between threads under one mutex, which is not held while a handler runs or a reply is
// sent.
struct Pending {
    int fd;
    uint32_t code;
    std::string data;  // followed by the zero byte std::string keeps
    const LockServer* server;
};

struct PendingTable {
    std::mutex mutex;
    // Shared ownership lets IsRequest's handler go on reading the data after ReplyReq has removed
    // the entry.
    std::map<uint32_t, std::shared_ptr<Pending>> requests;
    uint32_t next = 0;
};

PendingTable& Table()
{
    static PendingTable table;
    return table;
}

// Request numbers carry a tag in their top byte, so the data words of other messages
// (a timer's 0, small ids) are not taken for requests.
constexpr uint32_t kTag = 0x5A000000;

// Removal under the mutex settles who answers: the caller that gets the entry must send the reply,
// which closes the descriptor, and a second caller gets null.
std::shared_ptr<Pending> Take(uint32_t id)
{
    PendingTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.requests.find(id);
    if (it == t.requests.end()) return nullptr;
    auto p = it->second;
    t.requests.erase(it);
    return p;
}

std::shared_ptr<Pending> Find(uint32_t id)
{
    PendingTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.requests.find(id);
    return it == t.requests.end() ? nullptr : it->second;
}

}  // namespace

uint32_t LockPendingAdd(int fd, uint32_t code, std::string data, const LockServer* server)
{
    PendingTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    uint32_t id = 0;
    do {
        // The counter wraps within 24 bits and passes over zero and numbers still in use, so
        // 0x5AFFFFFF is followed by 0x5A000001 if that is free.
        t.next = (t.next + 1) & 0x00FFFFFF;
        id = kTag | t.next;
    } while (t.next == 0 || t.requests.count(id));
    t.requests[id] = std::make_shared<Pending>(Pending{fd, code, std::move(data), server});
    return id;
}

void LockPendingDrop(uint32_t id)
{
    // Status 1 without data tells the sender that its request was not handled.
    if (auto p = Take(id)) LockSendReply(p->fd, 1, nullptr, 0, LOCK_TIMEOUT);
}

void LockPendingDropServer(const LockServer* server)
{
    // The numbers are collected first because LockPendingDrop locks the same mutex, which a thread
    // must not lock twice.
    std::vector<uint32_t> ids;
    {
        PendingTable& t = Table();
        std::lock_guard<std::mutex> lock(t.mutex);
        for (auto& [id, p] : t.requests)
            if (p->server == server) ids.push_back(id);
    }
    for (uint32_t id : ids) LockPendingDrop(id);
}

int IsRequest(uintptr_t word, LockRequestHandler handler)
{
    // The mask looks at the low 32 bits only, so a 64-bit word such as 0x15A000001 would pass it;
    // the second test turns that away before the cast.
    if ((word & 0xFF000000u) != kTag || word > 0xFFFFFFFFu || !handler) return 0;
    uint32_t id = static_cast<uint32_t>(word);
    std::shared_ptr<Pending> p = Find(id);
    if (!p) return 0;
    handler(p->code, id, reinterpret_cast<uintptr_t>(p->data.c_str()), p->data.size());
    LockPendingDrop(id);  // nothing when the handler answered
    return 1;
}

int ReplyReq(uint32_t status, const void* data, uint32_t size, uintptr_t requester, uint32_t timeoutMs)
{
    if (requester > 0xFFFFFFFFu) return 0;
    std::shared_ptr<Pending> p = Take(static_cast<uint32_t>(requester));
    if (!p) return 0;
    // A larger reply is cut to the limit, since RequestReply rejects an answer whose header names
    // more.
    LockSendReply(p->fd, status, data, size > kLockMaxPayload ? kLockMaxPayload : size,
                  timeoutMs == 0xFFFFFFFFu ? -1 : static_cast<int64_t>(timeoutMs));
    return 1;
}
