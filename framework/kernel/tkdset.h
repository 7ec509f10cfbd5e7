// Data sets: named roots that have children. TKcDSet is the contract (children found by a
// path of names joined by each data set's separator, each name optionally qualified with
// ':' and its index's name; filtered child iterators; children made, added, detached and
// deleted in the undo modes of lists); TKcListDSet keeps a name and a list of child links.
#pragma once

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkpersist.h"

#include <cstddef>
#include <cstdint>

class TKcDSet;
class TKcDSetChildIter;
class TKcPtrArray;
class TKcViewData;

// Filter bits of NewChildIterator.
enum : uint16_t {
    kTKIterNamedOnly = 0x01,  // only children that have a name
    kTKIterLeaves = 0x02,  // children that are not data sets
    kTKIterDSets = 0x04,  // children that are data sets
    kTKIterDescend = 0x08,  // walk into every child data set
    kTKIterDescendUnnamed = 0x10,  // walk into child data sets without a name
};

class TKcDSet : public TKcNRoot {
public:
    // Caches the owner's container and index host; context is the object that makes views.
    TKcDSet(uintptr_t context, TKcNRoot* owner, uint16_t mode);

    void* CastTo(TKClassId id) override;  // kTKcDSetId, then the named root's ids
    void Save(TKArchiveRecord* record) override;  // the persistence header
    void Load(TKArchiveRecord* record) override;
    bool IsDSet() override { return true; }
    TKcNRoot* GetContainer() override { return ownerContext; }
    TKcIndexHost* GetIndexHost() override { return ownerIndexHost; }
    TKcNRoot* GetNamedOwner() override;  // itself when named, else the owner's, else itself

    virtual TKcViewData* ViewOf(TKcObject* object);  // null
    virtual TKcNRoot* FindChildByName(const char* path);  // null
    // A new iterator over the children (the caller deletes it), or null.
    virtual TKcDSetChildIter* NewChildIterator(uint16_t filter);  // null
    virtual void GetTypeName(char* buffer, size_t size);  // nothing
    // Just behind the last separator in text, or null.
    virtual const char* FindLastSeparator(const char* text);
    // A new object of the class made by its tool with this data set as owner (the undo
    // modes of TKToolCreateObject), or null for a class no tool makes.
    virtual TKcObject* NewChild(TKClassId classId, const char* name, TKcObject* attachObject,
                                uint16_t cleanupMode, bool attachFlag);
    // The child leaves the data set's collection of aggregated items in the mode, when it is
    // one of them, then TKObjectDelete.
    virtual void DeleteChild(TKcObject* child, uint16_t mode);
    virtual TKcObject* DetachChild(TKcObject* child, uint16_t mode);  // null: keeps no children
    virtual TKcObjNode* AddChild(TKcObject* child, uint16_t mode);  // null: keeps no children

    uintptr_t context;
    TKcNRoot* ownerContext = nullptr;
    TKcIndexHost* ownerIndexHost = nullptr;
    uint32_t busy = 0;  // bit 0 while an enumerator walks it
};

// The member set of list data sets: the name and the child links (TKcObjNode).
class TKcMemberSet {
public:
    explicit TKcMemberSet(TKcDSet* set);  // makes the child list (tracked, pool 65280)
    virtual ~TKcMemberSet();  // what TKDSetRemoveAllMembers left: the name
    TKcMemberSet(const TKcMemberSet&) = delete;
    TKcMemberSet& operator=(const TKcMemberSet&) = delete;

    virtual void DisposeChild(TKcObject* child, uint16_t mode);  // TKObjectDelete

    void SetName(const char* text);  // a copy; null or "" unnames
    void GetName(char* buffer, size_t size) const;  // cut at a character; "" when unnamed
    bool HasName() const { return name && *name; }
    TKcNRoot* FindChild(const char* path);
    TKcDSetChildIter* NewIterator(uint16_t filter);
    TKcObjNode* Add(TKcObject* child, uint16_t mode);  // appends a child link
    TKcObject* Detach(TKcObject* child, uint16_t mode);  // the child, or null when it is none

