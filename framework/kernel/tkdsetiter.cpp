// The filtered pre-order walk over the children of a data set.
#include "framework/kernel/tkdset.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

TKcDSetChildIter::TKcDSetChildIter(TKcList* children, uint16_t filter, uint16_t mode)
    : TKcBasicObject(kTKModeBase), filter(filter)
{
    if (!children) {
        TKConstructed(this, mode);
        return;
    }
    links = children->NewIterator();
    if (!links) TKThrow(kTKErrOutOfMemory);
    links->iterFlags |= kTKIterMoved;  // the first Next takes the first link itself
    TKConstructed(this, mode);
}

TKcDSetChildIter::TKcDSetChildIter(uint16_t f) : TKcBasicObject(kTKModeBase), filter(f), links(nullptr) {}

TKcDSetChildIter::~TKcDSetChildIter()
{
    delete links;
    delete nested;
}

TKcObject* TKcDSetChildIter::First()
{
    delete nested;
    nested = nullptr;
    Restart();
    return Next();
}

TKcObject* TKcDSetChildIter::NextChild() { return links ? links->Next() : nullptr; }

void TKcDSetChildIter::Restart()
{
    if (!links) return;
    links->First(0);
    links->iterFlags |= kTKIterMoved;
}

TKcObject* TKcDSetChildIter::Next()
{
    for (;;) {
        if (nested) {
            if (TKcObject* child = nested->Next()) return child;
            delete nested;
            nested = nullptr;
        }
        TKcObject* object = NextChild();
        if (!object) return nullptr;
        auto* child = TKCastTo<TKcNRoot>(object, kTKcNRootId);
        const bool named = child && child->HasName();
        if (child && child->IsDSet()) {
            if ((filter & kTKIterDescend) || ((filter & kTKIterDescendUnnamed) && !named))
                nested = static_cast<TKcDSet*>(child)->NewChildIterator(filter);
            if (!(filter & kTKIterDSets)) continue;
        } else if (!(filter & kTKIterLeaves)) {
            continue;
        }
        if ((filter & kTKIterNamedOnly) && !named) continue;
        return object;
    }
}
