// Named-item collections: the list model of the list boxes, combo boxes, tree lists and
// multi-column lists of dialogs and panels. A collection is an ordered array of items, each
// with a name, a 32-bit value, a flag word, four display words, an extra typed value and,
// in tree lists, a parent whose children follow it directly. Collections travel as typed
// values of type 9 (kTKValCollection). Indexes count from 0; kTKIndexNone (-3) is "not found".
#pragma once

#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

// The list style word.
enum : uint16_t {
    kTKListTree = 0x0010,  // items carry parents
    kTKListFlag128 = 0x0080,  // the shown list gets list flag 128
    kTKListValuesAsGiven = 0x8000,  // a value 0 is shown as it is, not as the item's index
};

// Item flags; the bits not named here are the creator's.
enum : uint16_t {
    kTKItemOwnsName = 0x0001,
    kTKItemFirst = 0x0002,  // sorted insertion: at the front
    kTKItemMarked = 0x0004,
    kTKItemSelected = 0x0100,
    kTKItemLast = 0x0200,  // sorted insertion: after the last item
    kTKItemExpanded = 0x0800,
};

class TKCollectionItem : public TKcBasicObject {
public:
    // The name is copied when the flags own it, else borrowed.
    TKCollectionItem(const char* name, int32_t value, uint16_t flags, uint16_t mode);
    ~TKCollectionItem() override;  // frees an owned name and the extra value

    char* name = nullptr;
    int32_t value = 0;
    uint16_t itemFlags = 0;
    int32_t display[4] = {};  // handed to list controls with each entry
    TKValue extra{};
    TKCollectionItem* parent = nullptr;  // null for a top-level item
    int32_t childCount = 0;
};

class TKCollection : public TKcPtrArray {
public:
    // Capacity 10, growing by 10; the items are the collection's. In undo mode 0x2000 an undo
    // record deletes the collection when the step is undone.
    TKCollection(uint16_t listStyle, uint16_t undoMode);
    // Operation 16: deletes every item with undo; the collection itself goes when the undo
    // log lets go of the record it writes.
    void DeleteUndoable() override;

    TKCollectionItem* Item(int32_t index) const { return static_cast<TKCollectionItem*>(At(index)); }

    uint16_t listStyle;
};

// A new item (general pool, allocation mode) inserted after position (-1 the front, -2 the end).
TKCollectionItem* TKCollectionInsertNamed(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                          int32_t position, uint16_t mode);
TKCollectionItem* TKCollectionAdd(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                  uint16_t mode);  // after the last item
TKCollectionItem* TKCollectionAddNamed(TKCollection* c, const char* name, int32_t value, uint16_t flags);
TKCollectionItem* TKCollectionAddName(TKCollection* c, const char* name);  // name only, at the end
TKCollectionItem* TKCollectionInsertName(TKCollection* c, const char* name, int32_t position);
// After item position - 1 for a position 0..last index; any other position is refused by the
// array (kTKErrBadArgument is not raised here: the array raises for -3).
TKCollectionItem* TKCollectionInsertAt(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                       int32_t position);
// Kept in name order (case ignored); equal names go after the existing one, or with unique
// set nothing is inserted (null). kTKItemFirst and kTKItemLast place the item outright.
TKCollectionItem* TKCollectionInsertSorted(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                           bool unique);
// A child of the item at parentIndex, right after it; the parent counts one more child.
TKCollectionItem* TKCollectionInsertChild(TKCollection* c, const char* name, int32_t value, uint16_t flags,
                                          int32_t parentIndex);
// Copies up to count items of source from first, inserted at consecutive positions from
// position (flags, name, value, display words and extra value).
void TKCollectionCopyItems(TKCollection* c, TKCollection* source, int32_t first, int32_t position,
                           int32_t count);
// Takes the item out of source and inserts it here at position.
void TKCollectionMoveItem(TKCollection* c, TKCollection* source, int32_t index, int32_t position);
void TKCollectionDeleteRange(TKCollection* c, int32_t start, uint32_t count, uint16_t undoMode);
void TKPtrArrayDeleteAll(TKCollection* c, uint16_t undoMode);
void TKCollectionDeleteAllUndoable(TKCollection* c);

// --- Accessors by index (0..last index, the caller's duty) ---
const char* TKCollectionGetName(const TKCollection* c, int32_t index);
int32_t TKCollectionGetValue(const TKCollection* c, int32_t index);
TKValue* TKCollectionGetExtra(const TKCollection* c, int32_t index);
void TKCollectionGetDisplay(const TKCollection* c, int32_t index, int32_t* d1, int32_t* d2, int32_t* d3,
                            int32_t* d4);
uint16_t TKCollectionGetFlags(const TKCollection* c, int32_t index);
int32_t TKCollectionChildCount(const TKCollection* c, int32_t index);
void TKCollectionSetName(TKCollection* c, int32_t index, const char* name, uint16_t undoMode);
void TKCollectionSetValue(TKCollection* c, int32_t index, int32_t value, uint16_t undoMode);
void TKCollectionSetItem(TKCollection* c, int32_t index, const char* name, int32_t value, int32_t d1,
                         int32_t d2, int32_t d3, int32_t d4);
void TKCollectionSetDisplay34(TKCollection* c, int32_t index, int32_t d3, int32_t d4);
void TKCollectionMarkItem(TKCollection* c, int32_t index, bool on);
bool TKCollectionIsMarked(const TKCollection* c, int32_t index);

// --- Searches and the tree ---
int32_t TKCollectionIndexOfValue(const TKCollection* c, int32_t value);  // or -3
int32_t TKCollectionIndexOfName(const TKCollection* c, const char* name);  // case ignored; or -3
int32_t TKCollectionParentIndex(const TKCollection* c, int32_t index);  // the count without a parent
bool TKCollectionIsTopLevel(const TKCollection* c, int32_t index);
int32_t TKCollectionTopLevelCount(const TKCollection* c);
int32_t TKCollectionChildIndex(const TKCollection* c, int32_t index, int32_t n);  // index + n, or -3

// Names compare as the string library's case-ignoring comparison: < 0, 0 or > 0.
int TKCollectionCompareNames(const char* a, const char* b);
