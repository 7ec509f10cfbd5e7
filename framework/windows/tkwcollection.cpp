// Named-item collections: items, insertion (sorted, as children, copied and moved), removal,
// accessors and searches.
#include "framework/windows/tkwcollection.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// The undo record of a collection made in undo mode: undoing the step deletes it.
void DeleteMade(void* payload) { delete *static_cast<TKCollection**>(payload); }
// The record of the undoable deletion: the collection goes when the log lets go of it.
void DestroyReleased(void* payload) { delete *static_cast<TKCollection**>(payload); }

char* CopyName(const char* name) { return TKStrDupIn(kTKGeneralPool, 0, 0, name ? name : ""); }

TKCollectionItem* Place(TKCollection* c, TKCollectionItem* item, int32_t after)
{
    TKCaught caught = TKCatch([&] { c->Insert(item, after, 0); });
    if (caught) {
        delete item;
        TKThrow(caught.code);
    }
    return item;
}

}  // namespace

TKCollectionItem::TKCollectionItem(const char* itemName, int32_t itemValue, uint16_t flags, uint16_t mode)
    : TKcBasicObject(mode | kTKModeBase), value(itemValue), itemFlags(flags)
{
    TKValueInitRecord(&extra);
    name = (flags & kTKItemOwnsName) ? CopyName(itemName) : const_cast<char*>(itemName);
    TKConstructed(this, mode);
}

TKCollectionItem::~TKCollectionItem()
{
    if (itemFlags & kTKItemOwnsName) TKMemFree(name);
    TKValueClear(&extra);
}

TKCollection::TKCollection(uint16_t style, uint16_t undoMode)
    : TKcPtrArray(10, 0x7FFFFFFF, 10, 0, kTKArrayOwnsEntries, undoMode), listStyle(style)
{
    if (undoMode != kTKUndoMode) return;
    if (auto* r =
            static_cast<TKCollection**>(TKUndoAlloc(DeleteMade, nullptr, sizeof(TKCollection*), true))) {
        *r = this;
        TKUndoCommit();
    }
}

void TKCollection::DeleteUndoable() { TKCollectionDeleteAllUndoable(this); }

TKCollectionItem* TKCollectionInsertNamed(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                          int32_t position, uint16_t mode)
{
    // The collection owns its items: a plain item is tied to no frame that could free it.
    TKAllocType type = mode ? TKAllocType(mode) : kTKAllocUnmanaged;
    auto* item =
        new (type, kTKGeneralPool) TKCollectionItem(name, value, flags, mode ? mode : uint16_t(type));
    return Place(c, item, position);
}

TKCollectionItem* TKCollectionAdd(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                  uint16_t mode)
{
    return TKCollectionInsertNamed(c, name, value, flags, kTKIndexEnd, mode);
}

TKCollectionItem* TKCollectionAddNamed(TKCollection* c, const char* name, int32_t value, uint16_t flags)
{
    return TKCollectionInsertNamed(c, name, value, flags, kTKIndexFront, 0);
}

TKCollectionItem* TKCollectionAddName(TKCollection* c, const char* name)
{
    return TKCollectionInsertNamed(c, name, 0, 0, kTKIndexEnd, 0);
}

TKCollectionItem* TKCollectionInsertName(TKCollection* c, const char* name, int32_t position)
{
    return TKCollectionInsertNamed(c, name, 0, 0, position, 0);
}

TKCollectionItem* TKCollectionInsertAt(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                       int32_t position)
{
    int32_t after = position >= 0 && position <= c->last && c->Count() ? position - 1 : kTKIndexNone;
    return TKCollectionInsertNamed(c, name, value, flags, after, 0);
}

int TKCollectionCompareNames(const char* a, const char* b)
{
    int sign = 0;
    if (TKStrCompare(a ? a : "", -1, b ? b : "", -1, &sign, kTKCompareIgnoreAll, 1) != 0)
        sign = std::strcmp(a ? a : "", b ? b : "");
    return sign;
}

TKCollectionItem* TKCollectionInsertSorted(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                           bool unique)
{
    if (flags & kTKItemFirst) return TKCollectionInsertNamed(c, name, value, flags, kTKIndexFront, 0);
    if (flags & kTKItemLast) return TKCollectionInsertNamed(c, name, value, flags, kTKIndexEnd, 0);
    int32_t at = int32_t(c->Count()) - 1;
    for (; at >= 0; --at) {
        const char* other = c->Item(at)->name;
        if (!other) break;
        int sign = TKCollectionCompareNames(name, other);
        if (sign == 0 && unique) return nullptr;
        if (sign >= 0) break;
    }
    return TKCollectionInsertNamed(c, name, value, flags, at < 0 ? kTKIndexFront : at, 0);
}

TKCollectionItem* TKCollectionInsertChild(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                          int32_t parentIndex)
{
    TKCollectionItem* parent = c->Item(parentIndex);
    TKCollectionItem* item = TKCollectionInsertNamed(c, name, value, flags, parentIndex, 0);
    item->parent = parent;
    if (parent) parent->childCount++;
    return item;
}

void TKCollectionCopyItems(TKCollection* c, TKCollection* source, int32_t first, int32_t position,
                           int32_t count)
{
    int32_t at = position;
    for (int32_t n = 0, i = first; n < count && i >= 0 && i < int32_t(source->Count()); ++n, ++i) {
        TKCollectionItem* from = source->Item(i);
        TKCollectionItem* copy = TKCollectionInsertNamed(c, from->name, from->value,
                                                         uint16_t(from->itemFlags | kTKItemOwnsName), at, 0);
        std::memcpy(copy->display, from->display, sizeof copy->display);
        TKValueToArg(&from->extra, &copy->extra, nullptr, nullptr);
        at = TKPtrArrayIndexOf(c, copy);
    }
}

