// The collection interface: item links by class id, lookup, removal, and the aggregated items
// made on demand for the interfaces their owner does not serve itself.
#include "framework/kernel/tkcollectioniface.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkdset_internal.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"

namespace {

// The downcast is unchecked: it relies on each node of the list being a TKcCollectionItem, as
// TKCollectionIfaceAdd makes them.
TKcCollectionItem* ItemOf(TKListLink* link) { return static_cast<TKcCollectionItem*>(TKNodeOfLink(link)); }

// Walks from the first link until it is back at the sentinel, which ends the ring in place of a
// null. When an id was added twice the earlier link wins. Id 0 finds nothing, so an answer of
// ClassForIface can be passed in untested.
TKcCollectionItem* FindItem(TKcCollectionIface* collection, TKClassId id)
{
    if (!collection->items || !id) return nullptr;
    TKcObjList* list = collection->items;
    for (TKListLink* link = list->First(); link != &list->sentinel; link = link->next)
        if (ItemOf(link)->id == id) return ItemOf(link);
    return nullptr;
}

TKcNRoot* NamedOf(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

}  // namespace

// Asks for First() anew in each round, so no link is held while an object's deletion runs.
TKcCollectionIface::~TKcCollectionIface()
{
    if (!items) return;
    while (!items->Empty()) {
        TKcCollectionItem* item = ItemOf(items->First());
        TKcObject* object = item->link.object;
        // The object was read out above because its link goes here. Unlinking comes before
        // deletion, so the list does not hold a link to a deleted object.
        TKDropNode(items, item, 0, false);
        TKObjectDelete(owner, object, 0);
    }
    delete items;
}

// Follows the destructor's order, but in the undo mode. Afterwards items is null, so a later
// destructor call returns at once.
void TKcCollectionIface::UndoableDelete()
{
    if (!items) return;
    while (!items->Empty()) {
        TKcCollectionItem* item = ItemOf(items->First());
        TKcObject* object = item->link.object;
        TKDropNode(items, item, kTKUndoMode, false);
        TKObjectDelete(owner, object, kTKUndoMode);
    }
    // The pointer must be saved while it still holds the list; once it is nulled below, undo would
    // have only null to put back.
    TKUndoSaveWord(&items, kTKUndoMode);
    items->Discard();
    items = nullptr;
}

// The list is opened and closed even without items, so that Load finds an empty list rather than
// none.
void TKcCollectionIface::Save(TKArchiveRecord* record)
{
    TKArchiveBeginList(record);
    if (items) {
        for (TKListLink* link = items->First(); link != &items->sentinel; link = link->next) {
            TKcNRoot* item = NamedOf(link->object);
            // An object that is no TKcNRoot is skipped. The deep flag replaces only the test for
            // the pass; AcceptsArchive has to agree in either case.
            if (item && item->AcceptsArchive(record->saving) &&
                ((record->flags & kTKPersistDeep) || TKPersistInPass(item, record)))
                TKArchiveWriteObject(record, item);
        }
    }
    TKArchiveEndList(record);
}

// Appends to whatever items are already there. Save does not write the id an item was added under,
// so the item's own class id takes its place here; an item added under a different id is found
// under its class after loading.
void TKcCollectionIface::Load(TKArchiveRecord* record)
{
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        TKcObject* item = TKArchiveReadObject(record, owner);
        TKCollectionIfaceAdd(this, item, item->GetClassId(), 0);
    }
    TKArchiveCloseList(record);
}

// Each item is tried by its own name and then, if it is a data set, through its children, before
// the next item is looked at. A child of an earlier item therefore wins over a later item of the
// same name.
TKcNRoot* TKcCollectionIface::FindByName(const char* text)
{
    if (!items || !text) return nullptr;
    for (TKListLink* link = items->First(); link != &items->sentinel; link = link->next) {
        TKcNRoot* item = NamedOf(link->object);
        if (!item) continue;
        const char* rest = nullptr;
        // A match that leaves part of the text over does not count; rest must be null or point at
        // the end.
        if (item->HasName() && item->MatchName(text, &rest) && (!rest || !*rest)) return item;
        if (item->IsDSet())
            if (TKcNRoot* found = static_cast<TKcDSet*>(item)->FindChildByName(text)) return found;
    }
    return nullptr;
}

TKcDSetChildIter* TKcCollectionIface::NewIterator(uint16_t filter)
{
    if (!items) return nullptr;
    return new (kTKAllocTracked, kTKGeneralPool) TKcDSetChildIter(items, filter, 0);
}

// Without an application the answer is 0, the same as for an interface that no class serves.
TKClassId TKcCollectionIface::ClassForIface(TKClassId iface)
{
    TKcAppl* app = TKGetApp();
    return app ? app->AggregateClassFor(iface, GetOwnerKind()) : 0;
}

// Duplicates are not looked for: adding an object twice gives it two links. The mode covers the
// new link and its insertion, but not the making of the list, which therefore stays when the
// insertion is undone.
void TKCollectionIfaceAdd(TKcCollectionIface* collection, TKcObject* object, TKClassId id, uint16_t mode)
{
    if (!collection->items) collection->items = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
    auto* item = new (TKAllocType(mode), kTKGeneralPool) TKcCollectionItem(object, id, 0);
    collection->items->Insert(&item->link, collection->items->Last(), mode);
}

TKcObject* TKFindChildById(TKcCollectionIface* collection, TKClassId id)
{
    TKcCollectionItem* item = FindItem(collection, id);
    return item ? item->link.object : nullptr;
}

// The object is read before its link is dropped. Unlike TKCollectionIfaceRemove, this passes the
// mode on unchecked.
TKcObject* TKObjListRemoveById(TKcCollectionIface* collection, TKClassId id, uint16_t mode)
{
    TKcCollectionItem* item = FindItem(collection, id);
    if (!item) return nullptr;
    TKcObject* object = item->link.object;
    TKDropNode(collection->items, item, mode, false);
    return object;
}

// Compares object pointers, not ids, and drops only the first link found. The object itself is not
// deleted. A mode other than the two accepted ones is refused before the list is touched.
bool TKCollectionIfaceRemove(TKcCollectionIface* collection, TKcObject* object, uint16_t mode)
{
    if (!collection->items || !object || (mode != 0 && mode != kTKUndoMode)) return false;
    TKcObjList* list = collection->items;
    for (TKListLink* link = list->First(); link != &list->sentinel; link = link->next) {
        if (link->object != object) continue;
        TKDropNode(list, ItemOf(link), mode, false);
        return true;
    }
    return false;
}

// An existing item is reused, and create matters only when there is none. The item list, however,
// is made even when create is false, provided a class serves the interface.
void* TKGetAggregateIface(TKcCollectionIface* collection, TKClassId iface, bool create)
{
    const TKClassId id = collection->ClassForIface(iface);
    if (!id) return nullptr;
    if (!collection->items) collection->items = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
    TKcObject* item = TKFindChildById(collection, id);
    if (!item && create) {
        item = collection->owner->NewChild(id, nullptr, nullptr, 0, true);
        // Filed under the id that was looked up, not the item's own class id, so the next request
        // finds this item instead of making another.
        if (item) TKCollectionIfaceAdd(collection, item, id, 0);
    }
    return item ? item->QueryIface(iface) : nullptr;
}

// Leaves the collection untouched: an unserved interface gives id 0, and that or a missing list
// ends in null.
void* TKContainerFindObject(TKcCollectionIface* collection, TKClassId iface)
{
    TKcObject* item = TKFindChildById(collection, collection->ClassForIface(iface));
    return item ? item->QueryIface(iface) : nullptr;
}
