// The components' undo records and the tokens that tell them whether their component lives.
#include "sheet/model/shundo.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "sheet/model/shcomponent.h"

#include <cstring>

namespace {

// Puts a hidden head in front of each undo record's body, naming the owner, its token and the
// routines to run. Callers see only the body, and the head is found again by stepping back
// kHeadBytes. The token is counted by the owner and by its records, so it can still be asked after
// the owner is gone.
struct Head {
    SHUndoToken* token;
    void* owner;
    SHUndoOwnerFn restore;
    SHUndoOwnerFn release;
    SHUndoFn componentRestore;  // the routines of a component's record
    SHUndoFn componentRelease;
};
// Rounded up to a multiple of 8 to keep the body aligned: 44 bytes would become 48.
constexpr size_t kHeadBytes = (sizeof(Head) + 7) & ~size_t(7);

void Run(void* payload, bool restoring)
{
    auto* h = static_cast<Head*>(payload);
    SHUndoToken* token = h->token;
    void* body = static_cast<char*>(payload) + kHeadBytes;
    if (token->alive) {
        SHUndoOwnerFn fn = restoring ? h->restore : h->release;
        SHUndoFn cfn = restoring ? h->componentRestore : h->componentRelease;
        if (fn) fn(h->owner, body);
        if (cfn) cfn(static_cast<SHcCadbComponent*>(h->owner), body);
    }
    // Dropped whether or not the owner lives, since each record is finished by one restore or
    // release and holds one count.
    SHUndoTokenDrop(token);
}

void Restore(void* payload) { Run(payload, true); }
void Release(void* payload) { Run(payload, false); }

}  // namespace

SHUndoToken* SHUndoTokenNew()
{
    auto* t = static_cast<SHUndoToken*>(TKMemAlloc(kTKGeneralPool, sizeof(SHUndoToken), 0, kTKCleanupKeep));
    t->refs = 1;
    t->alive = true;
    return t;
}

void SHUndoTokenDrop(SHUndoToken* token)
{
    if (token && --token->refs == 0) TKMemFree(token);
}

void SHUndoTokenEnd(SHUndoToken* token)
{
    // Marked dead before the drop, because the drop frees the token when no record is left.
    token->alive = false;
    SHUndoTokenDrop(token);
}

void* SHUndoReserveFor(SHUndoToken* token, void* owner, SHUndoOwnerFn restore, SHUndoOwnerFn release,
                       size_t bytes)
{
    auto* payload = static_cast<char*>(TKUndoAlloc(Restore, Release, kHeadBytes + bytes, true));
    auto* h = reinterpret_cast<Head*>(payload);
    h->token = token;
    h->owner = owner;
    h->restore = restore;
    h->release = release;
    // Counted only after TKUndoAlloc has returned, so a raise there leaves the count right.
    ++token->refs;
    std::memset(payload + kHeadBytes, 0, bytes);
    return payload + kHeadBytes;
}

void SHUndoSetRoutines(void* body, SHUndoOwnerFn restore, SHUndoOwnerFn release)
{
    auto* h = reinterpret_cast<Head*>(static_cast<char*>(body) - kHeadBytes);
    h->restore = restore;
    h->release = release;
}

void* SHUndoReserve(SHcCadbComponent* c, SHUndoFn restore, SHUndoFn release, size_t bytes)
{
    // The owner routines stay null so that Run calls just the component pair set below.
    void* body = SHUndoReserveFor(c->token, c, nullptr, nullptr, bytes);
    auto* h = reinterpret_cast<Head*>(static_cast<char*>(body) - kHeadBytes);
    h->componentRestore = restore;
    h->componentRelease = release;
    return body;
}
