// The components' undo records and the tokens that tell them whether their component lives.
#include "sheet/model/shundo.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "sheet/model/shcomponent.h"

#include <cstring>

namespace {

struct Head {
    SHUndoToken* token;
    SHcCadbComponent* component;
    SHUndoFn restore;
    SHUndoFn release;
};
constexpr size_t kHeadBytes = (sizeof(Head) + 7) & ~size_t(7);

void Run(void* payload, bool restoring)
{
    auto* h = static_cast<Head*>(payload);
    SHUndoFn fn = restoring ? h->restore : h->release;
    SHUndoToken* token = h->token;
    if (token->alive && fn) fn(h->component, static_cast<char*>(payload) + kHeadBytes);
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

void* SHUndoReserve(SHcCadbComponent* c, SHUndoFn restore, SHUndoFn release, size_t bytes)
{
    auto* payload = static_cast<char*>(TKUndoAlloc(Restore, Release, kHeadBytes + bytes, true));
    auto* h = reinterpret_cast<Head*>(payload);
    h->token = c->token;
    h->component = c;
    h->restore = restore;
    h->release = release;
    ++c->token->refs;
    std::memset(payload + kHeadBytes, 0, bytes);
    return payload + kHeadBytes;
}
