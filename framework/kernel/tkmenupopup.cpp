// Popups: their numbers, the copies and merges made from sources, the positions they share
// with their sources and the changes passed on to the popups made from them, and the
// resynchronisation of a position with its source.
#include "framework/kernel/tkmenubar.h"

#include <algorithm>

namespace {

// Popups made without a source take the next number; while no popup lives the numbers
// start again, so that the application's bar, built first, numbers its popups from 0.
uint32_t gNextNumber = 0;
uint32_t gLivePopups = 0;

uint32_t NewNumber()
{
    if (gLivePopups == 0) gNextNumber = 0;
    return gNextNumber++ & 0x7FF;
}

// What a popup shows at a position: its item, or the id it redirects to.
struct Slot {
    TKcItem* item;
    uint32_t redirect;
    bool operator==(const Slot&) const = default;
};

Slot SlotOf(const TKcMenuPopup* p, uint32_t position)
{
    if (position >= p->items.size()) return {nullptr, 0};
    return {p->items[position], p->redirects[position]};
}

const TKcMenuPopup* ChainHead(const TKcMenuPopup* p)
{
    while (p->source) p = p->source;
    return p;
}

// A merged popup shows its first source's value unless that source shows what the head of
// its own chain shows (it did not change the position); then the second source's. A first
// source without a source is its own head: the second source's values show.
Slot MergedSlot(const TKcMenuPopup* first, const TKcMenuPopup* second, uint32_t position)
{
    Slot mine = SlotOf(first, position);
    if (mine == SlotOf(ChainHead(first), position)) return SlotOf(second, position);
    return mine;
}

void Grow(TKcMenuPopup* p, uint32_t position)
{
    if (position < p->items.size()) return;
    p->items.resize(position + 1, nullptr);
    p->redirects.resize(position + 1, 0);
}

void PassOn(TKcMenuPopup* p, uint32_t position);

// A popup made from a source shares every position it has not changed, also those beyond
// the items it copied.
bool Shares(const TKcMenuPopup* p, uint32_t position)
{
    return position < p->items.size() ? p->shared.Get(position) : p->source != nullptr;
}

// Puts the value in the position as shared (taken from the source) or as the popup's own,
// then passes the change on.
void Put(TKcMenuPopup* p, uint32_t position, Slot value, bool shared)
{
    Grow(p, position);
    if (value.item) value.item->AddRef(0);
    TKcItem* old = p->items[position];
    p->items[position] = value.item;
    p->redirects[position] = value.redirect;
    p->shared.Set(position, shared);
    if (old) old->Release(0);
    PassOn(p, position);
}

// The dependants that share the position take the popup's new value.
void PassOn(TKcMenuPopup* p, uint32_t position)
{
    std::vector<TKcMenuPopup*> dependants = p->dependants;
    for (TKcMenuPopup* d : dependants) {
        if (!Shares(d, position)) continue;
        Slot value = d->second && d->source == p ? MergedSlot(p, d->second, position)
                     : d->second                 ? MergedSlot(d->source, p, position)
                                                 : SlotOf(p, position);
        if (SlotOf(d, position) != value) Put(d, position, value, true);
    }
}

void Join(TKcMenuPopup* source, TKcMenuPopup* dependant)
{
    source->AddRef(0);
    source->dependants.push_back(dependant);
}

void Leave(TKcMenuPopup* source, TKcMenuPopup* dependant)
{
    if (!source) return;
    auto& list = source->dependants;
    list.erase(std::remove(list.begin(), list.end(), dependant), list.end());
    source->Release(0);
}

// Takes the source's value again at a position where the mark equals the popup's shared mark.
void Resync(TKcMenuPopup* p, uint32_t position, bool mark)
{
    if (!p->source || Shares(p, position) != mark) return;
    Slot value = p->second ? MergedSlot(p->source, p->second, position) : SlotOf(p->source, position);
    Grow(p, position);
    if (value.item) value.item->AddRef(0);
    TKcItem* old = p->items[position];
    p->items[position] = value.item;
    p->redirects[position] = value.redirect;
    p->shared.Set(position, true);
    if (old) old->Release(0);
    std::vector<TKcMenuPopup*> dependants = p->dependants;
    for (TKcMenuPopup* d : dependants) Resync(d, position, true);
}

}  // namespace