    TKcDSet* set;
    TKcObjList* children = nullptr;  // null after TKDSetRemoveAllMembers
    char* name = nullptr;  // general pool
};

// A data set class with a member set: the name and the children are the member set's.
template <typename Base>
class TKcMemberSetOwner : public Base {
public:
    template <typename... Args>
    explicit TKcMemberSetOwner(Args... args) : Base(args...)
    {
    }

    void SetName(const char* name) override { members.SetName(name); }
    void GetName(char* buffer, size_t size) override { members.GetName(buffer, size); }
    bool HasName() override { return members.HasName(); }
    TKcNRoot* FindChildByName(const char* path) override { return members.FindChild(path); }
    TKcDSetChildIter* NewChildIterator(uint16_t filter) override { return members.NewIterator(filter); }
    // The data set's NewChild, then AddChild in the cleanup mode.
    TKcObject* NewChild(TKClassId classId, const char* name, TKcObject* attachObject, uint16_t cleanupMode,
                        bool attachFlag) override
    {
        TKcObject* child = TKcDSet::NewChild(classId, name, attachObject, cleanupMode, attachFlag);
        if (child) AddChild(child, cleanupMode);
        return child;
    }
    void DeleteChild(TKcObject* child, uint16_t mode) override  // detach, then TKObjectDelete
    {
        DetachChild(child, mode);
        TKObjectDelete(this, child, mode);
    }
    TKcObject* DetachChild(TKcObject* child, uint16_t mode) override { return members.Detach(child, mode); }
    TKcObjNode* AddChild(TKcObject* child, uint16_t mode) override { return members.Add(child, mode); }

    TKcMemberSet members{this};
};

class TKcListDSet : public TKcMemberSetOwner<TKcDSet> {
public:
    TKcListDSet(uintptr_t context, TKcNRoot* owner, uint16_t mode);
    ~TKcListDSet() override;  // every child goes outright
    void UndoableDelete() override;  // the named root's, then every child undoably
};

// The pre-order walk over a data set's children that NewChildIterator makes.
class TKcDSetChildIter : public TKcBasicObject, public TKcIterIface {
public:
    // Without children (null) it walks only what a nested iterator answers.
    TKcDSetChildIter(TKcList* children, uint16_t filter, uint16_t mode);
    ~TKcDSetChildIter() override;  // the list iterator and a pending nested one

    TKcObject* GetNamedObject() override { return this; }
    TKcObject* First() override;  // starts the walk again
    TKcObject* Next() override;

    uint16_t filter;
    TKcListIter* links = nullptr;
    TKcDSetChildIter* nested = nullptr;

protected:
    // For data sets that keep their children elsewhere than in a list: the walk asks
    // NextChild and Restart instead; the derived class completes the construction.
    explicit TKcDSetChildIter(uint16_t filter);
    virtual TKcObject* NextChild();  // the next direct child, null at the end
    virtual void Restart();  // back before the first direct child
};

// Every child goes (0x2000 undoably with the child list; 0 deleted; other modes detached
// and disposed of by the member set); then the set has no child list.
void TKDSetRemoveAllMembers(TKcMemberSet* members, uint16_t mode);
// The children that accept the archive, as a list of objects.
void TKDSetSaveMembers(TKcMemberSet* members, TKArchiveRecord* record);
// The first object that a child name index finds for the name, in list order, or null.
TKcNRoot* TKListCallUntil(TKcMemberSet* members, const char* name);

// A new child of the owner of that class, through the owner's NewChild (no name), or null
// for a class that no tool makes or a null owner.
TKcObject* TKCreateByClassId(TKClassId classId, TKcDSet* owner, uint16_t zone, TKcObject* attachObject,
                             bool attachFlag);
// Every member of an object's member list (nodes) or member set (a pointer array) leaves
// the owner through its DeleteChild in the mode and leaves the list or set; then the list
// or set goes, and its pointer is cleared: in mode 0x2000 undoably (the pointer saved
// first, the members unlinked with undo records), in mode 0 destroyed.
void TKDetachMemberList(TKcDSet* owner, TKcObjList** list, uint16_t mode);
void TKDetachMemberSet(TKcDSet* owner, TKcPtrArray** set, uint16_t mode);
