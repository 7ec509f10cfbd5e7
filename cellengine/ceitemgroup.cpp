// The group of an item among a container's first-level children.
#include "cellengine/ceitemgroup.h"

#include "framework/kernel/tkdset.h"

#include <memory>

namespace {

// Finds the first-level child of a container that is the given item or holds it at some depth.
// CEFindGroupOfItem walks the children without descending and asks Holds about them in turn; the
// first match wins. Iter deletes the iterators on every way out.
struct IterDeleter {
    void operator()(TKcDSetChildIter* it) const { delete it; }
};
using Iter = std::unique_ptr<TKcDSetChildIter, IterDeleter>;

TKcDSet* DSetOf(TKcObject* object) { return TKCastTo<TKcDSet>(object, kTKcDSetId); }

bool Holds(TKcObject* group, TKcObject* item)
{
    if (group == item) return true;
    TKcDSet* set = DSetOf(group);
    // A child that is no TKcDSet gets no iterator and can match only by being the item itself.
    Iter it(set ? set->NewChildIterator(kTKIterLeaves | kTKIterDSets | kTKIterDescend) : nullptr);
    for (TKcObject* o = it ? it->First() : nullptr; o; o = it->Next())
        if (o == item) return true;
    return false;
}

}  // namespace

TKcObject* CEFindGroupOfItem(TKcObject* container, TKcObject* item)
{
    TKcDSet* set = DSetOf(container);
    if (!set || !item) return nullptr;
    Iter it(set->NewChildIterator(kTKIterLeaves | kTKIterDSets));
    for (TKcObject* o = it ? it->First() : nullptr; o; o = it->Next())
        if (Holds(o, item)) return o;
    return nullptr;
}
