// Ring lists: linking and unlinking runs of links, with their undo records.
#include "framework/kernel/tklist.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkundoops.h"
#include "platform/services/svclinks.h"

namespace {

// Disposes of a discarded object: undoably in undo mode, outright in mode 0.
void Dispose(TKcObject* object, uint16_t mode)
{
    if (!object) return;
    if (mode == kTKUndoMode)
        object->UndoableDelete();
    else if (mode == 0)
        delete object;
}

// Undo of Insert and InsertChain: the links come out again and get their old pointers.
struct InsertRecord {
    TKListLink* p;
    TKListLink* prev;
    TKListLink* next;
    TKcList* list;
    uint32_t count;
};

void UndoInsert(void* payload)
{
    auto* r = static_cast<InsertRecord*>(payload);
    r->list->Remove(r->p, r->count, 0);
    r->p->prev = r->prev;
    r->p->next = r->next;
}

void RecordInsert(TKcList* list, TKListLink* p, uint32_t count, uint16_t mode)
{
    if (mode != kTKUndoMode || TKUndoIsSuspended()) return;
    auto* r = static_cast<InsertRecord*>(TKUndoAlloc(UndoInsert, nullptr, sizeof(InsertRecord), true));
    *r = {p, p->prev, p->next, list, count};
    TKUndoCommit();
    p->flags |= kTKLinkInsertedUndo;
}

// Undo of Remove: the run goes back between the links that surrounded it.
struct RemoveRecord {
    TKListLink* first;
    TKListLink* before;
    TKListLink* after;
    TKListLink* last;
    TKcList* list;
};

void UndoRemove(void* payload)
{
    auto* r = static_cast<RemoveRecord*>(payload);
    r->before->next = r->first;
    r->first->prev = r->before;
    r->last->next = r->after;
    r->after->prev = r->last;
}

// Undo of Clear: the whole chain goes back behind the sentinel in its old order.
struct ClearRecord {
    TKListLink* first;
    TKListLink* last;
    TKcList* list;
};

void UndoClear(void* payload)
{
    auto* r = static_cast<ClearRecord*>(payload);
    TKListLink* s = &r->list->sentinel;
    s->next = r->first;
    r->first->prev = s;
    s->prev = r->last;
    r->last->next = s;
}

struct ReplaceRecord {
    TKListLink* newLink;
    TKListLink* oldLink;
    TKListLink* newPrev;
    TKListLink* newNext;
    TKcList* list;
};

void UndoReplace(void* payload)
{
    auto* r = static_cast<ReplaceRecord*>(payload);
    TKListLink* n = r->newLink;
    TKListLink* o = r->oldLink;
    o->prev = n->prev;
    o->next = n->next;
    n->prev->next = o;
    n->next->prev = o;
    n->prev = r->newPrev;
    n->next = r->newNext;
}

struct MoveRecord {
    TKListLink* link;
    TKListLink* oldPrev;
    TKcList* list;
};

void UndoMove(void* payload)
{
    auto* r = static_cast<MoveRecord*>(payload);
    r->list->MoveAfter(r->link, r->oldPrev, 0);
}

bool IsSentinel(const TKListLink* link) { return link->flags & kTKLinkSentinel; }

}  // namespace

TKcList::TKcList()
{
    sentinel.MakeSelfLinked(nullptr);
    sentinel.flags = kTKLinkSentinel;
}

TKcList::~TKcList()
{
    while (firstIter) firstIter->Forget();
    if (sentinel.Linked()) SvcRingUnlink(&sentinel);
}

void TKcList::TellIterators(const TKListChange& change)
{
    for (TKcListIter* it = firstIter; it;) {
        TKcListIter* next = it->nextIter;
        it->OnListChange(change);
        it = next;
    }
}

void TKcList::Clear(uint16_t m)
{
    if (!Empty()) {
        if (m == kTKUndoMode && !TKUndoIsSuspended()) {
            auto* r = static_cast<ClearRecord*>(TKUndoAlloc(UndoClear, nullptr, sizeof(ClearRecord), true));
            *r = {First(), Last(), this};
            TKUndoCommit();
        } else {
            for (TKListLink* l = First(); l != &sentinel;) {
                TKListLink* next = l->next;
                l->next = l->prev = nullptr;
                l = next;
            }
        }
    }
    sentinel.next = sentinel.prev = &sentinel;
    TellIterators({nullptr, nullptr, nullptr, m});
}

void TKcList::DetachAll(uint16_t m)
{
    while (!Empty()) {
        TKListLink* link = First();
        TKLinkUnlinkUndoable(link, m);
        Dispose(link->object, m);
    }
    TellIterators({nullptr, nullptr, nullptr, m});
}

TKcObject* TKcList::RemoveFirst(uint32_t count, uint16_t m) { return Remove(First(), count, m); }
TKcObject* TKcList::RemoveLast(uint32_t count, uint16_t m) { return Remove(Last(), count ? 1 : 0, m); }
TKcObject* TKcList::DeleteFirst(uint32_t count, uint16_t m) { return Delete(First(), count, m); }
TKcObject* TKcList::DeleteLast(uint32_t count, uint16_t m) { return Delete(Last(), count ? 1 : 0, m); }

void TKcList::Discard() { TKLinkUnlinkUndoable(&sentinel, kTKUndoMode); }

TKListLink* TKcList::Insert(TKListLink* p, TKListLink* q, uint16_t m)
{
    if (p->Linked()) TKThrow(kTKErrBadArgument);  // a link is in one list at a time
    RecordInsert(this, p, 1, m);
    SvcRingLinkAfter(p, q);
    return q;
}

