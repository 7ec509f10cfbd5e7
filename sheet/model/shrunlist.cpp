// Run lists: finding through the cursor, splitting, joining, linking and unlinking runs,
// isolating spans, copying shared lists and their checksum, with the undo records that
// restore each structural change.
#include "sheet/model/shcomponent.h"

#include <cassert>
#include <new>

namespace {

// A run that left a list undoably: relinked after its old predecessor on undo, deleted
// when the record leaves the log.
struct UnlinkBody {
    SHcCadbRunList* list;
    SHcCadbNode* run;
    SHcCadbNode* after;  // null: at the head
};

void Link(SHcCadbRunList* list, SHcCadbNode* after, SHcCadbNode* run)
{
    run->prev = after;
    run->next = after ? after->next : list->head;
    if (run->next)
        run->next->prev = run;
    else
        list->tail = run;
    if (after)
        after->next = run;
    else
        list->head = run;
}

void Unlink(SHcCadbRunList* list, SHcCadbNode* run)
{
    if (run->prev)
        run->prev->next = run->next;
    else
        list->head = run->next;
    if (run->next)
        run->next->prev = run->prev;
    else
        list->tail = run->prev;
    run->next = run->prev = nullptr;
}

void ResetCursor(SHcCadbRunList* list)
{
    list->cursor = list->head;
    list->cursorStart = 0;
}

void RestoreUnlink(SHcCadbComponent*, void* body)
{
    auto* b = static_cast<UnlinkBody*>(body);
    Link(b->list, b->after, b->run);
    ResetCursor(b->list);
}

void ReleaseUnlink(SHcCadbComponent* c, void* body) { c->DeleteNode(static_cast<UnlinkBody*>(body)->run); }

// A run that entered a list undoably: unlinked and deleted on undo.
struct LinkBody {
    SHcCadbRunList* list;
    SHcCadbNode* run;
};

void RestoreLink(SHcCadbComponent* c, void* body)
{
    auto* b = static_cast<LinkBody*>(body);
    Unlink(b->list, b->run);
    ResetCursor(b->list);
    c->DeleteNode(b->run);
}

void Linked(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, bool undo)
{
    if (!SHRecording(undo)) return;
    auto* b = static_cast<LinkBody*>(SHUndoReserve(c, RestoreLink, nullptr, sizeof(LinkBody)));
    b->list = list;
    b->run = run;
    TKUndoCommit();
}

// Unlinks run, keeping the cursor on a run whose start is known.
void Take(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, bool undo)
{
    if (list->cursor == run) {
        if (run->prev) {
            list->cursor = run->prev;
            list->cursorStart -= run->prev->length;
        } else {
            list->cursor = run->next;
        }
    }
    SHcCadbNode* after = run->prev;
    Unlink(list, run);
    if (SHRecording(undo)) {
        auto* b =
            static_cast<UnlinkBody*>(SHUndoReserve(c, RestoreUnlink, ReleaseUnlink, sizeof(UnlinkBody)));
        b->list = list;
        b->run = run;
        b->after = after;
        TKUndoCommit();
    } else {
        c->DeleteNode(run);
    }
}

// A run's length before a change: undo gives it back and the list's cursor starts again
// from the head, since the runs after it start elsewhere again.
struct LengthBody {
    SHcCadbRunList* list;
    SHcCadbNode* run;
    uint32_t length;
};

void RestoreLength(SHcCadbComponent*, void* body)
{
    auto* b = static_cast<LengthBody*>(body);
    b->run->length = b->length;
    ResetCursor(b->list);
}

void SetLength(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, uint32_t length, bool undo)
{
    if (run->length == length) return;
    if (SHRecording(undo)) {
        auto* b = static_cast<LengthBody*>(SHUndoReserve(c, RestoreLength, nullptr, sizeof(LengthBody)));
        *b = {list, run, run->length};
        TKUndoCommit();
    }
    run->length = length;
}

// A list that a branch let go undoably: given back on undo, released when the record goes.
struct ListBody {
    SHcCadbBranch* branch;
    SHcCadbRunList* list;
};

void RestoreList(SHcCadbComponent* c, void* body)
{
    auto* b = static_cast<ListBody*>(body);
    SHRunListRelease(c, b->branch->sub);
    b->branch->sub = b->list;
}

void ReleaseList(SHcCadbComponent* c, void* body) { SHRunListRelease(c, static_cast<ListBody*>(body)->list); }

}  // namespace

// --- Runs ---

void SHcCadbNode::TakeContent(SHcCadbComponent*, const SHcCadbNode* other, bool undo)
{
    if (isDefault != other->isDefault) *TKUndoSaveWord(&isDefault, undo ? kTKUndoMode : 0) = other->isDefault;
}

