// Pointer arrays: growth, insertion, removal, replacement and moves, with their undo records.
#include "framework/kernel/tkptrarray.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>
#include <cstring>

namespace {

// Entries one removal record holds; longer ranges are removed in several steps.
constexpr uint32_t kMaxPerRecord = 4096;

bool Recording(uint16_t mode) { return mode == kTKUndoMode && !TKUndoIsSuspended(); }

struct InsertRecord {
    int32_t position;
    TKcPtrArrayBase* array;
};

void UndoInsert(void* payload)
{
    auto* r = static_cast<InsertRecord*>(payload);
    r->array->RemoveRange(r->position, 1, 0);
}

struct RemoveRecord {
    int32_t start;
    uint32_t count;
    TKcPtrArrayBase* array;
    TKcObject* entries[1];
};

void UndoRemove(void* payload)
{
    auto* r = static_cast<RemoveRecord*>(payload);
    for (uint32_t i = r->count; i-- > 0;) r->array->Insert(r->entries[i], r->start - 1, 0);
}

struct SetRecord {
    int32_t index;
    TKcPtrArrayBase* array;
    TKcObject* old;
};

void UndoSet(void* payload)
{
    auto* r = static_cast<SetRecord*>(payload);
    r->array->storage[r->index] = r->old;
}

struct MoveRecord {
    TKcPtrArrayBase* array;
    int32_t from;
    int32_t to;
};

void UndoMove(void* payload)
{
    auto* r = static_cast<MoveRecord*>(payload);
    r->array->MoveEntry(r->to, r->from);
    r->array->TellIterators(r->to, r->from, kTKArrayMoved, 1);
}

void ReleaseArray(void* payload) { delete *static_cast<TKcPtrArrayBase**>(payload); }

// The entries of a range, kept while they are disposed of.
struct Taken {
    TKcObject** entries;
    ~Taken() { TKMemFree(entries); }
};

}  // namespace

TKcPtrArrayBase::TKcPtrArrayBase(uint32_t cap, uint32_t max, uint32_t step, uint32_t, uint32_t f, uint16_t m)
    : mode(m),
      maximum(max),
      capacity(cap),
      growStep(step),
      flags((f & ~kTKArrayForeignStorage) | kTKArrayEmpty)
{
    if (capacity) {
        storage = static_cast<TKcObject**>(TKMemAlloc(kTKGeneralPool, capacity * uint32_t(sizeof(TKcObject*)),
                                                      kTKMemZeroFill, kTKCleanupKeep));
    }
}

TKcPtrArrayBase::~TKcPtrArrayBase()
{
    if ((flags & kTKArrayOwnsEntries) && Count()) {
        for (int32_t i = 0; i <= last; ++i) delete storage[i];
    }
    if (!(flags & kTKArrayForeignStorage)) TKMemFree(storage);
    while (firstIter) firstIter->Forget();
}

void* TKcPtrArrayBase::operator new(std::size_t size)
{
    return TKMemAlloc(kTKGeneralPool, uint32_t(size), kTKMemZeroFill, kTKCleanupKeep);
}

void TKcPtrArrayBase::operator delete(void* block) { TKMemFree(block); }

void TKcPtrArrayBase::TellIterators(int32_t first, int32_t lastIndex, TKArrayChange kind, uint32_t count)
{
    for (TKcPtrArrayIter* it = firstIter; it;) {
        TKcPtrArrayIter* next = it->nextIter;
        it->OnArrayChange(first, lastIndex, kind, count);
        it = next;
    }
}

void TKcPtrArrayBase::MoveEntry(int32_t from, int32_t to)
{
    TKcObject* entry = storage[from];
    if (from < to)
        std::memmove(storage + from, storage + from + 1, size_t(to - from) * sizeof(TKcObject*));
    else
        std::memmove(storage + to + 1, storage + to, size_t(from - to) * sizeof(TKcObject*));
    storage[to] = entry;
}

