// The list helpers: marked entries, numbered entries and the two lists that choose in step.
#include "dialogs/dlglists.h"

#include "dialogs/dlgitems.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdlgiface.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32window.h"

#include <cmath>

namespace {

// Turns an absolute position into an index: with first 10, position 12 gives 2, while 9 gives -1
// and so kTKIndexNone. The subtraction is done in 64 bits so that extreme values cannot overflow.
int32_t IndexIn(const DLGMarkedList* window, const TKCollection* list, int32_t position)
{
    const int64_t index = int64_t(position) - window->first;
    return list && index >= 0 && index < int64_t(list->Count()) ? int32_t(index) : kTKIndexNone;
}

// The index of the top-level entry of that value, or kTKIndexNone.
int32_t ParentOfValue(const TKCollection* list, int32_t value)
{
    // Children are passed over even when they carry the same value. The list must not be null.
    for (int32_t i = 0; i < int32_t(list->Count()); ++i)
        if (!list->Item(i)->parent && list->Item(i)->value == value) return i;
    return kTKIndexNone;
}

// The index just after the entry's parent and its children.
int32_t AfterPair(const TKCollection* list, int32_t index)
{
    // A parent's children follow it directly, so a parent at 4 with one child gives 4 + 1 + 1 = 6,
    // whether index is 4 or 5.
    const int32_t parent = TKCollectionIsTopLevel(list, index) ? index : TKCollectionParentIndex(list, index);
    return parent + 1 + list->Item(parent)->childCount;
}

// The value an argument passes; false when it is omitted.
bool ValueArg(const DLGItemEvent* event, uint32_t n, int32_t* value)
{
    const DLGItemArg* arg = event->Arg(n);
    // Infinities and NaN have no integer value and read as omitted. Fractions are cut toward zero,
    // so 2.9 passes 2. On false, the caller's value is left as it was.
    if (!arg || !std::isfinite(arg->number)) return false;
    *value = int32_t(arg->number);
    return true;
}

// 1 for a child entry of that value, 0 for a top-level one or none; the flag stays for a value
// the list does not hold.
void SetChildFlag(const TKCollection* list, const DLGItemEvent* event, uint32_t n, uint32_t* flag)
{
    int32_t value = 0;
    if (!ValueArg(event, n, &value)) {
        *flag = 0;
        return;
    }
    // Without a list the index is none as well, so the flag also keeps its value then.
    const int32_t index = list ? TKCollectionIndexOfValue(list, value) : kTKIndexNone;
    if (index != kTKIndexNone) *flag = TKCollectionIsTopLevel(list, index) ? 0 : 1;
}

// The value of the entry selected in a list window; false without a selection.
bool SelectedValue(HWND list, int32_t* value)
{
    // A missing window reads as no selection. The result is the item data stored with the row,
    // which the callers look up as an entry value, not the row number.
    const LRESULT index = list ? SendMessageA(list, LB_GETCURSEL, 0, 0) : LB_ERR;
    if (index == LB_ERR) return false;
    *value = int32_t(SendMessageA(list, LB_GETITEMDATA, WPARAM(index), 0));
    return true;
}

}  // namespace

const char* DLGMarkedListName(const DLGMarkedList* window, const TKCollection* list, int32_t position)
{
    const int32_t index = IndexIn(window, list, position);
    return index == kTKIndexNone ? nullptr : TKCollectionGetName(list, index);
}

uint32_t DLGMarkedListIsMarked(const DLGMarkedList* window, const TKCollection* list, int32_t position)
{
    const int32_t index = IndexIn(window, list, position);
    return index != kTKIndexNone && TKCollectionIsMarked(list, index);
}

void DLGMarkedListMark(DLGMarkedList* window, TKCollection* list, int32_t position, uint32_t on)
{
    const int32_t index = IndexIn(window, list, position);
    if (index == kTKIndexNone) return;
    // Only 1 marks; every other number unmarks.
    const bool mark = on == 1;
    if (TKCollectionIsMarked(list, index) == mark) return;
    TKCollectionMarkItem(list, index, mark);
    window->marked += mark ? 1 : -1;
}

int32_t DLGListCount(const TKCollection* list) { return list ? int32_t(list->Count()) : 0; }

TKCollection* DLGCopyMarked(const TKCollection* list)
{
    // A null list still gives a collection, empty and with style 0, so the caller always has an
    // object to delete.
    auto* copy = new TKCollection(list ? list->listStyle : 0, 0);
    for (int32_t i = 0; i < DLGListCount(list); ++i)
        if (TKCollectionIsMarked(list, i))
            TKCollectionCopyItems(copy, const_cast<TKCollection*>(list), i, -2, 1);
    return copy;
}

void DLGNumberItems(int32_t* numbered, TKCollection* list, int32_t first)
{
    *numbered = first;
    // With first 5, three entries get 5, 6 and 7.
    for (int32_t i = 0; i < DLGListCount(list); ++i) TKCollectionSetValue(list, i, first + i, 0);
}

