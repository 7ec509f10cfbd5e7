// Sub-objects (TKcSubObject, class 0x01FE2000): a small object that stands for one member of
// an owner object (a font of a range, the border of a frame) to scripts and dialogs; every
// call on it goes to the owner by id. It keeps its owner alive through a watched cell, is
// named by the member it stands for, and is deleted by a background task once nobody uses it.
// The proxy variant is called by number: its number table gives the member of each number.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tktrait.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>
#include <vector>

class TKcNRoot;
class TKcSubObject;

inline constexpr uint32_t kTKSubObjectForwarders = 80;

// The naming part (trait 0x01A00200): the member's name.
class TKcSubObjectNamePart {
public:
    explicit TKcSubObjectNamePart(TKcSubObject* object) : object(object) {}
    virtual ~TKcSubObjectNamePart() = default;
    TKcSubObjectNamePart(const TKcSubObjectNamePart&) = delete;
    TKcSubObjectNamePart& operator=(const TKcSubObjectNamePart&) = delete;
    virtual void* CastTo(TKClassId id);
    virtual TKcObject* GetNamedObject();
    virtual const char* Name();  // TKSubObjectName
    TKcSubObject* object;
};

// A request of a script on a sub-object: its kind (16 read or call, 32 set, 64 read), its
// source and an extra word.
struct TKSubObjectRequest {
    uint32_t kind;
    uintptr_t source;
    uint32_t extra;
};

class TKcSubObject : public TKcTraitObj, public TKcLinkIface {
public:
    // TKSubObjectCtor: the member; a counted reference to the owner (its watchers told). A
    // base part: a derived class completes the construction.
    TKcSubObject(TKcObject* owner, uint32_t member);
    ~TKcSubObject() override;  // TKSubObjectDtor: detached; the owner cell released

    void UndoableDelete() override;  // detached undoably, then deleted undoably
    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return classId; }
    uint32_t GetNestMask() override;  // the owner's, 0 without one
    void Release(uint16_t mode) override;  // the owner's, then its own
    void AddRef(uint16_t mode) override;  // the owner's, then its own
    void LastRelease(uint16_t mode) override;  // RequestDeletion
    // Mode 0: one "Delete SubObject" task deletes it later, when its use count is still 0.
    virtual void RequestDeletion(uint16_t mode);
    // The container of the first owner up the chain that is no sub-object.
    virtual TKcNRoot* GetContainer();

    TKcSubObjectNamePart namePart{this};
    TKcObject* owner;  // raw
    uint32_t member;
    TKPtrCell ownerCell;  // watched, counted
    TKClassId classId = 0;
    TKcTask* deletion = nullptr;
};

// The proxy: called by number through its forwarders 1 to 80.
class TKcSubObjectProxy : public TKcSubObject {
public:
    struct Number {
        uint32_t number;
        uint32_t id;
    };
    // numbers: pairs ending with a zero number.
    TKcSubObjectProxy(TKcObject* owner, uint32_t member, const Number* numbers, uint16_t mode);
    void* CastTo(TKClassId id) override;  // also every class part of its number table
    // Forwarder n (1 to 80): InvokeByNumber with n; other numbers do nothing.
    void Forward(uint32_t n, const TKSubObjectRequest& request, TKValue* value, uint32_t flags);
    // The member of the number read, called or set on the owner; a number missing from the
    // table flags the value 0x40 and calls nothing.
    void InvokeByNumber(const TKSubObjectRequest& request, TKValue* value, uint32_t number, uint32_t flags);
    std::vector<Number> numbers;
};

TKcObject* TKSubObjectOwner(TKcSubObject* object);
void TKSubObjectSetOwner(TKcSubObject* object, TKcObject* owner);  // no count changes
// Mode 0 empties the owner cell, 0x2000 undoably; other modes do nothing.
void TKSubObjectDetach(TKcSubObject* object, uint16_t mode);
// The member's name from the member registry, or null.
const char* TKSubObjectName(TKcSubObject* object);
// Requests 256 and 257: the dotted path of the levels from the outermost owner that is no
// sub-object, behind the name of its document; 260: the document's name in brackets. Other
// requests go to the object-interface part.
void TKSubObjectFullName(TKcSubObject* object, uint32_t request, TKValue* value);
