// Enumerators: the collection's busy mark, the list data sets' enumerator; tree walkers
// and their walk; the chain cursor.
#include "framework/kernel/tkenumerator.h"

// Steps through collections in three ways: an enumerator over one set, a walker over a set and the
// sets nested in it, and a cursor along a linked chain. An enumerator sets a bit in its
// collection's busy word on construction and clears it on destruction, so the collection must
// outlive it. The walker shares its position between the member iterator, the current set and a
// stack of pending iterators.
TKcEnumerator::TKcEnumerator(TKcDSet* set, uint16_t startValue)
    : TKcObject(kTKModeBase), collection(set), start(startValue)
{
    classTag = "Enum";
    if (collection) collection->busy |= kTKCollectionEnumerated;
}

TKcEnumerator::~TKcEnumerator()
{
    delete current;
    current = nullptr;
    if (collection) collection->busy &= ~kTKCollectionEnumerated;
}

TKcDSetEnumerator::TKcDSetEnumerator(TKcDSet* set, uint16_t startValue, uint16_t mode)
    : TKcEnumerator(set, startValue)
{
    links = set ? set->NewChildIterator(kTKIterLeaves | kTKIterDSets) : nullptr;
    TKConstructed(this, mode);
}

TKcDSetEnumerator::~TKcDSetEnumerator() { delete links; }

// The start value is used up by the first call: with 2, two children are discarded and the third
// is returned, and later calls skip nothing.
TKcObject* TKcDSetEnumerator::Next()
{
    if (!links) return nullptr;
    TKcObject* child = links->Next();
    for (; child && start > 0; --start) child = links->Next();
    return child;
}

TKcTreeWalker::TKcTreeWalker(TKcDSet* set, uint32_t flags)
    : TKcObject(kTKModeBase), current(set), visitFlags(flags)
{
    classTag = "TWlk";
}

TKcTreeWalker::~TKcTreeWalker() { delete children; }

// The starting set itself is not passed to the visitor. If A holds sets B and C, and B holds D,
// the order is B, D, C, because B's iterator is stacked above A's.
uint32_t TKTreeWalkerRun(TKcTreeWalker* w)
{
    for (;;) {
        TKcObject* candidate = nullptr;
        bool visit = false;
        if (!w->children && w->current) w->children = w->current->NewChildIterator(kTKIterLeaves);
        if (TKcObject* member = w->children ? w->children->Next() : nullptr) {
            candidate = member;
            visit = w->visitFlags & kTKVisitMembers;
        } else {
            delete w->children;
            w->children = nullptr;
            if (w->current)
                if (TKcDSetChildIter* sets = w->current->NewChildIterator(kTKIterDSets))
                    w->pending.Append(sets, 0);
            w->current = nullptr;
            while (w->pending.Count() && !w->current) {
                auto* top = static_cast<TKcDSetChildIter*>(w->pending.At(int32_t(w->pending.Count()) - 1));
                TKcObject* found = top->Next();
                auto* set = TKCastTo<TKcDSet>(found, kTKcDSetId);
                if (set)
                    w->current = set;
                else if (!found)
                    w->pending.DeleteLast(1, 0);
            }
            candidate = w->current;
            visit = w->visitFlags & kTKVisitCollections;
        }
        if (!candidate) return w->visitFlags & kTKVisitCollections;
        if (visit && !w->Visit(candidate)) return 0;
    }
}

void* TKChainCursorCurrent(const TKChainCursor* cursor)
{
    return cursor->notStarted ? nullptr : cursor->node;
}

// The first call returns the starting node without stepping. Later calls read the link from the
// node, so it must still exist then.
void* TKChainCursorNext(TKChainCursor* cursor)
{
    if (!cursor->notStarted && cursor->node) cursor->node = *static_cast<void**>(cursor->node);
    cursor->notStarted = false;
    return cursor->node;
}
