// Enumerators and tree walkers: an enumerator steps through the members of one collection
// and marks it busy while it exists; the list data sets' enumerator walks their children
// and keeps its place when the current child leaves. A tree walker visits a collection and
// every collection inside it, depth first, calling its visitor for each member and each
// collection it enters. The chain cursor steps along a singly linked chain.
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tkptrarray.h"

#include <cstdint>

// Bit of a collection's busy word while an enumerator walks it.
inline constexpr uint32_t kTKCollectionEnumerated = 0x1;

class TKcEnumerator : public TKcObject {
public:
    // TKEnumeratorCtor: the collection and the start value; the collection becomes busy. A
    // base part: the concrete enumerator completes the construction.
    TKcEnumerator(TKcDSet* collection, uint16_t start);
    // TKEnumeratorDtor: the current item goes; the collection is no longer busy.
    ~TKcEnumerator() override;
    virtual TKcObject* Next() = 0;  // the next member, or null at the end

    TKcObject* current = nullptr;  // owned
    TKcDSet* collection;
    uint16_t start;
};

// The enumerator of a list data set: its children in list order from the start value's
// position on. Removing the child it is on does not make it skip the next one.
class TKcDSetEnumerator : public TKcEnumerator {
public:
    TKcDSetEnumerator(TKcDSet* collection, uint16_t start, uint16_t mode);
    ~TKcDSetEnumerator() override;
    TKcObject* Next() override;

    TKcDSetChildIter* links = nullptr;  // over the children; null when the set keeps none
};

// Visit flags of a tree walker.
enum : uint32_t { kTKVisitCollections = 0x1, kTKVisitMembers = 0x2 };

class TKcTreeWalker : public TKcObject {
public:
    // A base part: the walker with its visitor completes the construction.
    TKcTreeWalker(TKcDSet* collection, uint32_t visitFlags);
    ~TKcTreeWalker() override;  // the child iterator and the pending ones
    virtual bool Visit(TKcObject* object) = 0;  // false ends the walk

    TKcDSetChildIter* children = nullptr;  // over the current collection's members
    TKcDSet* current;  // null: taken from the pending stack
    uint32_t visitFlags;
    TKcPtrArray pending{10, 0x7FFFFFFF,          10,
                        0,  kTKArrayOwnsEntries, 0};  // iterators over sub-collections, last in first out
};

// Walks until the visitor stops it (0) or nothing is left (the visit flags' bit 0).
uint32_t TKTreeWalkerRun(TKcTreeWalker* walker);

// A cursor over a chain whose nodes link the next one in their first word.
struct TKChainCursor {
    void* node;
    bool notStarted;
};
void* TKChainCursorCurrent(const TKChainCursor* cursor);  // null while not started
void* TKChainCursorNext(TKChainCursor* cursor);  // steps unless not started, then answers the node
