// The printable parts of ranges and range collections, over what printing lends them.
#include "sheet/range/shprintable.h"

#include "sheet/range/shrange.h"
#include "sheet/range/shrangecollection.h"

namespace {

// Shared by all printable parts. Only the pointer is kept, so the table must stay alive until null
// is set in its place.
const SHPrintHooks* gPrint = nullptr;

TDcRange* FirstMember(SHcRangeCollection* set)
{
    // Null for an empty collection, which both watching methods below then pass over.
    return set->memberPart.Count() > 0 ? SHRangeOf(set->memberPart.At(0)) : nullptr;
}

}  // namespace

void SHSetPrintHooks(const SHPrintHooks* hooks) { gPrint = hooks; }

uint16_t SHcRangePrintable::PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject** printed)
{
    // Without hooks the answer is that printing has finished, so the caller is not left waiting
    // for pages.
    return gPrint ? gPrint->rangePage(range_, request, pageView, printed) : uint16_t(kPRResultFinished);
}

void SHcRangePrintable::StartWatching(TKcListenIface* listener)
{
    if (gPrint) gPrint->startWatching(range_, listener);
}

void SHcRangePrintable::StopWatching(TKcListenIface* listener)
{
    if (gPrint) gPrint->stopWatching(range_, listener);
}

uint16_t SHcCollectionPrintable::PrintPage(PRPageRequest* request, TKcViewData** pageView,
                                           TKcObject** printed)
{
    // The whole collection goes to the hook, unlike watching, which uses one member.
    return gPrint ? gPrint->collectionPage(set_, request, pageView, printed) : uint16_t(kPRResultFinished);
}

void SHcCollectionPrintable::StartWatching(TKcListenIface* listener)
{
    // The first member is looked up again in StopWatching, so it has to stay the same in between
    // for both calls to reach one range.
    if (TDcRange* first = FirstMember(set_)) first->printable.StartWatching(listener);
}

void SHcCollectionPrintable::StopWatching(TKcListenIface* listener)
{
    if (TDcRange* first = FirstMember(set_)) first->printable.StopWatching(listener);
}
