// The listener part: its two words, its menu bar, the menu provider up the owner chain and
// the stamp of the custom items.
#include "framework/kernel/tklistener.h"

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkviewdata.h"

namespace {

constexpr uint32_t kDefaultWordA = 0x8002;
constexpr uint32_t kDefaultWordB = 0x8010;

}  // namespace

TKcListener::TKcListener(TKcObject* owner, uint32_t a, uint32_t b)
    : carrier(owner), wordA(a == 0xFFFFFFFF ? kDefaultWordA : a), wordB(b == 0xFFFFFFFF ? kDefaultWordB : b)
{
}

TKcListener::~TKcListener() { TKPtrFree(&menuBar, 0); }

void* TKcListener::CastTo(TKClassId id) { return carrier->CastTo(id); }
TKcObject* TKcListener::GetNamedObject() { return carrier->GetNamedObject(); }
uint32_t TKcListener::CommandLimit() { return 0x7FFFFFFF; }
TKcObject* TKcListener::ActiveObject() { return TKAppActiveObject(); }

TKcObject* TKFindIfaceUpwards(TKcObject* start, TKClassId iface)
{
    for (TKcObject* at = start; at;) {
        if (at->CastTo(iface)) return at;
        auto* named = static_cast<TKcNRoot*>(static_cast<TKcObject*>(at->CastTo(kTKcNRootId)));
        at = named ? named->owner : nullptr;
    }
    return nullptr;
}

TKcObject* TKcListener::GetMenuProvider()
{
    TKcObject* set = static_cast<TKcObject*>(carrier->CastTo(kTKcDSetId));
    if (!set) {
        auto* part = static_cast<TKcViewPart*>(carrier->CastTo(kTKTraitViewPart));
        set = part && part->owner ? part->owner->owner : nullptr;
    }
    auto* named = set ? static_cast<TKcNRoot*>(static_cast<TKcObject*>(set->CastTo(kTKcNRootId))) : nullptr;
    return named ? TKFindIfaceUpwards(named->owner, kTKTraitMenuProvider) : nullptr;
}

const uint32_t* TKcListener::GetCustomCommands(uint32_t* count)
{
    *count = 0;
    return nullptr;
}

uint32_t TKcListener::SyncCustomItems()
{
    TKcObject* provider = GetMenuProvider();
    auto* part = provider ? static_cast<TKcListener*>(provider->CastTo(kTKTraitListener)) : nullptr;
    stamp = part && part != this ? part->SyncCustomItems() : stamp;
    return stamp;
}

void TKcListener::Idle() {}