void SHcCadbNode::Reset(SHcCadbComponent*, bool undo)
{
    if (!isDefault) *TKUndoSaveWord(&isDefault, undo ? kTKUndoMode : 0) = 1;
}

void SHcCadbNode::ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
{
    if (!change) {
        Reset(c, undo);
        return;
    }
    if (isDefault) *TKUndoSaveWord(&isDefault, undo ? kTKUndoMode : 0) = 0;
    Change(c, change);
}

SHcCadbBranch::SHcCadbBranch(SHcCadbRunList* list) : sub(list) { ++sub->useCount; }

bool SHcCadbBranch::IsDefault() const
{
    for (const SHcCadbNode* r = sub->head; r; r = r->next)
        if (!r->IsDefault()) return false;
    return true;
}

void SHcCadbBranch::MakePrivate(SHcCadbComponent* c, bool undo)
{
    if (sub->useCount < 2) return;
    SHcCadbRunList* old = sub;
    SHcCadbRunList* copy = SHRunListNew(c, nullptr);
    for (const SHcCadbNode* r = old->head; r; r = r->next) Link(copy, copy->tail, r->Clone(c));
    ResetCursor(copy);
    sub = copy;
    if (SHRecording(undo)) {
        // The record keeps the branch's use of the shared list until it leaves the log.
        auto* b = static_cast<ListBody*>(SHUndoReserve(c, RestoreList, ReleaseList, sizeof(ListBody)));
        b->branch = this;
        b->list = old;
        TKUndoCommit();
    } else {
        SHRunListRelease(c, old);
    }
}

bool SHcCadbBranch::Equals(const SHcCadbNode* other) const
{
    auto* o = static_cast<const SHcCadbBranch*>(other);
    return sub == o->sub || SHRunListsEqual(sub, o->sub);
}

void SHcCadbBranch::TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
{
    SetSubList(c, static_cast<const SHcCadbBranch*>(other)->sub, undo);
}

void SHcCadbBranch::SetSubList(SHcCadbComponent* c, SHcCadbRunList* list, bool undo)
{
    if (list == sub) return;
    SHcCadbRunList* old = sub;
    ++list->useCount;
    sub = list;
    if (SHRecording(undo)) {
        auto* b = static_cast<ListBody*>(SHUndoReserve(c, RestoreList, ReleaseList, sizeof(ListBody)));
        b->branch = this;
        b->list = old;
        TKUndoCommit();
    } else {
        SHRunListRelease(c, old);
    }
}

SHcCadbNode* SHcCadbBranch::Clone(SHcCadbComponent* c) const
{
    auto* b = new (c) SHcCadbBranch(sub);
    b->length = length;
    b->isDefault = isDefault;
    return b;
}

uint16_t SHcCadbBranch::ChecksumValue() const { return sub->Checksum(); }

void SHcCadbBranch::Reset(SHcCadbComponent* c, bool undo)
{
    if (IsDefault()) return;
    uint32_t below = 1;  // the levels under this branch
    for (const SHcCadbNode* r = sub->head; r && r->IsList();
         r = static_cast<const SHcCadbBranch*>(r)->sub->head)
        ++below;
    SHcCadbRunList* fresh = c->NewDefaultList(c->dims - below);
    SetSubList(c, fresh, undo);
    SHRunListRelease(c, fresh);
}

void SHcCadbBranch::Dispose(SHcCadbComponent* c) { SHRunListRelease(c, sub); }

// --- Lists ---

uint32_t SHcCadbRunList::Length() const
{
    uint32_t n = 0;
    for (const SHcCadbNode* r = head; r; r = r->next) n += r->length;
    return n;
}

uint32_t SHcCadbRunList::Count() const
{
    uint32_t n = 0;
    for (const SHcCadbNode* r = head; r; r = r->next) ++n;
    return n;
}

uint16_t SHCrc16Update(const void* bytes, size_t length, uint16_t previous)
{
    uint16_t crc = previous;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<const uint8_t*>(bytes)[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0x8408) : uint16_t(crc >> 1);
    }
    return crc;
}

uint16_t SHcCadbRunList::Checksum() const
{
    uint16_t crc = 0;
    for (const SHcCadbNode* r = head; r; r = r->next) {
        uint16_t v = r->ChecksumValue();
        uint8_t bytes[2] = {uint8_t(v), uint8_t(v >> 8)};
        crc = SHCrc16Update(bytes, 2, crc);
    }
    return crc;
}

