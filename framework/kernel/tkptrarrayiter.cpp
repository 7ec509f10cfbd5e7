// The iterator of pointer arrays: an index that follows insertions, removals and moves.
#include "framework/kernel/tkptrarray.h"

TKcPtrArrayIter::TKcPtrArrayIter(TKcPtrArrayBase* a, uint16_t mode) : TKcBasicObject(kTKModeBase), array(a)
{
    nextIter = a->firstIter;
    if (nextIter) nextIter->prevIter = this;
    a->firstIter = this;
    TKConstructed(this, mode);
}

TKcPtrArrayIter::~TKcPtrArrayIter() { Forget(); }

void* TKcPtrArrayIter::CastTo(TKClassId id)
{
    if (id == kTKIterIfaceId) return static_cast<TKcIterIface*>(this);
    return TKcObject::CastTo(id);
}

TKcObject* TKcPtrArrayIter::RemoveCurrent(uint16_t mode)
{
    return array ? array->RemoveRange(index, 1, mode) : nullptr;
}

void TKcPtrArrayIter::DeleteCurrent(uint16_t mode)
{
    if (array) array->DeleteRange(index, 1, mode);
}

TKcObject* TKcPtrArrayIter::Next(int32_t step)
{
    if (!array) return nullptr;
    index += step;
    return array->At(index);
}

TKcObject* TKcPtrArrayIter::Prev(int32_t step)
{
    if (!array) return nullptr;
    index -= step;
    return array->At(index);
}

TKcObject* TKcPtrArrayIter::First()
{
    if (!array) return nullptr;
    index = 0;
    return array->At(0);
}

TKcObject* TKcPtrArrayIter::Last()
{
    if (!array) return nullptr;
    index = array->last;
    return array->At(index);
}

TKcObject* TKcPtrArrayIter::Current() { return array ? array->At(index) : nullptr; }

void TKcPtrArrayIter::Forget()
{
    if (array) {
        if (prevIter)
            prevIter->nextIter = nextIter;
        else if (array->firstIter == this)
            array->firstIter = nextIter;
        if (nextIter) nextIter->prevIter = prevIter;
    }
    nextIter = prevIter = nullptr;
    array = nullptr;
    index = kTKIndexNone;
}

void TKcPtrArrayIter::OnArrayChange(int32_t first, int32_t last, TKArrayChange kind, uint32_t count)
{
    switch (kind) {
    case kTKArrayInserted:
        if (index >= first && index <= last) ++index;
        break;
    case kTKArrayRemoved:
        // Entries behind the range moved down by the count; one on a removed entry now
        // stands on the entry that followed it.
        if (index >= first + int32_t(count))
            index -= int32_t(count);
        else if (index >= first)
            index = first > last ? last : first;
        break;
    case kTKArrayMoved:
        // The moved entry goes from first to last; those between close up behind it.
        if (index == first)
            index = last;
        else if (first < last && index > first && index <= last)
            --index;
        else if (last < first && index >= last && index < first)
            ++index;
        break;
    }
}