void TKCollectionMoveItem(TKCollection* c, TKCollection* source, int32_t index, int32_t position)
{
    TKcObject* item = source->RemoveRange(index, 1, 0);
    if (!item) return;
    if (source == c && position >= index) --position;
    c->Insert(item, position, 0);
}

void TKCollectionDeleteRange(TKCollection* c, int32_t start, uint32_t count, uint16_t undoMode)
{
    c->DeleteRange(start, count, undoMode);
}

void TKPtrArrayDeleteAll(TKCollection* c, uint16_t undoMode) { c->DeleteAll(undoMode); }

void TKCollectionDeleteAllUndoable(TKCollection* c)
{
    c->DeleteAll(kTKUndoMode);
    auto* r = static_cast<TKCollection**>(TKUndoAlloc(nullptr, DestroyReleased, sizeof(TKCollection*), true));
    if (!r) {
        delete c;
        return;
    }
    *r = c;
    TKUndoCommit();
}

const char* TKCollectionGetName(const TKCollection* c, int32_t index) { return c->Item(index)->name; }
int32_t TKCollectionGetValue(const TKCollection* c, int32_t index) { return c->Item(index)->value; }
TKValue* TKCollectionGetExtra(const TKCollection* c, int32_t index) { return &c->Item(index)->extra; }

void TKCollectionGetDisplay(const TKCollection* c, int32_t index, int32_t* d1, int32_t* d2, int32_t* d3,
                            int32_t* d4)
{
    const int32_t* d = c->Item(index)->display;
    *d1 = d[0];
    *d2 = d[1];
    *d3 = d[2];
    *d4 = d[3];
}

uint16_t TKCollectionGetFlags(const TKCollection* c, int32_t index) { return c->Item(index)->itemFlags; }
int32_t TKCollectionChildCount(const TKCollection* c, int32_t index) { return c->Item(index)->childCount; }

void TKCollectionSetName(TKCollection* c, int32_t index, const char* name, uint16_t undoMode)
{
    TKCollectionItem* item = c->Item(index);
    char* copy = (item->itemFlags & kTKItemOwnsName) ? CopyName(name) : const_cast<char*>(name);
    char* old = item->name;
    TKUndoSaveWord(&item->name, undoMode);
    item->name = copy;
    if (item->itemFlags & kTKItemOwnsName) TKUndoFree(old, undoMode);
}

void TKCollectionSetValue(TKCollection* c, int32_t index, int32_t value, uint16_t undoMode)
{
    TKCollectionItem* item = c->Item(index);
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&item->value), undoMode);
    item->value = value;
}

void TKCollectionSetItem(TKCollection* c, int32_t index, const char* name, int32_t value, int32_t d1,
                         int32_t d2, int32_t d3, int32_t d4)
{
    TKCollectionSetName(c, index, name, 0);
    TKCollectionItem* item = c->Item(index);
    item->value = value;
    item->display[0] = d1;
    item->display[1] = d2;
    item->display[2] = d3;
    item->display[3] = d4;
}

void TKCollectionSetDisplay34(TKCollection* c, int32_t index, int32_t d3, int32_t d4)
{
    int32_t* d = c->Item(index)->display;
    d[0] = d[1] = 0;
    d[2] = d3;
    d[3] = d4;
}

void TKCollectionMarkItem(TKCollection* c, int32_t index, bool on)
{
    TKCollectionItem* item = c->Item(index);
    item->itemFlags =
        on ? uint16_t(item->itemFlags | kTKItemMarked) : uint16_t(item->itemFlags & ~kTKItemMarked);
}

bool TKCollectionIsMarked(const TKCollection* c, int32_t index)
{
    return c->Item(index)->itemFlags & kTKItemMarked;
}

int32_t TKCollectionIndexOfValue(const TKCollection* c, int32_t value)
{
    for (int32_t i = 0; i < int32_t(c->Count()); ++i)
        if (c->Item(i)->value == value) return i;
    return kTKIndexNone;
}

int32_t TKCollectionIndexOfName(const TKCollection* c, const char* name)
{
    for (int32_t i = 0; i < int32_t(c->Count()); ++i) {
        const char* other = c->Item(i)->name;
        if (other && name && TKCollectionCompareNames(name, other) == 0) return i;
    }
    return kTKIndexNone;
}

int32_t TKCollectionParentIndex(const TKCollection* c, int32_t index)
{
    TKCollectionItem* parent = c->Item(index)->parent;
    int32_t found = parent ? TKPtrArrayIndexOf(c, parent) : kTKIndexNone;
    return found == kTKIndexNone ? int32_t(c->Count()) : found;
}

bool TKCollectionIsTopLevel(const TKCollection* c, int32_t index) { return !c->Item(index)->parent; }

int32_t TKCollectionTopLevelCount(const TKCollection* c)
{
    int32_t n = 0;
    for (int32_t i = 0; i < int32_t(c->Count()); ++i)
        if (!c->Item(i)->parent) ++n;
    return n;
}

int32_t TKCollectionChildIndex(const TKCollection* c, int32_t index, int32_t n)
{
    return c->Item(index)->childCount >= n ? index + n : kTKIndexNone;
}
