// The frequently used category: entries added in category-and-number order and removed again,
// never down to an empty list.
#include "udf/udf_internal.h"

// Keeps a flag on each entry and the linked list of the frequent category in step, so that the
// flag answers membership without a search of the list.
int UFFormatIsFlagged(UFcFmtMgr* manager, uint32_t number)
{
    UFcFormat* entry = UFMgrFormatAt(manager, number);
    return entry && (entry->flags & kUFEntryFrequent) ? 1 : 0;
}

bool UFMgrSetFrequentlyUsed(UFcFmtMgr* manager, uint32_t number, bool on)
{
    UFcFormat* entry = UFMgrFormatAt(manager, number);
    UFcCategory* frequent = UFMgrCategoryAt(manager, kUFCategoryFrequent);
    if (!entry || !frequent || on == ((entry->flags & kUFEntryFrequent) != 0)) return false;
    UFcLinkList& list = frequent->entries;
    if (on) {
        uint32_t at = 0;
        // Stops at the first entry that sorts after the new one; if there is none, at equals count
        // and InsertAt appends.
        for (; at < list.count; ++at) {
            auto* other = static_cast<UFcFormat*>(list.At(at));
            if (other->category > entry->category ||
                (other->category == entry->category && other->number > number))
                break;
        }
        list.InsertAt(at, entry);
        entry->flags |= kUFEntryFrequent;
    } else {
        if (list.count <= 1) return false;
        list.Remove(entry);
        entry->flags &= ~kUFEntryFrequent;
    }
    // Cached name lists still show the old membership and must be built again on the next request.
    UFMgrDropNameLists(manager, true);
    return true;
}
