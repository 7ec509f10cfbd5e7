// View data sets (TKcViewDSet, class 0x01120600): a multiple selection that behaves as one
// view. It keeps its member views in a pointer array of watched entries, hears when a member
// is deleted, forwards activation to every member, and names itself by its members' names
// joined with commas. Workbooks, drawings and ranges derive their selections from it.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkviewiface.h"
#include "framework/kernel/tkviewset.h"

#include <cstdint>

class TKcViewDSet;

inline constexpr uint16_t kTKTagViewSetMembers = 258;

// One member: a watched cell holding the member view; its watcher is the set's listener.
class TKcViewSetEntry : public TKcBasicObject {
public:
    TKcViewSetEntry(TKcViewDSet* set, TKcSafeObj* view, uint16_t mode);
    ~TKcViewSetEntry() override;
    void UndoableDelete() override;  // empties the cell undoably, then to the undo log
    TKPtrCell cell;
};

// The member part (trait 0x01FC3200). Changes in mode 0x2000 keep the set alive with a
// reference until their undo record goes.
class TKcViewSetMemberPart : public TKcViewSetMembers {
public:
    explicit TKcViewSetMemberPart(TKcViewDSet* set) : set(set) {}
    virtual void* CastTo(TKClassId id);
    virtual TKcObject* GetNamedObject();
    virtual void Add(TKcSafeObj* view, uint16_t mode);  // a new entry, appended
    virtual void Remove(TKcSafeObj* view, uint16_t mode);  // its first entry (none: nothing)
    virtual void RemoveAt(int32_t index);
    virtual void Replace(TKcSafeObj* view, TKcSafeObj* other, uint16_t mode);
    TKcObject* At(int32_t index) override;  // null outside 0..Count() - 1
    virtual bool Contains(TKcObject* view);
    int32_t Count() override;
    virtual int32_t GetCurrent();
    virtual void SetCurrent(int32_t index, uint16_t mode);
    virtual int32_t IndexOf(TKcObject* view);  // -3 when absent
    virtual uint32_t GetFrozen();
    virtual void SetFrozen(uint32_t frozen);

    TKcViewDSet* set;
};

// The view interface of a set: activation goes to every member.
class TKcViewSetView : public TKcViewIface {
public:
    explicit TKcViewSetView(TKcViewDSet* set) : set(set) {}
    TKcObject* GetNamedObject() override;
    void SetActive(uint32_t flag) override;  // the members first, then the set itself
    TKcSafeObj* GetShownObject() override;  // the current member's, or its own without members
    uint32_t ShowsSame(TKcViewIface* other) override;  // the first member's answer
    TKcViewDSet* set;
};

// The script part (interface 0x01005000): members for scripts.
class TKcViewSetScript {
public:
    explicit TKcViewSetScript(TKcViewDSet* set) : set(set) {}
    virtual ~TKcViewSetScript() = default;
    TKcViewSetScript(const TKcViewSetScript&) = delete;
    TKcViewSetScript& operator=(const TKcViewSetScript&) = delete;
    virtual void* CastTo(TKClassId id);
    virtual TKcObject* GetNamedObject();
    // While the set is active a member is activated in the frame instead of being added.
    virtual void AddMember(TKcSafeObj* view);
    virtual void RemoveMember(TKcSafeObj* view);
    virtual void MemberAt(int32_t index, TKValue* value);  // an object value
    virtual void MemberCount(TKValue* value);  // a number (type 2)
    TKcViewDSet* set;
};

class TKcViewDSet : public TKcNRoot, public TKcListenIface {
public:
    TKcViewDSet(TKcNRoot* owner, uint16_t mode);
    ~TKcViewDSet() override;

    void UndoableDelete() override;
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return TKcNRoot::GetNamedObject(); }
    void* QueryIface(TKClassId id) override;  // its own, then each member's
    TKClassId GetClassId() override { return kTKViewDSetId; }
    uint32_t GetOleClassTag() override;  // the first member's named object's
    uint32_t GetNestMask() override;  // the members' masks or-ed
    void GetName(char* buffer, size_t size) override;  // the members' names joined by ','
    bool HasName() override;  // every member is a named root with a name
    TKcNameIndex* GetNameIndex() override;  // the first member's
    const char* GetKindName() override;
    // Deletion of a member (0x6000001, 0x6000002): an active set deselects it; otherwise,
    // unless frozen, it leaves the set. Always 0.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    TKcViewSetMemberPart memberPart{this};
    TKcViewSetView view{this};
    TKcViewSetScript script{this};
    TKcPtrArray* entries = nullptr;  // of TKcViewSetEntry, owning them
    int32_t current = 0;
    uint32_t frozen = 0;
};
