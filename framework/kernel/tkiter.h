// Iterators: the iterator-interface part that collections are walked through, and the
// iterator of ring lists, which stays valid while its list changes. A walk is Current, then
// Next until null; removing the current link during the walk does not skip the next one.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklist.h"

#include <cstdint>

// The iterator-interface part (trait kTKIterIfaceId).
class TKcIterIface {
public:
    virtual void* CastTo(TKClassId id);  // this part for kTKIterIfaceId, else null
    virtual TKcObject* GetNamedObject() = 0;  // the iterator
    virtual TKcObject* Next() = 0;  // the next entry, null at the end
    virtual TKcObject* First() = 0;  // the first entry, null when empty

protected:
    ~TKcIterIface() = default;
};

// Bit of the iterator's flags: the list has already moved the current link forward.
inline constexpr uint32_t kTKIterMoved = 0x1;

class TKcListIter : public TKcBasicObject, public TKcIterIface {
public:
    // Registers on the list and stands on its first link (the sentinel when empty).
    TKcListIter(TKcList* list, uint16_t mode);
    ~TKcListIter() override;  // leaves the list's chain

    void* CastTo(TKClassId id) override;  // itself for 0 only
    TKcObject* GetNamedObject() override { return this; }

    virtual TKcObject* RemoveCurrent(uint16_t mode);  // the list's Remove of the current link
    virtual TKcObject* DeleteCurrent(uint16_t mode);  // the list's Delete of the current link
    TKcObject* Next() override;
    virtual TKcObject* Next(uint16_t mode);  // saves its place undoably first
    virtual TKcObject* Prev();
    virtual TKcObject* Prev(uint16_t mode);
    TKcObject* First() override { return First(0); }
    virtual TKcObject* First(uint16_t mode);
    virtual TKcObject* Last();
    virtual TKcObject* Last(uint16_t mode);
    virtual TKcObject* Current();  // null while the list moved it forward
    virtual void Forget();  // the list is gone
    virtual void OnListChange(const TKListChange& change);

    TKcListIter* nextIter = nullptr;  // the list's chain of iterators
    TKcListIter* prevIter = nullptr;
    TKListLink* current = nullptr;
    TKcList* list = nullptr;
    uint32_t iterFlags = 0;

private:
    void SavePlace(uint16_t mode);
    TKcObject* Step(TKListLink* to);
};
