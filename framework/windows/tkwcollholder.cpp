// The script collection holder: construction from a collection value, its casts and its end.
#include "framework/windows/tkwcollholder.h"

#include "framework/kernel/tknew.h"
#include "framework/windows/tkwcollection.h"

TKcCollectionHolder::TKcCollectionHolder(TKCollection* held, uint32_t owns, uint16_t mode)
    : collection(held), owned(owns)
{
    TKConstructed(this, mode);
}

TKcCollectionHolder::~TKcCollectionHolder()
{
    if (owned) delete collection;
}

void* TKcCollectionHolder::CastTo(TKClassId id)
{
    if (id == kTKScriptCollectionClass) return static_cast<TKcObject*>(this);
    return TKcSafeObj::CastTo(id);
}

void TKcCollectionHolder::LastRelease(uint16_t mode)
{
    if (mode)
        UndoableDelete();
    else
        delete this;
}

TKcCollectionHolder* TKCollectionHolderFromValue(TKValue* value)
{
    if (!value || value->type != kTKValCollection) return nullptr;
    auto* collection = reinterpret_cast<TKCollection*>(value->payload);
    uint32_t owned = value->flags & kTKValOwned;
    auto* holder = new (kTKAllocTracked, kTKGeneralPool) TKcCollectionHolder(collection, owned, 0);
    value->flags &= ~kTKValOwned;
    return holder;
}