TKListLink* TKcList::InsertBefore(TKListLink* p, TKListLink* q, uint16_t m) { return Insert(p, q->prev, m); }
TKListLink* TKcList::Prepend(TKListLink* link, uint16_t m) { return Insert(link, &sentinel, m); }
TKListLink* TKcList::Append(TKListLink* link, uint16_t m) { return Insert(link, Last(), m); }

TKListLink* TKcList::InsertChain(TKListLink* first, TKListLink* q, bool after, uint16_t m)
{
    if (!first) return q;
    TKListLink* at = after ? q : q->prev;
    uint32_t count = 1;
    TKListLink* last = first;
    while (last->next) {
        last->next->prev = last;
        last = last->next;
        ++count;
    }
    RecordInsert(this, first, count, m);
    first->prev = at;
    last->next = at->next;
    at->next->prev = last;
    at->next = first;
    return q;
}

TKcObject* TKcList::Remove(TKListLink* first, uint32_t count, uint16_t m)
{
    if (count == 0 || !first || IsSentinel(first) || !first->next) return nullptr;
    RemoveRecord* r = nullptr;
    if (m == kTKUndoMode && !TKUndoIsSuspended()) {
        r = static_cast<RemoveRecord*>(TKUndoAlloc(UndoRemove, nullptr, sizeof(RemoveRecord), true));
        first->flags |= kTKLinkRemovedUndo;
    }
    TKListLink* before = first->prev;
    TKListLink* q = first;
    for (uint32_t i = 0; i < count && !IsSentinel(q); ++i) q = q->next;
    TKListLink* last = q->prev;
    if (r) {
        *r = {first, before, q, last, this};
        TKUndoCommit();
    }
    before->next = q;
    q->prev = before;
    last->next = nullptr;
    first->prev = nullptr;
    TellIterators({q, first, last, m});
    return last->object;
}

TKcObject* TKcList::Delete(TKListLink* first, uint32_t count, uint16_t m)
{
    if (count == 0 || !first || IsSentinel(first) || !first->next) return nullptr;
    TKcObject* result = Remove(first, count, m);
    for (TKListLink* link = first; link;) {
        TKListLink* next = link->next;
        if (m == 0) {
            // The run falls apart before its objects go, so no destructor reaches a dead link.
            link->next = link->prev = nullptr;
            if (next) next->prev = nullptr;
        }
        Dispose(link->object, m);
        link = next;
    }
    return result;
}

TKcObject* TKcList::Replace(TKListLink* newLink, TKListLink* oldLink, uint16_t m)
{
    if (newLink->Linked() || !oldLink->Linked() || IsSentinel(oldLink)) TKThrow(kTKErrBadArgument);
    if (m == kTKUndoMode && !TKUndoIsSuspended()) {
        auto* r = static_cast<ReplaceRecord*>(TKUndoAlloc(UndoReplace, nullptr, sizeof(ReplaceRecord), true));
        *r = {newLink, oldLink, newLink->prev, newLink->next, this};
        TKUndoCommit();
    }
    newLink->prev = oldLink->prev;
    newLink->next = oldLink->next;
    oldLink->prev->next = newLink;
    oldLink->next->prev = newLink;
    oldLink->next = oldLink->prev = nullptr;
    TellIterators({newLink, oldLink, oldLink, m});
    return oldLink->object;
}

void TKcList::MoveAfter(TKListLink* link, TKListLink* after, uint16_t m)
{
    if (link == after || link->prev == after) return;
    if (m == kTKUndoMode && !TKUndoIsSuspended()) {
        auto* r = static_cast<MoveRecord*>(TKUndoAlloc(UndoMove, nullptr, sizeof(MoveRecord), true));
        *r = {link, link->prev, this};
        TKUndoCommit();
    }
    SvcRingUnlink(link);
    SvcRingLinkAfter(link, after);
}

void TKcList::MoveBefore(TKListLink* link, TKListLink* before, uint16_t m)
{
    MoveAfter(link, before->prev, m);
}

bool TKcList::Contains(const TKListLink* link) const
{
    for (const TKListLink* l = sentinel.next; l != &sentinel; l = l->next) {
        if (l == link) return true;
    }
    return false;
}

TKcListIter* TKcList::NewIterator()
{
    TKcListIter* it = nullptr;
    if (TKCatch([&] { it = new (kTKAllocTracked, kTKGeneralPool) TKcListIter(this, 0); })) return nullptr;
    return it;
}

uint32_t TKListCount(const TKcList* list)
{
    uint32_t n = 0;
    for (const TKListLink* l = list->sentinel.next; l != &list->sentinel; l = l->next) ++n;
    return n;
}

TKcObjList::TKcObjList(uint16_t m) : TKcBasicObject(kTKModeBase)
{
    mode = m;
    TKConstructed(this, m);
}

TKcObjList::~TKcObjList()
{
    while (!Empty()) delete TKNodeOfLink(First());
}

void TKcObjList::Discard()
{
    TKcList::Discard();
    TKUndoLogObject(this);
}

TKcObjNode::TKcObjNode(TKcObject* object, uint16_t m) : TKcBasicObject(kTKModeBase)
{
    link.MakeSelfLinked(object);
    TKConstructed(this, m);
}

void TKcObjNode::UndoableDelete()
{
    TKLinkUnlinkUndoable(&link, kTKUndoMode);
    TKUndoLogObject(this);
}

TKcObjNode::~TKcObjNode()
{
    if (link.Linked()) SvcRingUnlink(&link);
}
