// The collection of the named styles' names that the style choices of dialogs list.
#include "sheet/model/shnamedstyle.h"

#include "framework/windows/tkwcollection.h"

TKCollection* SHNamedStyleNames(const SHNamedStyleTable* table)
{
    auto* names = new TKCollection(0, 0);
    for (uint32_t i = 1; i < table->highWater; ++i) {
        const SHNamedStyle* e = table->Entry(i);
        // The items own copies: an entry may go while the list is still shown.
        if (e && e->name[0]) TKCollectionInsertSorted(names, e->name, int32_t(i), kTKItemOwnsName, false);
    }
    return names;
}
