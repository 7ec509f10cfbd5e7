// Sorted lists of the store: growable arrays of item pointers kept in order by a compare
// routine, sorted lazily after appends and purged lazily of released items. The store has two
// numbered lists (0 the range names of loaded files, 1 the names read from linked files);
// each loaded file has its attachment index. One list is current: the operations work on it,
// and those that take a list number make it current first (-1 keeps the current one).
#pragma once

#include <cstdint>

inline constexpr uint32_t kCMSortedListStep = 32;  // items added by every growth
inline constexpr uint32_t kCMSortedListMax = 16352;  // items of a list at most
inline constexpr int kCMRangeNameList = 0;
inline constexpr int kCMLinkNameList = 1;

struct CMSortedList {
    void** items;  // in "CELLDATAHEAP"
    uint32_t capacity, count;
    uint32_t split;  // single-cell items in front of a two-part list
    int (*sortCompare)(const void* a, const void* b);
    int (*searchCompare)(const void* item, const void* key);
    uint8_t (*kindOf)(const void* item);  // the item's kind nibble
    bool (*singleCell)(const void* item);  // first and last address equal (two-part lists)
    uint8_t unsorted, needsCompaction, twoPart, releasedKind;
};

// An empty list with its routines (a two-part list keeps single-cell items in front).
void CMSortedListInit(CMSortedList* list, int (*sortCompare)(const void*, const void*),
                      int (*searchCompare)(const void*, const void*), uint8_t (*kindOf)(const void*),
                      bool (*singleCell)(const void*), bool twoPart, uint8_t releasedKind);
CMSortedList* CMSortedListAt(int number);  // a list of the store (0 or 1), or null
void CMSortedListSelect(CMSortedList* list);  // makes a file's list current
CMSortedList* CMSortedListCurrent();
// Room for one more item in the list (a list marked for compaction is compacted first): 0, or
// kCMErrOutOfMemory when the list would pass its limit or its array cannot grow.
uint32_t CMSortedListReserve(int list);
// Inserts an item into the list; the caller made room first. With sorted and a non-empty list
// it goes to its place (an equal item marks the list unsorted), else behind the last.
void CMSortedListInsert(void* item, int list, uint32_t sorted);
// Takes an item out of the current list at once (before its memory goes).
void CMSortedListRemove(const void* item);
// Compacts when needed and calls back for every item in order: 1 stops the walk with 0, any
// other non-zero answer stops it and is returned.
int32_t CMSortedListWalk(int32_t (*callback)(void* item, void* argument), void* argument, int list);
CMSortedList* CMSortedListSort();  // the current list in order, its split found
// The index of the item equal to key in the current list (sorted first) in its single-cell
// part or the rest, or the complement of the insertion point.
int32_t CMSortedListSearch(const void* key, uint32_t singleCell);
CMSortedList* CMSortedListCompact();  // released items of the current list dropped
void CMSortedListFreeItems(CMSortedList* list);  // the item array goes; the list is empty
