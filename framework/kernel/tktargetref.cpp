// Target references: the watched target, its items and the cached default item.
#include "framework/kernel/tktargetref.h"

// Keeps a target in a watched cell and asks it for its item list at each request, so a reference
// whose target is empty or has no such list answers with no items.
TKcTargetRef::TKcTargetRef(uint32_t kept, uint16_t mode) : TKcBasicObject(kTKModeBase), value(kept)
{
    classTag = "TRef";
    TKConstructed(this, mode);
}

TKcTargetRef::~TKcTargetRef() { TKPtrHolderDtor(&target, 0); }

void* TKcTargetRef::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

void TKTargetRefSetTarget(TKcTargetRef* ref, TKcObject* iface)
{
    auto* identity = TKCastTo<TKcObject>(iface, 0);
    auto* safe = TKCastTo<TKcSafeObj>(identity, kTKcSafeObjId);
    TKPtrAssign(&ref->target, safe);
}

uint32_t TKTargetRefGetItems(TKcTargetRef* ref, const TKListItem** items)
{
    *items = nullptr;
    TKcSafeObj* target = ref->target.object;
    auto* list = target ? static_cast<TKcItemListIface*>(target->CastTo(kTKTraitItemList)) : nullptr;
    return list ? list->GetItems(items) : 0;
}

uint32_t TKTargetRefDefaultItem(TKcTargetRef* ref)
{
    // Here 0 means nothing is cached yet, so a default item whose own value is 0 is searched for
    // again at each call.
    if (ref->defaultItem) return ref->defaultItem;
    const TKListItem* items = nullptr;
    uint32_t count = TKTargetRefGetItems(ref, &items);
    for (uint32_t i = 0; i < count; ++i)
        if (items[i].key == 0) return ref->defaultItem = items[i].value;
    return 0;
}