TKcMenuPopup::TKcMenuPopup(uint16_t mode) : number(NewNumber())
{
    classTag = "MPop";
    ++gLivePopups;
    TKConstructed(this, mode);
}

TKcMenuPopup::TKcMenuPopup(TKcMenuPopup* from, uint16_t mode)
    : number(from->number), items(from->items), redirects(from->redirects), source(from)
{
    classTag = "MPop";
    ++gLivePopups;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]) items[i]->AddRef(0);
        shared.Set(uint32_t(i), true);
    }
    Join(source, this);
    TKConstructed(this, mode);
}

TKcMenuPopup::TKcMenuPopup(TKcMenuPopup* first, TKcMenuPopup* other, uint16_t mode)
    : number(first->number), source(first), second(other)
{
    classTag = "MPop";
    ++gLivePopups;
    uint32_t positions = std::max(first->Positions(), other->Positions());
    items.assign(positions, nullptr);
    redirects.assign(positions, 0);
    for (uint32_t i = positions; i-- > 0;) {
        Slot value = MergedSlot(first, other, i);
        if (value.item) value.item->AddRef(0);
        items[i] = value.item;
        redirects[i] = value.redirect;
        shared.Set(i, true);
    }
    Join(source, this);
    Join(second, this);
    TKConstructed(this, mode);
}

TKcMenuPopup::~TKcMenuPopup()
{
    for (size_t i = items.size(); i-- > 0;)
        if (items[i]) items[i]->Release(0);
    items.clear();
    Leave(source, this);
    Leave(second, this);
    --gLivePopups;
}

void TKcMenuPopup::LastRelease(uint16_t) { delete this; }

void TKcMenuPopup::Store(uint32_t position, TKcItem* item, bool keepShared)
{
    Put(this, position, {item, 0}, keepShared);
}

void TKMenuRedirect(TKcMenuBar* bar, uint32_t target, uint32_t id)
{
    uint32_t popup = 0, position = 0;
    if (!TKMenuDecode(bar, id, &popup, &position, true)) return;
    if (TKcMenuPopup* p = TKMenuPrivatePopup(bar, popup)) Put(p, position, {nullptr, target}, false);
}

void TKMenuClearId(TKcMenuBar* bar, uint32_t id)
{
    uint32_t popup = 0, position = 0;
    if (!TKMenuDecode(bar, id, &popup, &position, true)) return;
    TKcMenuPopup* p = TKMenuPrivatePopup(bar, popup);
    if (p && position < p->Positions()) Put(p, position, {nullptr, 0}, false);
}

void TKMenuRemoveItemAt(TKcMenuBar* bar, uint32_t id)
{
    uint32_t popup = 0, position = 0;
    if (!TKMenuDecode(bar, id, &popup, &position, true) || popup >= bar->popups.size()) return;
    TKcMenuPopup* p = bar->popups[popup];
    if (position >= p->Positions()) return;
    if (TKcItem* old = p->items[position]) {
        p->items[position] = nullptr;
        old->Release(0);
    }
    p->redirects[position] = 0;
    p->shared.Set(position, false);
}

void TKCmdStateRefresh(TKcMenuBar* bar, uint32_t id)
{
    uint32_t popup = 0, position = 0;
    if (!(id & 0x8000) || !TKMenuDecode(bar, id, &popup, &position, false)) return;
    if (popup >= bar->popups.size() || bar->sharedPopups.Get(popup)) return;
    Resync(bar->popups[popup], position, false);
}
