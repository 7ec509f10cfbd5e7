// The iterator of ring lists: walks links, follows the list's changes, saves its place undoably.
#include "framework/kernel/tkiter.h"

#include "framework/kernel/tkundo.h"

void* TKcIterIface::CastTo(TKClassId id) { return id == kTKIterIfaceId ? this : nullptr; }

// Enters itself at the head of the list's chain of iterators, so the newest iterator comes first.
TKcListIter::TKcListIter(TKcList* l, uint16_t mode) : TKcBasicObject(kTKModeBase), list(l)
{
    nextIter = l->firstIter;
    if (nextIter) nextIter->prevIter = this;
    l->firstIter = this;
    current = l->First();
    l->sentinel.flags |= kTKLinkIterated;
    TKConstructed(this, mode);
}

// After Forget the list and both neighbours are null, and nothing is left to unlink here.
TKcListIter::~TKcListIter()
{
    if (prevIter)
        prevIter->nextIter = nextIter;
    else if (list && list->firstIter == this)
        list->firstIter = nextIter;
    if (nextIter) nextIter->prevIter = prevIter;
}

void* TKcListIter::CastTo(TKClassId id)
{
    if (id == kTKIterIfaceId) return static_cast<TKcIterIface*>(this);
    return TKcObject::CastTo(id);
}

// The link and the moved bit together make one position, so both are saved, and before either
// changes.
void TKcListIter::SavePlace(uint16_t mode)
{
    TKUndoSaveWord(&current, mode);
    TKUndoSaveLong(&iterFlags, mode);
}

// Any explicit step ends the moved state. At the end current rests on the sentinel and not on
// null, so a further Next goes round to the first link.
TKcObject* TKcListIter::Step(TKListLink* to)
{
    current = to;
    iterFlags &= ~kTKIterMoved;
    return current ? current->object : nullptr;
}

TKcObject* TKcListIter::RemoveCurrent(uint16_t mode)
{
    return list && current ? list->Remove(current, 1, mode) : nullptr;
}

TKcObject* TKcListIter::DeleteCurrent(uint16_t mode)
{
    return list && current ? list->Delete(current, 1, mode) : nullptr;
}

// If the list has moved the iterator, current is already the follower and is answered without
// advancing. In A, B, C, removing B while standing on it sets current to C, and Next gives C.
TKcObject* TKcListIter::Next()
{
    if (!current) return nullptr;
    return Step((iterFlags & kTKIterMoved) ? current : current->next);
}

TKcObject* TKcListIter::Next(uint16_t mode)
{
    SavePlace(mode);
    return Next();
}

// Needs no check of the moved bit: once B is gone from A, B, C, the link before C is A, which is
// also what preceded B.
TKcObject* TKcListIter::Prev() { return current ? Step(current->prev) : nullptr; }

TKcObject* TKcListIter::Prev(uint16_t mode)
{
    SavePlace(mode);
    return Prev();
}

TKcObject* TKcListIter::First(uint16_t mode)
{
    if (!list) return nullptr;
    SavePlace(mode);
    return Step(list->First());
}

TKcObject* TKcListIter::Last() { return list ? Step(list->Last()) : nullptr; }

TKcObject* TKcListIter::Last(uint16_t mode)
{
    SavePlace(mode);
    return Last();
}

TKcObject* TKcListIter::Current()
{
    if (!current || (iterFlags & kTKIterMoved)) return nullptr;
    return current->object;
}

// Closes the gap in the chain before dropping the list. From then on steps, Current and removals
// answer null.
void TKcListIter::Forget()
{
    if (list) {
        if (prevIter)
            prevIter->nextIter = nextIter;
        else if (list->firstIter == this)
            list->firstIter = nextIter;
        if (nextIter) nextIter->prevIter = prevIter;
    }
    nextIter = prevIter = nullptr;
    list = nullptr;
    current = nullptr;
}

void TKcListIter::OnListChange(const TKListChange& change)
{
    // A change that names no links puts the iterator on the sentinel, with the moved bit cleared.
    if (!change.a && !change.b) {
        SavePlace(change.mode);
        current = list ? &list->sentinel : nullptr;
        iterFlags = 0;
        return;
    }
    // Standing on any link of the removed run: move to the link that took its place.
    for (TKListLink* l = change.b; l; l = l == change.last ? nullptr : l->next) {
        if (l == current) {
            SavePlace(change.mode);
            // The place is taken from the change, not from the removed link: if B and C go from A,
            // B, C, D and a is D, an iterator on either one now stands on D.
            current = change.a;
            iterFlags |= kTKIterMoved;
            return;
        }
    }
}
