// Ring lists: a circular doubly linked list of links with a sentinel, embedded in the objects
// they hold. Every change takes an undo mode last: 0x2000 records undo information first,
// 0 changes directly (destroying what it discards), any other mode changes without records
// and leaves discarded objects alone. Iterators registered on a list stay valid while the
// list changes. User-interface thread only.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstddef>
#include <cstdint>

class TKcListIter;

// Bits of a link's flags word.
enum : uint32_t {
    kTKLinkSentinel = 0x01,  // the list's own link
    kTKLinkInsertedUndo = 0x04,  // linked in undo mode
    kTKLinkRemovedUndo = 0x08,  // unlinked in undo mode
    kTKLinkIterated = 0x10,  // (sentinel) an iterator has been made on the list
};

// A list's link, usually embedded in the object it stands for. A link in no list has null
// pointers, except a fresh embedded link, which points to itself.
struct TKListLink {
    TKListLink* next = nullptr;
    TKListLink* prev = nullptr;
    uint32_t flags = 0;
    TKcObject* object = nullptr;  // null in the sentinel: the end of a walk

    void MakeSelfLinked(TKcObject* of)
    {
        next = prev = this;
        flags = 0;
        object = of;
    }
    bool Linked() const { return next && next != this; }
};

// What iterators are told: {null, null} the list was cleared; otherwise b left the list
// (with the run up to last) and a took its place.
struct TKListChange {
    TKListLink* a;
    TKListLink* b;
    TKListLink* last;
    uint16_t mode;
};

class TKcList {
public:
    TKcList();
    virtual ~TKcList();  // lets its iterators forget it, then unlinks the sentinel

    // Empties the list (undo mode keeps the links' pointers for the restore).
    virtual void Clear(uint16_t mode);
    // Unlinks every link and disposes of its object (0x2000 undoably, 0 deleting it).
    virtual void DetachAll(uint16_t mode);
    virtual TKcObject* RemoveFirst(uint32_t count, uint16_t mode);  // Remove from the first link
    virtual TKcObject* RemoveLast(uint32_t count, uint16_t mode);  // the last link only
    virtual TKcObject* DeleteFirst(uint32_t count, uint16_t mode);
    virtual TKcObject* DeleteLast(uint32_t count, uint16_t mode);
    virtual void Discard();  // unlinks the sentinel undoably
    // Links p right after q (q may be the sentinel); returns q. A link still in a list raises
    // kTKErrBadArgument here and in Replace.
    virtual TKListLink* Insert(TKListLink* p, TKListLink* q, uint16_t mode);
    virtual TKListLink* InsertBefore(TKListLink* p, TKListLink* q, uint16_t mode);
    virtual TKListLink* Prepend(TKListLink* link, uint16_t mode);
    virtual TKListLink* Append(TKListLink* link, uint16_t mode);
    // Links a chain ended by a null next after q (after set) or before q; undo takes it out.
    virtual TKListLink* InsertChain(TKListLink* first, TKListLink* q, bool after, uint16_t mode);
    // Unlinks up to count links from first (stopping at the sentinel); returns the object of
    // the last link removed, or null. The removed run keeps its inner links.
    virtual TKcObject* Remove(TKListLink* first, uint32_t count, uint16_t mode);
    // Remove, then disposes of each removed object (0x2000 undoably, 0 deleting it).
    virtual TKcObject* Delete(TKListLink* first, uint32_t count, uint16_t mode);
    // Puts the new link where the old one is; returns the old link's object.
    virtual TKcObject* Replace(TKListLink* newLink, TKListLink* oldLink, uint16_t mode);
    virtual void MoveAfter(TKListLink* link, TKListLink* after, uint16_t mode);
    virtual void MoveBefore(TKListLink* link, TKListLink* before, uint16_t mode);
    virtual bool Contains(const TKListLink* link) const;
    virtual TKcListIter* NewIterator();  // owned by the caller (delete); null when out of memory

    TKListLink* First() { return sentinel.next; }
    TKListLink* Last() { return sentinel.prev; }
    bool Empty() const { return sentinel.next == &sentinel; }

    // Tells every registered iterator of a change.
    void TellIterators(const TKListChange& change);

    uint16_t mode = 0;  // 0 for an embedded list, the creation mode of an object list
    TKcListIter* firstIter = nullptr;  // registered iterators
    TKListLink sentinel;
};

uint32_t TKListCount(const TKcList* list);  // links in the list, 0 when empty

// A framework object whose only content is a list of nodes (TKcObjNode: the children of
// data sets, the entries of indexes); the nodes still in it are its own.
class TKcObjList : public TKcBasicObject, public TKcList {
public:
    explicit TKcObjList(uint16_t mode);
    ~TKcObjList() override;  // destroys the nodes still linked in it
    void Discard() override;  // also hands the object to the undo log
};

// A framework object holding one link that stands for another object.
class TKcObjNode : public TKcBasicObject {
public:
    TKcObjNode(TKcObject* object, uint16_t mode);
    void UndoableDelete() override;  // unlinks undoably, then hands itself to the undo log
    ~TKcObjNode() override;  // unlinks

    TKListLink link;
};

// The node whose embedded link this is.
inline TKcObjNode* TKNodeOfLink(TKListLink* link)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return reinterpret_cast<TKcObjNode*>(reinterpret_cast<char*>(link) - offsetof(TKcObjNode, link));
#pragma GCC diagnostic pop
}