TKcObject* TKcPtrArrayBase::RemoveAll(uint16_t m) { return RemoveRange(0, Count(), m); }
void TKcPtrArrayBase::DeleteAll(uint16_t m) { DeleteRange(0, Count(), m); }
TKcObject* TKcPtrArrayBase::RemoveFirst(uint32_t count, uint16_t m) { return RemoveRange(0, count, m); }
void TKcPtrArrayBase::DeleteFirst(uint32_t count, uint16_t m) { DeleteRange(0, count, m); }

TKcObject* TKcPtrArrayBase::RemoveLast(uint32_t count, uint16_t m)
{
    count = std::min(count, Count());
    return RemoveRange(int32_t(Count() - count), count, m);
}

void TKcPtrArrayBase::DeleteLast(uint32_t count, uint16_t m)
{
    count = std::min(count, Count());
    DeleteRange(int32_t(Count() - count), count, m);
}

void TKcPtrArrayBase::Insert(TKcObject* pointer, int32_t after, uint16_t m)
{
    int32_t lastIndex = int32_t(Count()) - 1;
    if (after < kTKIndexEnd || after > lastIndex) TKThrow(kTKErrBadArgument);
    if (Count() == capacity) {
        // Grow by the step, never past the maximum; a full array takes nothing more.
        uint32_t grown = std::min(capacity + growStep, maximum);
        if (grown <= capacity) TKThrow(kTKErrOutOfMemory);
        size_t bytes = size_t(grown) * sizeof(TKcObject*);
        if (flags & kTKArrayForeignStorage) {
            auto* own = static_cast<TKcObject**>(
                TKMemAlloc(kTKGeneralPool, uint32_t(bytes), kTKMemZeroFill, kTKCleanupKeep));
            std::memcpy(own, storage, capacity * sizeof(TKcObject*));
            storage = own;
            flags &= ~kTKArrayForeignStorage;
        } else {
            storage = static_cast<TKcObject**>(
                TKMemRealloc(storage, uint32_t(bytes), kTKMemZeroFill, kTKCleanupKeep));
        }
        capacity = grown;
    }
    int32_t position = after == kTKIndexEnd ? lastIndex + 1 : after + 1;
    if (Recording(m)) {
        auto* r = static_cast<InsertRecord*>(TKUndoAlloc(UndoInsert, nullptr, sizeof(InsertRecord), true));
        *r = {position, this};
        TKUndoCommit();
    }
    std::memmove(storage + position + 1, storage + position,
                 size_t(lastIndex + 1 - position) * sizeof(TKcObject*));
    storage[position] = pointer;
    last = lastIndex + 1;
    flags &= ~kTKArrayEmpty;
    if (position != last) TellIterators(position, last, kTKArrayInserted, 1);
}

void TKcPtrArrayBase::InsertAt(TKcObject* pointer, int32_t index, uint16_t m)
{
    if (index < 0 || index > int32_t(Count())) TKThrow(kTKErrBadArgument);
    Insert(pointer, index - 1, m);
}

void TKcPtrArrayBase::Prepend(TKcObject* pointer, uint16_t m) { Insert(pointer, kTKIndexFront, m); }
void TKcPtrArrayBase::Append(TKcObject* pointer, uint16_t m) { Insert(pointer, kTKIndexEnd, m); }

TKcObject* TKcPtrArrayBase::RemoveRange(int32_t start, uint32_t count, uint16_t m)
{
    if (count == 0 || start < 0 || uint32_t(start) >= Count()) return nullptr;
    count = std::min(count, Count() - uint32_t(start));
    bool record = Recording(m);
    if (record && count > kMaxPerRecord) {
        // From the back, so that each step stands on its own in the log.
        TKcObject* result = nullptr;
        for (uint32_t done = 0; done < count;) {
            uint32_t n = std::min(kMaxPerRecord, count - done);
            TKcObject* removed = RemoveRange(start + int32_t(count - done - n), n, m);
            if (done == 0) result = removed;
            done += n;
        }
        return result;
    }
    int32_t end = start + int32_t(count);  // first entry behind the range
    if (record) {
        size_t bytes = offsetof(RemoveRecord, entries) + count * sizeof(TKcObject*);
        auto* r = static_cast<RemoveRecord*>(TKUndoAlloc(UndoRemove, nullptr, bytes, true));
        r->start = start;
        r->count = count;
        r->array = this;
        std::memcpy(r->entries, storage + start, count * sizeof(TKcObject*));
        TKUndoCommit();
    }
    TKcObject* result = storage[end - 1];
    std::memmove(storage + start, storage + end, size_t(last + 1 - end) * sizeof(TKcObject*));
    std::fill(storage + last + 1 - count, storage + last + 1, nullptr);
    last -= int32_t(count);
    if (last < 0) {
        last = -1;
        flags |= kTKArrayEmpty;
    }
    TellIterators(start, last, kTKArrayRemoved, count);
    return result;
}

