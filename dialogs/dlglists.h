// The list helpers dialogs share over named-item collections: a window of marked entries, the
// marked entries copied out, entries numbered in order, and two lists that choose entries in
// step (a source tree of parents and children, and a chosen list holding one child under each
// parent).
#pragma once

#include <cstdint>

class TKCollection;
struct DLGItemEvent;
struct TKDlgMoveRecord;

// A window over a collection: positions given are absolute and the first index is taken off.
struct DLGMarkedList {
    int32_t first = 0;
    int32_t marked = 0;  // entries marked through the window
};
// The name at a position, null outside the collection.
const char* DLGMarkedListName(const DLGMarkedList* window, const TKCollection* list, int32_t position);
uint32_t DLGMarkedListIsMarked(const DLGMarkedList* window, const TKCollection* list, int32_t position);
// Marks (on 1) or unmarks the entry; the count follows only a mark that changes, so it never
// drifts from the entries marked.
void DLGMarkedListMark(DLGMarkedList* window, TKCollection* list, int32_t position, uint32_t on);

// The number of entries, 0 without a list.
int32_t DLGListCount(const TKCollection* list);
// A new collection (the caller's) with copies of the marked entries, in order.
TKCollection* DLGCopyMarked(const TKCollection* list);
// The entries' values become first, first + 1, ...; first also goes into *numbered.
void DLGNumberItems(int32_t* numbered, TKCollection* list, int32_t first);

// Two lists that choose in step; both collections are the pair's holder's.
struct DLGListPair {
    TKCollection* source = nullptr;
    TKCollection* chosen = nullptr;
    uint32_t canAdd = 0;
    uint32_t canRemove = 0;
    uint32_t changed = 0;
    int32_t position = 0;
};
// Removes the child of that value with its parent from the chosen list; *position becomes the
// old position, or the last entry's when that is now past the end, or -1 when the list is
// empty. A top-level entry or an unknown value changes nothing and leaves *position.
void DLGListPairRemove(DLGListPair* pair, int32_t value, int32_t* position);
// Adds the source's child of that value to the chosen list: under its parent when the parent
// is chosen (replacing the child there), else as a new pair after the target's pair (at the
// end without a target). Its position into *position and as the result; a top-level entry or
// an unknown value changes nothing and answers 1.
int32_t DLGListPairAdd(DLGListPair* pair, int32_t sourceValue, int32_t targetValue, int32_t* position);
// An entry dragged between the pair's list windows: the chosen entry selected in the source
// window is removed (Delete), or the source entry selected there is added after the chosen
// entry it was dropped on (Move); the position the pair's dialog shows selected follows and
// the changed flag is set. Nothing without a selection or when nothing changes.
void DLGListPairOnPanelDelete(DLGListPair* pair, const TKDlgMoveRecord* event);
void DLGListPairOnPanelMove(DLGListPair* pair, const TKDlgMoveRecord* event);
// An item event of the pair's dialog: 1 adds argument 1, 2 adds it after argument 2's pair
// (both set the changed flag), 4 and 5 a selection in the source or chosen list (argument 1 or
// 2): can-add or can-remove becomes 1 for a child, 0 for a top-level entry or none.
void DLGListPairOnItemEvent(DLGListPair* pair, DLGItemEvent* event);
