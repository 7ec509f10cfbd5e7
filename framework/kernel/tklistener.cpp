// The listener part: its two words, its menu bar, the menu provider up the owner chain and
// the stamp of the custom items.
#include "framework/kernel/tklistener.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkviewdata.h"

namespace {

constexpr uint32_t kDefaultWordA = 0x8002;
constexpr uint32_t kDefaultWordB = 0x8010;

}  // namespace

TKcListenerPart::TKcListenerPart(TKcObject* owner, uint32_t a, uint32_t b)
    : carrier(owner), wordA(0), wordB(0)
{
    TKListenerSetMenuBar(this, nullptr, nullptr, a, b);
}

void TKListenerSetMenuBar(TKcListenerPart* part, TKcMenuBar* parent, TKcMenuBar* second, uint32_t a,
                          uint32_t b)
{
    if (!parent) {
        TKcAppl* app = TKGetApp();
        auto* tool = app ? reinterpret_cast<TKcTool*>(app->context) : nullptr;
        parent = tool ? static_cast<TKcMenuBar*>(tool->menuBar.object) : nullptr;
        second = nullptr;
    }
    TKcMenuBar* bar = nullptr;
    if (parent && second)
        bar = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(parent, second, kTKAllocUnmanaged);
    else if (parent)
        bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(parent, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
    if (bar) TKPtrSet(&part->menuBar, bar);
    part->wordA = a == 0xFFFFFFFF ? kDefaultWordA : a;
    part->wordB = b == 0xFFFFFFFF ? kDefaultWordB : b;
}

TKcListenerPart::~TKcListenerPart() { TKPtrFree(&menuBar, 0); }

void* TKcListenerPart::CastTo(TKClassId id) { return carrier->CastTo(id); }
TKcObject* TKcListenerPart::GetNamedObject() { return carrier->GetNamedObject(); }
uint32_t TKcListenerPart::CommandLimit() { return 0x7FFFFFFF; }
TKcObject* TKcListenerPart::ActiveObject() { return TKAppActiveObject(); }

TKcObject* TKFindIfaceUpwards(TKcObject* start, TKClassId iface)
{
    for (TKcObject* at = start; at;) {
        if (at->CastTo(iface)) return at;
        auto* named = TKCastTo<TKcNRoot>(at, kTKcNRootId);
        at = named ? named->owner : nullptr;
    }
    return nullptr;
}

TKcObject* TKcListenerPart::GetMenuProvider()
{
    TKcObject* set = TKCastTo<TKcObject>(carrier, kTKcDSetId);
    if (!set) {
        auto* part = static_cast<TKcViewPart*>(carrier->CastTo(kTKTraitViewPart));
        set = part && part->owner ? part->owner->owner : nullptr;
    }
    auto* named = TKCastTo<TKcNRoot>(set, kTKcNRootId);
    return named ? TKFindIfaceUpwards(named->owner, kTKTraitSelectionEvents) : nullptr;
}

const uint32_t* TKcListenerPart::GetCustomCommands(uint32_t* count)
{
    *count = 0;
    return nullptr;
}

uint32_t TKcListenerPart::SyncCustomItems()
{
    TKcObject* provider = GetMenuProvider();
    auto* part = provider ? static_cast<TKcListenerPart*>(provider->CastTo(kTKTraitListener)) : nullptr;
    stamp = part && part != this ? part->SyncCustomItems() : stamp;
    return stamp;
}

void TKcListenerPart::Idle() {}
