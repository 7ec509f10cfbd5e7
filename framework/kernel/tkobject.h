// The root classes of every framework object: TKcObject (header and the framework's
// virtual operations), TKcBasicObject, TKcRefCountObj (use and reference counts) and
// TKcSafeObj (empties the pointer cells that hold it and tells their targets when it dies).
// Objects are made with `new (type, pool) TKcFoo(..., mode)` and deleted with `delete`
// (the deleting destructor with flags 3) or through UndoableDelete.
#pragma once

#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"

#include <cstddef>
#include <cstdint>

struct TKArchiveRecord;
struct TKPtrCell;

class TKcObject {
public:
    // Mode 0x1000: an object TKNew did not make (flags 0); otherwise TKConstructed (mode).
    explicit TKcObject(uint16_t mode);

    // The framework's operations, in their order.
    virtual void UndoableDelete();  // made by TKNew: handed to the undo log
    virtual void Save(TKArchiveRecord* record);  // nothing
    virtual void Load(TKArchiveRecord* record);  // nothing
    virtual void* CastTo(TKClassId id);  // itself for 0 (a TKcObject*), else null
    virtual TKcObject* GetNamedObject();  // itself
    virtual ~TKcObject();  // deleting destructor: `delete` frees
    virtual void* QueryIface(TKClassId id);  // CastTo (id)
    virtual void Reserved();  // nothing
    virtual TKClassId GetClassId();  // 0
    virtual uint32_t GetOleClassTag();  // 0
    virtual void NoteModified(uint32_t changed, uint32_t b);  // nothing
    virtual uint32_t GetNestMask();  // 0

    TKcObject(const TKcObject&) = delete;
    TKcObject& operator=(const TKcObject&) = delete;

    // Allocation goes through TKNew; a constructor that raises gets its block freed.
    static void* operator new(std::size_t size, TKAllocType type, TKPoolId pool);
    static void operator delete(void* block, TKAllocType type, TKPoolId pool);
    static void operator delete(void* block);  // TKDelete

    uint16_t flags = 0;  // allocation code written by TKNew (tknew.h bits)
    const char* classTag = "Root";  // four characters; informational
};

class TKcBasicObject : public TKcObject {
public:
    explicit TKcBasicObject(uint16_t mode) : TKcObject(mode) {}
};

class TKcRefCountObj : public TKcBasicObject {
public:
    // Counted operations, after the object's.
    virtual void Release(uint16_t mode);  // lowers both counts; LastRelease when the use count falls 1 -> 0
    virtual void AddRef(uint16_t mode);  // raises both counts; undone by Release (0)
    virtual void LastRelease(uint16_t mode);  // nothing; self-deleting classes override it
    // Writes the object's number in this save (numbered once per pass) as a 32-bit word.
    virtual void SaveReference(TKArchiveRecord* record);
    virtual void SetLoadNumber(TKArchiveRecord* record);  // marks the object in this load's pass

    void Save(TKArchiveRecord* record) override;  // the persistence header (tag 256)
    void Load(TKArchiveRecord* record) override;  // reads the header when one follows
    void* CastTo(TKClassId id) override;  // kTKcRefCountObjId and 0

    int32_t useCount = 0;  // decides LastRelease
    uint32_t pendingUndoReleases = 0;  // Release (0x2000) records still in the log
    uint32_t saveId = 0;  // number in the archive being written
    uint32_t savePass = 0;  // the pass that gave saveId
    uint32_t loadPass = 0;  // the pass the object was last marked in
    uint32_t savedPass = 0;  // the pass that last saved it
    uint32_t refCount = 0;  // informational

protected:
    TKcRefCountObj() : TKcBasicObject(kTKModeBase) {}
};

class TKcSafeObj : public TKcRefCountObj {
public:
    void UndoableDelete() override;  // tells, detaches its cells undoably, hands itself to the log
    void* CastTo(TKClassId id) override;  // kTKcSafeObjId, kTKcRefCountObjId and 0
    ~TKcSafeObj() override;  // tells the cells' targets, empties the cells

    TKPtrCell* cells = nullptr;  // head of the watched cells that hold it

protected:
    TKcSafeObj() = default;
};

// The object as the class `id` names, or null (a null object, or a class it is not). CastTo
// answers a class as the object's TKcObject*, so the pointer is adjusted from there: a
// static_cast straight from the void* would be wrong for every class whose TKcObject base
// is not its first.
template <class T, class From>
T* TKCastTo(From* object, TKClassId id)
{
    return object ? static_cast<T*>(static_cast<TKcObject*>(object->CastTo(id))) : nullptr;
}

// Tells the notice target of every watched cell holding the object, once per deletion:
// TKNoticeDeleted, or TKNoticeDeletedUndoable (deleted with undo, which undo clears again).
void TKSafeObjNotify(TKcSafeObj* object, uint32_t notice);
// Empties every watched cell that holds the object (detached undoably in mode 0x2000).
void TKSafeObjClearCells(TKcSafeObj* object, uint16_t mode);
// Deletes an object: mode 0 outright, 0x2000 undoably, any other mode nothing. The owner is
// not used. The object stays alive for the whole call.
void TKObjectDelete(TKcObject* owner, TKcObject* object, uint16_t mode);
// The frame clean-up for an object (a TKcObject*) whose frame ends or is unwound: tells a
// safe object and deletes it. An object still being built is left to its failing constructor.
void TKObjectAbandon(void* object);

// How windows (objects answering kTKcWindowId) are closed by TKObjectDelete; the window
// framework registers it at start-up. Without it windows are deleted as other objects.
void TKSetWindowCloser(void (*close)(TKcObject* window, uint16_t mode));
