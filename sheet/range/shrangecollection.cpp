// The range collection: made by a range's view interface, its casts and its range-or-collection
// part over its member ranges.
#include "sheet/range/shrangecollection.h"

#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

namespace {

// A protected cell of the range on a protected sheet (the range's own protection test).
uint32_t RangeProtected(TDcRange* range)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0) return 0;
    return SHRangeTestBit80(ws->cadb, e[2], e[0], e[1], e[5], e[3], e[4]) ? 1 : 0;
}

void ReplyTrue(TKValue* value)
{
    TKValueClear(value);
    TKValueSet(value, 1, kTKValBool);
    value->flags = 0;
}

}  // namespace

void SHcRangeOrCollection::IsARange(TKValue* value) { ReplyTrue(value); }

void SHcRangeOrCollection::IsACollection(TKValue* value) { ReplyTrue(value); }

uint32_t SHcRangeOrCollection::Protected()
{
    for (int32_t i = 0, n = set_->memberPart.Count(); i < n; ++i)
        if (TDcRange* member = SHRangeOf(set_->memberPart.At(i)))
            if (uint32_t answer = RangeProtected(member)) return answer;
    return 0;
}

void* SHcRangeCollection::CastTo(TKClassId id)
{
    if (void* part = TKcViewDSet::CastTo(id)) return part;
    return id == kSHTraitRangeOrCollection ? &rangeOrCollection : nullptr;
}

TKcObject* TDcRange::ViewPart::NewViewSet(uint16_t cleanupMode)
{
    return new (TKAllocType(cleanupMode), kTKGeneralPool) SHcRangeCollection(range_->owner, cleanupMode);
}