void DLGListPairRemove(DLGListPair* pair, int32_t value, int32_t* position)
{
    TKCollection* chosen = pair->chosen;
    const int32_t index = chosen ? TKCollectionIndexOfValue(chosen, value) : kTKIndexNone;
    if (index == kTKIndexNone || TKCollectionIsTopLevel(chosen, index)) return;
    // The parent must be found and its children counted before the deletion, which takes the whole
    // pair. index stays the child's old place and is only compared with the new count: in P1 C1 P2
    // C2, removing C1 gives position 1, now C2, and removing C2 (index 3, two entries left) also
    // gives 1, now C1.
    const int32_t parent = TKCollectionParentIndex(chosen, index);
    TKCollectionDeleteRange(chosen, parent, uint32_t(1 + chosen->Item(parent)->childCount), 0);
    const int32_t count = int32_t(chosen->Count());
    *position = count == 0 ? -1 : index < count ? index : count - 1;
}

int32_t DLGListPairAdd(DLGListPair* pair, int32_t sourceValue, int32_t targetValue, int32_t* position)
{
    TKCollection* source = pair->source;
    TKCollection* chosen = pair->chosen;
    const int32_t from = source && chosen ? TKCollectionIndexOfValue(source, sourceValue) : kTKIndexNone;
    // Only children can be added; their parent comes along when needed. This exit leaves *position
    // untouched.
    if (from == kTKIndexNone || TKCollectionIsTopLevel(source, from)) return 1;
    const TKCollectionItem* entry = source->Item(from);
    const int32_t sourceParent = TKCollectionParentIndex(source, from);
    int32_t at = kTKIndexNone;
    // The two lists share no indexes, so the parent is matched by its value.
    if (const int32_t parent = ParentOfValue(chosen, source->Item(sourceParent)->value);
        parent != kTKIndexNone) {
        at = TKCollectionChildIndex(chosen, parent, 1);
        // A chosen parent without a child gets one inserted. Otherwise its child is overwritten in
        // place with the new name and value, keeping its own display values.
        if (at == kTKIndexNone)
            at = TKPtrArrayIndexOf(
                chosen, TKCollectionInsertChild(chosen, entry->name, entry->value, kTKItemOwnsName, parent));
        else
            TKCollectionSetItem(chosen, at, entry->name, entry->value, chosen->Item(at)->display[0],
                                chosen->Item(at)->display[1], chosen->Item(at)->display[2],
                                chosen->Item(at)->display[3]);
    } else {
        // A target value the chosen list does not hold is treated like no target, and the pair
        // goes to the end.
        const int32_t target = chosen->Count() ? TKCollectionIndexOfValue(chosen, targetValue) : kTKIndexNone;
        // The new pair goes after the target's whole pair, so no parent is parted from its child.
        const int32_t after = target == kTKIndexNone ? int32_t(chosen->Count()) : AfterPair(chosen, target);
        // The copied parent lands at index after and its child at after + 1. In P1 C1 P2 C2 with
        // target C1, after is 2, so the new pair takes 2 and 3 and P2 moves to 4. In an empty list
        // after is 0 and the pair takes 0 and 1.
        TKCollectionCopyItems(chosen, source, sourceParent, after - 1, 1);
        TKCollectionItem* child = TKCollectionInsertChild(
            chosen, entry->name, entry->value, uint16_t(entry->itemFlags | kTKItemOwnsName), after);
        // The insertion passes only name, value and flags, so the display values and the extra
        // value are carried over separately.
        for (int d = 0; d < 4; ++d) child->display[d] = entry->display[d];
        TKValueToArg(&entry->extra, &child->extra, nullptr, nullptr);
        at = after + 1;
    }
    *position = at;
    return at;
}

void DLGListPairOnItemEvent(DLGListPair* pair, DLGItemEvent* event)
{
    // Set before the action is read, so an event with an omitted or unknown action also counts as
    // handled.
    event->handled = 1;
    int32_t action = 0, source = 0, target = 0;
    if (!ValueArg(event, 0, &action)) return;
    switch (action) {
    case 1:
    case 2:
        if (!ValueArg(event, 1, &source)) return;
        // Action 2 without a target behaves like action 1 and adds at the end.
        if (action == 1 || !ValueArg(event, 2, &target)) target = kTKIndexNone;
        DLGListPairAdd(pair, source, target, &pair->position);
        pair->changed = 1;
        return;
    case 4:
        SetChildFlag(pair->source, event, 1, &pair->canAdd);
        return;
    case 5:
        // The chosen list's selection comes in argument 2, the source list's in argument 1.
        SetChildFlag(pair->chosen, event, 2, &pair->canRemove);
        return;
    default:
        return;
    }
}

void DLGListPairOnPanelDelete(DLGListPair* pair, const TKDlgMoveRecord* event)
{
    int32_t value = 0;
    if (!SelectedValue(event->sourceList, &value)) return;
    // DLGListPairRemove returns nothing, so comparing the counts shows whether a pair went.
    const int32_t before = DLGListCount(pair->chosen);
    DLGListPairRemove(pair, value, &pair->position);
    if (DLGListCount(pair->chosen) != before) pair->changed = 1;
}

void DLGListPairOnPanelMove(DLGListPair* pair, const TKDlgMoveRecord* event)
{
    int32_t value = 0;
    if (!SelectedValue(event->sourceList, &value) || !pair->source || !pair->chosen) return;
    // DLGListPairAdd makes the same test but its result does not say that nothing was added.
    // Testing here keeps the changed flag for real additions.
    const int32_t from = TKCollectionIndexOfValue(pair->source, value);
    if (from == kTKIndexNone || TKCollectionIsTopLevel(pair->source, from)) return;
    const int32_t target = event->dropValue == kTKDlgNoDropEntry ? kTKIndexNone : event->dropValue;
    DLGListPairAdd(pair, value, target, &pair->position);
    pair->changed = 1;
}
