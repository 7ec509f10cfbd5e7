// Sorted lists: growth in steps of 32 items, lazy sorting by diminishing gaps, binary search in
// the single-cell part or the rest, and compaction of released items.
#include "core/cellmgr/cmsortlist.h"

#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <cstring>

namespace {

// Keeps arrays of item pointers in order for whichever list is current, doing the work as late as
// it can. An append only marks the list unsorted, and released items stay until a compaction.
// Walking, searching and sorted inserting settle both marks first, compaction before sorting,
// because they rely on positions. Callers reserve room and then insert. A list chosen by number
// stays current after the call, so removal, sorting and searching act on the list chosen last.
CMSortedList g_lists[2];
CMSortedList* g_current = &g_lists[0];

void Select(int number)
{
    // A number that names no store list, such as -1, leaves g_current alone; that is how a file's
    // own list is reached after CMSortedListSelect.
    if (CMSortedList* list = CMSortedListAt(number)) g_current = list;
}

// The first item that is not single-cell, found by binary search of a sorted two-part list.
uint32_t SplitOf(const CMSortedList& l)
{
    // Items before lo are single-cell and items from hi on are not. With five items, three of them
    // single-cell, mid runs 2, 4, 3 and the result is 3.
    uint32_t lo = 0, hi = l.count;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (l.singleCell(l.items[mid]))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Where an item belongs in its part of the sorted list, by the sort compare (the search compare
// takes a key, not an item): the first equal item's position, or the complement of the place.
int32_t PositionOf(const CMSortedList& l, const void* item, bool single)
{
    uint32_t lo = 0, hi = l.count;
    // The conditional picks the bound to narrow: a single-cell item searches 0 to split, any other
    // split to count.
    if (l.twoPart) (single ? hi : lo) = l.split;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (l.sortCompare(l.items[mid], item) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The complement keeps a missing item apart from a found one even at place 0: ~0 is -1, and
    // place 2 gives -3.
    return lo < l.count && l.sortCompare(l.items[lo], item) == 0 ? int32_t(lo) : ~int32_t(lo);
}

}  // namespace

// Overwrites the whole struct without freeing, so a list that still holds an array must go through
// CMSortedListFreeItems first.
void CMSortedListInit(CMSortedList* list, int (*sortCompare)(const void*, const void*),
                      int (*searchCompare)(const void*, const void*), uint8_t (*kindOf)(const void*),
                      bool (*singleCell)(const void*), bool twoPart, uint8_t releasedKind)
{
    *list = CMSortedList{};
    list->sortCompare = sortCompare;
    list->searchCompare = searchCompare;
    list->kindOf = kindOf;
    list->singleCell = singleCell;
    list->twoPart = twoPart;
    list->releasedKind = releasedKind;
}

CMSortedList* CMSortedListAt(int number)
{
    return number == kCMRangeNameList || number == kCMLinkNameList ? &g_lists[number] : nullptr;
}

// Null falls back to list 0, so g_current is never null and the operations use it unchecked.
void CMSortedListSelect(CMSortedList* list) { g_current = list ? list : &g_lists[0]; }
CMSortedList* CMSortedListCurrent() { return g_current; }

uint32_t CMSortedListReserve(int list)
{
    Select(list);
    CMSortedList& l = *g_current;
    // Compaction may open up slots, which can make growing unnecessary.
    if (l.needsCompaction) CMSortedListCompact();
    if (l.count < l.capacity) return 0;
    uint32_t capacity = l.capacity + kCMSortedListStep;
    // The limit is 511 steps of 32, so the last permitted growth lands exactly on it.
    if (capacity > kCMSortedListMax) return kCMErrOutOfMemory;
    // The old array stays in place until the new one is filled, so a failed allocation leaves the
    // list as it was.
    auto* items = static_cast<void**>(CMHeapAlloc(CMDataHeap(), capacity * sizeof(void*)));
    if (!items) return kCMErrOutOfMemory;
    if (l.count) std::memcpy(items, l.items, l.count * sizeof(void*));
    if (l.items) CMHeapFree(CMDataHeap(), l.items, l.capacity * sizeof(void*));
    l.items = items;
    l.capacity = capacity;
    return 0;
}

void CMSortedListInsert(void* item, int list, uint32_t sorted)
{
    Select(list);
    CMSortedList& l = *g_current;
    if (l.count >= l.capacity) return;  // the caller's reservation failed
    uint32_t at = l.count;
    if (sorted && l.count) {
        // Both steps move items and may change count, so they must come before the position is
        // looked up.
        if (l.needsCompaction) CMSortedListCompact();
        if (l.unsorted) CMSortedListSort();
        bool single = l.twoPart && l.singleCell(item);
        int32_t found = PositionOf(l, item, single);
        if (found >= 0)
            l.unsorted = 1;
        else
            found = ~found;
        at = uint32_t(found);
        std::memmove(&l.items[at + 1], &l.items[at], (l.count - at) * sizeof(void*));
        // A single-cell item lands at or before the split, which pushes the rest back by one.
        if (single) ++l.split;
    } else {
        // The split is not updated for an append; the mark makes the next sort find it again.
        l.unsorted = 1;
    }
    l.items[at] = item;
    ++l.count;
}

void CMSortedListRemove(const void* item)
{
    CMSortedList& l = *g_current;
    // Compares addresses rather than contents, so the scan also works while the list is unsorted.
    for (uint32_t i = 0; i < l.count; ++i) {
        if (l.items[i] != item) continue;
        std::memmove(&l.items[i], &l.items[i + 1], (l.count - i - 1) * sizeof(void*));
        --l.count;
        if (l.twoPart && i < l.split) --l.split;
        return;
    }
}

int32_t CMSortedListWalk(int32_t (*callback)(void* item, void* argument), void* argument, int list)
{
    Select(list);
    CMSortedList& l = *g_current;
    if (l.needsCompaction) CMSortedListCompact();
    if (l.unsorted) CMSortedListSort();
    for (uint32_t i = 0; i < l.count; ++i) {
        int32_t answer = callback(l.items[i], argument);
        if (answer == 1) return 0;
        if (answer) return answer;
    }
    return 0;
}

CMSortedList* CMSortedListSort()
{
    CMSortedList& l = *g_current;
    // Ten items are sorted with gaps 5, 2 and 1; the last pass is a plain insertion sort. Equal
    // items may change their relative order.
    for (uint32_t gap = l.count / 2; gap > 0; gap /= 2)
        for (uint32_t i = gap; i < l.count; ++i)
            for (uint32_t j = i; j >= gap && l.sortCompare(l.items[j - gap], l.items[j]) > 0; j -= gap) {
                void* t = l.items[j];
                l.items[j] = l.items[j - gap];
                l.items[j - gap] = t;
            }
    // The binary search in SplitOf needs sortCompare to have put the single-cell items in front.
    l.split = l.twoPart ? SplitOf(l) : 0;
    l.unsorted = 0;
    return &l;
}

int32_t CMSortedListSearch(const void* key, uint32_t singleCell)
{
    CMSortedList& l = *g_current;
    if (l.needsCompaction) CMSortedListCompact();
    if (l.unsorted) CMSortedListSort();
    uint32_t lo = 0, hi = l.count;
    if (l.twoPart) (singleCell ? hi : lo) = l.split;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        int c = l.searchCompare(l.items[mid], key);
        if (c < 0) {
            lo = mid + 1;
        } else if (c > 0) {
            hi = mid;
        } else {
            // The first of equal items, so that walks from it see them all.
            while (mid > (l.twoPart && !singleCell ? l.split : 0) &&
                   l.searchCompare(l.items[mid - 1], key) == 0)
                --mid;
            return int32_t(mid);
        }
    }
    // An empty list gives -1, the complement of place 0.
    return ~int32_t(lo);
}

CMSortedList* CMSortedListCompact()
{
    CMSortedList& l = *g_current;
    uint32_t kept = 0, split = 0;
    // kept never passes i, so the array can be packed in place. The survivors keep their relative
    // order and need no new sort.
    for (uint32_t i = 0; i < l.count; ++i) {
        if (l.kindOf(l.items[i]) == l.releasedKind) continue;
        if (l.twoPart && i < l.split) ++split;
        l.items[kept++] = l.items[i];
    }
    l.count = kept;
    l.split = split;
    l.needsCompaction = 0;
    return &l;
}

void CMSortedListFreeItems(CMSortedList* list)
{
    // Only the pointer array is freed, not the items it names; the routines stay set, so the list
    // can be filled again.
    if (list->items) CMHeapFree(CMDataHeap(), list->items, list->capacity * sizeof(void*));
    list->items = nullptr;
    list->capacity = list->count = list->split = 0;
    list->unsorted = list->needsCompaction = 0;
}
