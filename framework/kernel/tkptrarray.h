// Pointer arrays: growable arrays of object pointers that grow by a fixed step up to a
// maximum, with undoable insertion, removal, replacement and moves, and iterators that
// follow the changes. Every change takes an undo mode last (0x2000 records first).
// Index answers: -3 nothing found; as insertion positions -2 after the last entry, -1 before
// the first. User-interface thread only.
#pragma once

#include "framework/kernel/tkiter.h"
#include "framework/kernel/tkobject.h"

#include <cstdint>

inline constexpr int32_t kTKIndexNone = -3;
inline constexpr int32_t kTKIndexEnd = -2;
inline constexpr int32_t kTKIndexFront = -1;

// Bits of an array's flags word.
enum : uint32_t {
    kTKArrayOwnsEntries = 0x08,  // destroys its entries with itself
    kTKArrayForeignStorage = 0x10,  // the storage is not the array's
    kTKArrayEmpty = 0x8000,
};

// How iterators are told of a change: an insertion at first (first..last moved up), a
// removal of count entries from first, a move of the entry at first to last.
enum TKArrayChange : uint32_t { kTKArrayInserted = 0, kTKArrayRemoved = 1, kTKArrayMoved = 2 };

class TKcPtrArrayIter;

class TKcPtrArrayBase {
public:
    // capacity entries now, never more than maximum, growing by growStep; the fifth word
    // is ignored. Raises out of memory when the storage cannot be had.
    TKcPtrArrayBase(uint32_t capacity, uint32_t maximum, uint32_t growStep, uint32_t ignored, uint32_t flags,
                    uint16_t mode);
    // Destroys owned entries, frees its storage unless foreign, lets its iterators go.
    virtual ~TKcPtrArrayBase();
    TKcPtrArrayBase(const TKcPtrArrayBase&) = delete;
    TKcPtrArrayBase& operator=(const TKcPtrArrayBase&) = delete;

    // Arrays made on their own live in the general pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    virtual TKcObject* RemoveAll(uint16_t mode);
    virtual void DeleteAll(uint16_t mode);
    virtual TKcObject* RemoveFirst(uint32_t count, uint16_t mode);
    virtual TKcObject* RemoveLast(uint32_t count, uint16_t mode);  // at most every entry
    virtual void DeleteFirst(uint32_t count, uint16_t mode);
    virtual void DeleteLast(uint32_t count, uint16_t mode);
    // Puts the pointer after the index (-1 first, -2 last). A full array at its maximum,
    // or an index outside -2..last, raises and changes nothing.
    virtual void Insert(TKcObject* pointer, int32_t after, uint16_t mode);
    virtual void InsertAt(TKcObject* pointer, int32_t index, uint16_t mode);  // index 0..last+1
    virtual void Prepend(TKcObject* pointer, uint16_t mode);
    virtual void Append(TKcObject* pointer, uint16_t mode);
    // Takes out up to count entries from start; returns the last one removed, or null.
    virtual TKcObject* RemoveRange(int32_t start, uint32_t count, uint16_t mode);
    // RemoveRange, then each entry goes: undoably in mode 0x2000, deleted otherwise.
    virtual void DeleteRange(int32_t start, uint32_t count, uint16_t mode);
    // Stores the pointer at the index; returns the old one. Raises for an index outside 0..last.
    virtual TKcObject* Set(int32_t index, TKcObject* pointer, uint16_t mode);
    // Moves the entry at index right after target (-1 the front, -2 the end).
    virtual void Move(int32_t index, int32_t target, uint16_t mode);
    virtual void MoveTo(int32_t index, int32_t targetIndex, uint16_t mode);  // Move after targetIndex - 1
    virtual TKcPtrArrayIter* NewIterator();  // owned by the caller (delete); null when out of memory

    uint32_t Count() const { return (flags & kTKArrayEmpty) ? 0 : uint32_t(last + 1); }
    TKcObject* At(int32_t index) const
    {
        return index >= 0 && index <= last && !(flags & kTKArrayEmpty) ? storage[index] : nullptr;
    }
    void TellIterators(int32_t first, int32_t last, TKArrayChange kind, uint32_t count);
    void MoveEntry(int32_t from, int32_t to);  // no records, no notices

    uint16_t mode;
    TKcPtrArrayIter* firstIter = nullptr;
    uint32_t maximum;
    int32_t last = -1;  // meaningful while the empty flag is clear
    uint32_t capacity;
    uint32_t growStep;
    uint32_t reserved = 0;
    uint32_t flags;
    TKcObject** storage = nullptr;
};

class TKcPtrArray : public TKcPtrArrayBase {
public:
    using TKcPtrArrayBase::TKcPtrArrayBase;
    // Hands the array to the undo log; it is destroyed when the log discards the record.
    virtual void DeleteUndoable();
};

int32_t TKPtrArrayIndexOf(const TKcPtrArrayBase* array, const TKcObject* pointer);  // or -3

class TKcPtrArrayIter : public TKcBasicObject, public TKcIterIface {
public:
    TKcPtrArrayIter(TKcPtrArrayBase* array, uint16_t mode);  // registers, index 0
    ~TKcPtrArrayIter() override;

    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return this; }

    virtual TKcObject* RemoveCurrent(uint16_t mode);
    virtual void DeleteCurrent(uint16_t mode);
    TKcObject* Next() override { return Next(1); }
    virtual TKcObject* Next(int32_t step);  // null past the last entry
    virtual TKcObject* Prev(int32_t step);  // null below 0
    TKcObject* First() override;  // index 0
    virtual TKcObject* Last();
    virtual TKcObject* Current();
    virtual void Forget();  // the array is gone: index -3
    virtual void OnArrayChange(int32_t first, int32_t last, TKArrayChange kind, uint32_t count);

    TKcPtrArrayIter* nextIter = nullptr;
    TKcPtrArrayIter* prevIter = nullptr;
    int32_t index = 0;
    TKcPtrArrayBase* array;
};