void TKcPtrArrayBase::DeleteRange(int32_t start, uint32_t count, uint16_t m)
{
    if (count == 0 || start < 0 || uint32_t(start) >= Count()) return;
    count = std::min(count, Count() - uint32_t(start));
    Taken taken{static_cast<TKcObject**>(
        TKMemAlloc(kTKGeneralPool, count * uint32_t(sizeof(TKcObject*)), 0, kTKCleanupKeep))};
    std::memcpy(taken.entries, storage + start, count * sizeof(TKcObject*));
    RemoveRange(start, count, m);
    for (uint32_t i = 0; i < count; ++i) {
        TKcObject* entry = taken.entries[i];
        if (!entry) continue;
        if (m == kTKUndoMode)
            entry->UndoableDelete();
        else
            delete entry;
    }
}

TKcObject* TKcPtrArrayBase::Set(int32_t index, TKcObject* pointer, uint16_t m)
{
    if (index < 0 || uint32_t(index) >= Count()) TKThrow(kTKErrBadArgument);
    TKcObject* old = storage[index];
    if (Recording(m)) {
        auto* r = static_cast<SetRecord*>(TKUndoAlloc(UndoSet, nullptr, sizeof(SetRecord), true));
        *r = {index, this, old};
        TKUndoCommit();
    }
    storage[index] = pointer;
    return old;
}

void TKcPtrArrayBase::Move(int32_t index, int32_t target, uint16_t m)
{
    if (index == target) return;
    if (index < 0 || index > last || Count() == 0 || target < kTKIndexEnd || target > last)
        TKThrow(kTKErrBadArgument);
    int32_t to = target == kTKIndexFront ? 0
                 : target == kTKIndexEnd ? last
                 : target < index        ? target + 1
                                         : target;
    if (to == index) return;
    if (Recording(m)) {
        auto* r = static_cast<MoveRecord*>(TKUndoAlloc(UndoMove, nullptr, sizeof(MoveRecord), true));
        *r = {this, index, to};
        TKUndoCommit();
    }
    MoveEntry(index, to);
    TellIterators(index, to, kTKArrayMoved, 1);
}

void TKcPtrArrayBase::MoveTo(int32_t index, int32_t targetIndex, uint16_t m)
{
    int32_t target = targetIndex < 0 || targetIndex > last ? kTKIndexNone
                     : targetIndex == 0                    ? kTKIndexFront
                                                           : targetIndex - 1;
    Move(index, target, m);
}

TKcPtrArrayIter* TKcPtrArrayBase::NewIterator()
{
    TKcPtrArrayIter* it = nullptr;
    if (TKCatch([&] { it = new (kTKAllocTracked, kTKGeneralPool) TKcPtrArrayIter(this, 0); })) return nullptr;
    return it;
}

void TKcPtrArray::DeleteUndoable()
{
    if (TKUndoIsSuspended()) {
        delete this;
        return;
    }
    *static_cast<TKcPtrArrayBase**>(TKUndoAlloc(nullptr, ReleaseArray, sizeof(TKcPtrArrayBase*), true)) =
        this;
    TKUndoCommit();
}

int32_t TKPtrArrayIndexOf(const TKcPtrArrayBase* array, const TKcObject* pointer)
{
    for (int32_t i = 0; i < int32_t(array->Count()); ++i) {
        if (array->storage[i] == pointer) return i;
    }
    return kTKIndexNone;
}