SHcCadbNode* SHRunListFind(SHcCadbRunList* list, uint32_t index, uint32_t* start)
{
    SHcCadbNode* run = list->cursor;
    uint32_t at = list->cursorStart;
    if (!run || (list->head && index < list->head->length)) {
        run = list->head;
        at = 0;
    }
    while (run && index >= at + run->length && run->next) {
        at += run->length;
        run = run->next;
    }
    while (run && index < at && run->prev) {
        run = run->prev;
        at -= run->length;
    }
    list->cursor = run;
    list->cursorStart = at;
    if (start) *start = at;
    return run;
}

SHcCadbNode* SHRunListSplit(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, uint32_t length,
                            bool after, bool undo)
{
    assert(length > 0 && length < run->length);
    SHcCadbNode* clone = run->Clone(c);
    if (after) {
        clone->length = run->length - length;
        SetLength(c, list, run, length, undo);
        Link(list, run, clone);
    } else {
        clone->length = length;
        SetLength(c, list, run, run->length - length, undo);
        Link(list, run->prev, clone);
        if (list->cursor == run) list->cursor = clone;  // the clone starts where the run did
    }
    Linked(c, list, clone, undo);
    return clone;
}

void SHRunListJoin(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* first, SHcCadbNode* end, bool undo)
{
    uint32_t total = 0;
    for (SHcCadbNode* r = first; r && r != end; r = r->next) {
        if (r == list->cursor && r != first) {
            list->cursor = first;  // the joined run starts where first did
            list->cursorStart -= total;
        }
        total += r->length;
    }
    while (first->next && first->next != end) Take(c, list, first->next, undo);
    SetLength(c, list, first, total, undo);
}

SHcCadbNode* SHRunListRemove(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, bool undo)
{
    SHcCadbNode* next = run->next;
    Take(c, list, run, undo);
    return next;
}

void SHRunListInsertAfter(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* after, SHcCadbNode* run,
                          bool undo)
{
    Link(list, after, run);
    ResetCursor(list);
    Linked(c, list, run, undo);
}

void SHRunListInsertFirst(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, bool undo)
{
    SHRunListInsertAfter(c, list, nullptr, run, undo);
}

SHcCadbNode* SHRunListIsolate(SHcCadbComponent* c, SHcCadbRunList* list, uint32_t first, uint32_t last,
                              bool join, bool makePrivate, bool undo)
{
    uint32_t start;
    SHcCadbNode* run = SHRunListFind(list, first, &start);
    if (start < first) {
        run = SHRunListSplit(c, list, run, first - start, true, undo);
        start = first;
    }
    SHcCadbNode* span = run;
    for (SHcCadbNode* r = run; r && start <= last; r = r->next) {
        if (start + r->length - 1 > last) SHRunListSplit(c, list, r, last - start + 1, true, undo);
        start += r->length;
    }
    if (join) {
        SHcCadbNode* end = span;
        for (uint32_t at = first; end && at <= last; end = end->next) at += end->length;
        SHRunListJoin(c, list, span, end, undo);
    }
    if (makePrivate) {
        uint32_t at = first;
        for (SHcCadbNode* r = span; r && at <= last; r = r->next) {
            r->MakePrivate(c, undo);
            at += r->length;
        }
    }
    list->cursor = span;
    list->cursorStart = first;
    return span;
}

SHcCadbRunList* SHRunListClone(SHcCadbComponent* c, SHcCadbRunList* list, bool)
{
    if (list->useCount < 2) return list;
    SHcCadbRunList* copy = SHRunListNew(c, nullptr);
    for (const SHcCadbNode* r = list->head; r; r = r->next) Link(copy, copy->tail, r->Clone(c));
    ResetCursor(copy);
    SHRunListRelease(c, list);
    return copy;
}

bool SHRunListsEqual(const SHcCadbRunList* a, const SHcCadbRunList* b)
{
    if (a == b) return true;
    const SHcCadbNode* x = a->head;
    const SHcCadbNode* y = b->head;
    for (; x && y; x = x->next, y = y->next)
        if (x->length != y->length || !x->Equals(y)) return false;
    return !x && !y;
}

SHcCadbRunList* SHRunListNew(SHcCadbComponent* c, SHcCadbNode* run)
{
    auto* list = ::new (c->arena.Alloc(sizeof(SHcCadbRunList))) SHcCadbRunList();
    if (run) {
        Link(list, nullptr, run);
        ResetCursor(list);
    }
    return list;
}

void SHRunListRelease(SHcCadbComponent* c, SHcCadbRunList* list)
{
    if (list && --list->useCount == 0) c->DeleteList(list);
}

void SHRunSetLength(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, uint32_t length, bool undo)
{
    if (list->cursor != run) ResetCursor(list);  // a run after it may start elsewhere now
    SetLength(c, list, run, length, undo);
}
