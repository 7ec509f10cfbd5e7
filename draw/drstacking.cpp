// Moving a drawn object within its collection's stacking order.
#include "draw/drstacking.h"

#include "draw/drobject.h"
#include "framework/kernel/tkptrarray.h"

void DRRestackIn(TKcPtrArray* collection, DRcDrawObject* object, int32_t after, uint16_t zone)
{
    const int32_t at = TKPtrArrayIndexOf(collection, object);
    if (at == kTKIndexNone) return;
    collection->RemoveRange(at, 1, zone);
    if (after > at) --after;
    collection->Insert(object, after, zone);
}
