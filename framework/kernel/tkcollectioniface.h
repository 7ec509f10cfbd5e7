// The collection interface (0x01FC3400): the items an object aggregates, each made on demand
// as the tool registry names the class that serves an interface inside owners of its kind.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkpersist.h"

#include <cstdint>

class TKcDSet;
class TKcDSetChildIter;
class TKcNRoot;

// An item link: the node of the item, with the class id it was added under.
class TKcCollectionItem : public TKcObjNode {
public:
    TKcCollectionItem(TKcObject* object, TKClassId id, uint16_t mode) : TKcObjNode(object, mode), id(id) {}
    TKClassId id;
};

class TKcCollectionIface {
public:
    // embedding: the object that carries the collection and makes its items.
    explicit TKcCollectionIface(TKcDSet* embedding) : owner(embedding) {}
    virtual ~TKcCollectionIface();  // the items go with their links
    TKcCollectionIface(const TKcCollectionIface&) = delete;
    TKcCollectionIface& operator=(const TKcCollectionIface&) = delete;

    // Every item goes undoably, and the item list too; undo brings them back.
    virtual void UndoableDelete();
    // The items that take the archive (in a deep save, or marked in the pass) as a list of
    // objects.
    virtual void Save(TKArchiveRecord* record);
    // The list of objects, each made with the owner as its owner and added under its class.
    virtual void Load(TKArchiveRecord* record);
    // The first named item that matches the whole text, else the first hit of an item data
    // set's own search; null.
    virtual TKcNRoot* FindByName(const char* text);
    // The filtered pre-order walk over the items (the filter of NewChildIterator); null
    // without items.
    virtual TKcDSetChildIter* NewIterator(uint16_t filter);

    // The class id under which the tool registry lists the items of the owner's kind.
    virtual TKClassId GetOwnerKind() = 0;
    // The class of the item that serves an interface here (the application's answer), or 0.
    TKClassId ClassForIface(TKClassId iface);

    TKcDSet* owner;
    TKcObjList* items = nullptr;  // made on first use
};

// Appends an item link for the object under the id (the list made when there is none).
void TKCollectionIfaceAdd(TKcCollectionIface* collection, TKcObject* object, TKClassId id, uint16_t mode);
// The first item added under the id, or null (no list, or id 0).
TKcObject* TKFindChildById(TKcCollectionIface* collection, TKClassId id);
// Takes the first item added under the id out of the collection (its link goes in the mode);
// the item, which the caller now owns, or null.
TKcObject* TKObjListRemoveById(TKcCollectionIface* collection, TKClassId id, uint16_t mode);
// Takes the object's item link out of the collection in the mode (0 or 0x2000, whose undo links
// it again); false when the object is no item of it.
bool TKCollectionIfaceRemove(TKcCollectionIface* collection, TKcObject* object, uint16_t mode);
// The interface as an aggregated item answers it: the item of the class that serves it, made
// by the owner's NewChild when missing and create is set; null when no item serves it.
void* TKGetAggregateIface(TKcCollectionIface* collection, TKClassId iface, bool create);
// The same without making anything.
void* TKContainerFindObject(TKcCollectionIface* collection, TKClassId iface);
