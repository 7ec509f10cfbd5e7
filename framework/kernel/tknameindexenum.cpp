// The enumeration interface: walks that find an item by name or position and count items.
#include "framework/kernel/tknameindex.h"

namespace {

char gEnd;

// Runs a fresh walk until visit answers true or the items run out; the answer is the item
// visit stopped at, or null.
template <typename Visit>
TKcObject* Walk(TKcEnumIface* items, Visit&& visit)
{
    TKcIterIface* it = items->NewIterator();
    if (!it) return nullptr;
    TKcObject* found = nullptr;
    uint32_t position = 0;
    for (TKcObject* item = it->First(); item && item != TKEnumEnd; item = it->Next(), ++position) {
        if (visit(item, position)) {
            found = item;
            break;
        }
    }
    items->DeleteObject(it->GetNamedObject());
    return found;
}

}  // namespace

TKcObject* const TKEnumEnd = reinterpret_cast<TKcObject*>(&gEnd);

void* TKcEnumIface::CastTo(TKClassId id) { return id == kTKTraitEnumIface ? this : nullptr; }
TKcIterIface* TKcEnumIface::NewIterator() { return nullptr; }
void TKcEnumIface::DeleteObject(TKcObject* object) { delete object; }

TKcObject* TKcEnumIface::FindItem(const TKEnumKey* key)
{
    switch (key->kind) {
    case 1: {
        const char* name = reinterpret_cast<const char*>(key->key);
        return Walk(this, [name](TKcObject* item, uint32_t) {
            auto* named = TKCastTo<TKcNRoot>(item, kTKcNRootId);
            const char* rest = nullptr;
            return named && named->HasName() && named->MatchName(name, &rest) && !rest;
        });
    }
    case 2:
    case 3:
        return Walk(this, [key](TKcObject*, uint32_t position) { return position == key->key; });
    default:
        return nullptr;
    }
}

uint32_t TKcEnumIface::Count()
{
    uint32_t count = 0;
    Walk(this, [&count](TKcObject*, uint32_t) {
        ++count;
        return false;
    });
    return count;
}
