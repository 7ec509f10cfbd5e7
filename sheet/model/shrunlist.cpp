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

// Links run after after (null: at the head); a run put just before the cursor becomes the
// cursor's predecessor.
void Link(SHcCadbRunList* list, SHcCadbNode* after, SHcCadbNode* run)
{
    SHcCadbNode* next = after ? after->Next() : list->head;
    if (list->cursor && list->cursor == next) list->cursorPrev = run;
    run->SetNext(next);
    if (!next) list->tail = run;
    if (after)
        after->SetNext(run);
    else
        list->head = run;
}

// Unlinks run, whose predecessor is before; the caller moves a cursor that is on run.
void Unlink(SHcCadbRunList* list, SHcCadbNode* run, SHcCadbNode* before)
{
    if (before)
        before->SetNext(run->Next());
    else
        list->head = run->Next();
    if (!run->Next()) list->tail = before;
    if (list->cursorPrev == run) list->cursorPrev = before;
    run->SetNext(nullptr);
}

void ResetCursor(SHcCadbRunList* list)
{
    list->cursor = list->head;
    list->cursorPrev = nullptr;
    list->cursorStart = 0;
}

void RestoreUnlink(SHcCadbComponent*, void* body)
{
    auto* b = static_cast<UnlinkBody*>(body);
    Link(b->list, b->after, b->run);
    ResetCursor(b->list);
}

void ReleaseUnlink(SHcCadbComponent* c, void* body) { c->DeleteNode(static_cast<UnlinkBody*>(body)->run); }

// A run that entered a list undoably: unlinked and deleted on undo. The log undoes in
// reverse order, so the run follows the same predecessor again by then.
struct LinkBody {
    SHcCadbRunList* list;
    SHcCadbNode* run;
    SHcCadbNode* after;  // null: at the head
};

void RestoreLink(SHcCadbComponent* c, void* body)
{
    auto* b = static_cast<LinkBody*>(body);
    Unlink(b->list, b->run, b->after);
    ResetCursor(b->list);
    c->DeleteNode(b->run);
}

void Linked(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* after, SHcCadbNode* run, bool undo)
{
    if (!SHRecording(undo)) return;
    auto* b = static_cast<LinkBody*>(SHUndoReserve(c, RestoreLink, nullptr, sizeof(LinkBody)));
    *b = {list, run, after};
    TKUndoCommit();
}

// Unlinks run. A cursor on it moves to the run that follows, which starts there now, or
// back to the head when none does.
void Take(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, bool undo)
{
    SHcCadbNode* after = SHRunListBefore(list, run);
    bool onRun = list->cursor == run;
    if (onRun && run->Next()) {
        list->cursor = run->Next();
        list->cursorPrev = after;
        onRun = false;
    }
    Unlink(list, run, after);
    if (onRun) ResetCursor(list);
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
    b->run->SetLength(b->length);
    ResetCursor(b->list);
}

void SetLength(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, uint32_t length, bool undo)
{
    if (run->Length() == length) return;
    if (SHRecording(undo)) {
        auto* b = static_cast<LengthBody*>(SHUndoReserve(c, RestoreLength, nullptr, sizeof(LengthBody)));
        *b = {list, run, run->Length()};
        TKUndoCommit();
    }
    run->SetLength(length);
}

// A list that a branch let go undoably: given back on undo, released when the record goes.
struct ListBody {
    SHcCadbBranch* branch;
    SHcCadbRunList* list;
};

void RestoreList(SHcCadbComponent* c, void* body)
{
    auto* b = static_cast<ListBody*>(body);
    SHRunListRelease(c, b->branch->Sub());
    b->branch->SetSub(b->list);
}

void ReleaseList(SHcCadbComponent* c, void* body) { SHRunListRelease(c, static_cast<ListBody*>(body)->list); }

// The list a branch held before its new one: kept by an undo record or released now.
void LetGoOfList(SHcCadbComponent* c, SHcCadbBranch* branch, SHcCadbRunList* old, bool undo)
{
    if (SHRecording(undo)) {
        // The record keeps the branch's use of the old list until it leaves the log.
        auto* b = static_cast<ListBody*>(SHUndoReserve(c, RestoreList, ReleaseList, sizeof(ListBody)));
        b->branch = branch;
        b->list = old;
        TKUndoCommit();
    } else {
        SHRunListRelease(c, old);
    }
}

// A run's default flag before a change, given back by undo.
struct DefaultBody {
    SHcCadbNode* run;
    bool on;
};

void RestoreDefault(SHcCadbComponent*, void* body)
{
    auto* b = static_cast<DefaultBody*>(body);
    b->run->SetDefaultFlag(b->on);
}

}  // namespace

// --- Runs ---

namespace {

const SHRunClass* gRunClasses[kSHRunClasses];
uint32_t gRunClassCount = 1;  // 0 is no class

}  // namespace

uint32_t SHRegisterRunClass(const SHRunClass* runClass)
{
    assert(gRunClassCount < kSHRunClasses);
    gRunClasses[gRunClassCount] = runClass;
    return gRunClassCount++;
}

const SHRunClass& SHRunClassAt(uint32_t number) { return *gRunClasses[number]; }

void SHRunSetDefault(SHcCadbComponent* c, SHcCadbNode* run, bool on, bool undo)
{
    if (run->DefaultFlag() == on) return;
    if (SHRecording(undo)) {
        auto* b = static_cast<DefaultBody*>(SHUndoReserve(c, RestoreDefault, nullptr, sizeof(DefaultBody)));
        *b = {run, run->DefaultFlag()};
        TKUndoCommit();
    }
    run->SetDefaultFlag(on);
}

SHcCadbBranch::SHcCadbBranch(SHcCadbRunList* list) : sub_(SHArenaCellNumber(list)) { ++list->useCount; }

bool SHcCadbBranch::IsDefault() const
{
    for (const SHcCadbNode* r = Sub()->head; r; r = r->Next())
        if (!r->IsDefault()) return false;
    return true;
}

void SHcCadbBranch::MakePrivate(SHcCadbComponent* c, bool undo)
{
    if (Sub()->useCount < 2) return;
    SHcCadbRunList* old = Sub();
    SHcCadbRunList* copy = SHRunListNew(c, nullptr);
    for (const SHcCadbNode* r = old->head; r; r = r->Next()) Link(copy, copy->tail, r->Clone(c));
    ResetCursor(copy);
    SetSub(copy);
    LetGoOfList(c, this, old, undo);
}

bool SHcCadbBranch::Equals(const SHcCadbNode* other) const
{
    auto* o = static_cast<const SHcCadbBranch*>(other);
    return Sub() == o->Sub() || SHRunListsEqual(Sub(), o->Sub());
}

void SHcCadbBranch::TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
{
    SetSubList(c, static_cast<const SHcCadbBranch*>(other)->Sub(), undo);
}

void SHcCadbBranch::SetSubList(SHcCadbComponent* c, SHcCadbRunList* list, bool undo)
{
    if (list == Sub()) return;
    SHcCadbRunList* old = Sub();
    ++list->useCount;
    SetSub(list);
    LetGoOfList(c, this, old, undo);
}

SHcCadbNode* SHcCadbBranch::Clone(SHcCadbComponent* c) const
{
    auto* b = new (c) SHcCadbBranch(Sub());
    b->SetLength(Length());
    b->SetDefaultFlag(DefaultFlag());
    return b;
}

uint16_t SHcCadbBranch::ChecksumValue() const { return Sub()->Checksum(); }

void SHcCadbBranch::Reset(SHcCadbComponent* c, bool undo)
{
    if (IsDefault()) return;
    uint32_t below = 1;  // the levels under this branch
    for (const SHcCadbNode* r = Sub()->head; r && r->IsList();
         r = static_cast<const SHcCadbBranch*>(r)->Sub()->head)
        ++below;
    SHcCadbRunList* fresh = c->NewDefaultList(c->dims - below);
    SetSubList(c, fresh, undo);
    SHRunListRelease(c, fresh);
}

void SHcCadbBranch::Dispose(SHcCadbComponent* c) { SHRunListRelease(c, Sub()); }

// --- Lists ---

uint32_t SHcCadbRunList::Length() const
{
    uint32_t n = 0;
    for (const SHcCadbNode* r = head; r; r = r->Next()) n += r->Length();
    return n;
}

uint32_t SHcCadbRunList::Count() const
{
    uint32_t n = 0;
    for (const SHcCadbNode* r = head; r; r = r->Next()) ++n;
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
    for (const SHcCadbNode* r = head; r; r = r->Next()) {
        uint16_t v = r->ChecksumValue();
        uint8_t bytes[2] = {uint8_t(v), uint8_t(v >> 8)};
        crc = SHCrc16Update(bytes, 2, crc);
    }
    return crc;
}

SHcCadbNode* SHRunListFind(SHcCadbRunList* list, uint32_t index, uint32_t* start)
{
    SHcCadbNode* run = list->cursor;
    SHcCadbNode* before = list->cursorPrev;
    uint32_t at = list->cursorStart;
    if (!run || index < at) {  // the runs link forward only
        run = list->head;
        before = nullptr;
        at = 0;
    }
    while (run && index >= at + run->Length() && run->Next()) {
        at += run->Length();
        before = run;
        run = run->Next();
    }
    list->cursor = run;
    list->cursorPrev = before;
    list->cursorStart = at;
    if (start) *start = at;
    return run;
}

SHcCadbNode* SHRunListBefore(const SHcCadbRunList* list, const SHcCadbNode* run)
{
    if (run == list->head) return nullptr;
    if (run == list->cursor) return list->cursorPrev;
    for (SHcCadbNode* r = list->cursor; r; r = r->Next())
        if (r->Next() == run) return r;
    SHcCadbNode* r = list->head;
    while (r->Next() != run) r = r->Next();
    return r;
}

SHcCadbNode* SHRunListSplit(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, uint32_t length,
                            bool after, bool undo)
{
    assert(length > 0 && length < run->Length());
    SHcCadbNode* clone = run->Clone(c);
    if (after) {
        clone->SetLength(run->Length() - length);
        SetLength(c, list, run, length, undo);
        Link(list, run, clone);
        Linked(c, list, run, clone, undo);
    } else {
        clone->SetLength(length);
        SetLength(c, list, run, run->Length() - length, undo);
        SHcCadbNode* before = SHRunListBefore(list, run);
        Link(list, before, clone);
        if (list->cursor == run) {  // the clone starts where the run did
            list->cursor = clone;
            list->cursorPrev = before;
        }
        Linked(c, list, before, clone, undo);
    }
    return clone;
}

void SHRunListJoin(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* first, SHcCadbNode* end, bool undo)
{
    uint32_t total = 0;
    for (SHcCadbNode* r = first; r && r != end; r = r->Next()) {
        if (r == list->cursor && r != first) {
            list->cursorPrev = SHRunListBefore(list, first);
            list->cursor = first;  // the joined run starts where first did
            list->cursorStart -= total;
        }
        total += r->Length();
    }
    while (first->Next() && first->Next() != end) Take(c, list, first->Next(), undo);
    SetLength(c, list, first, total, undo);
}

SHcCadbNode* SHRunListRemove(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* run, bool undo)
{
    SHcCadbNode* next = run->Next();
    Take(c, list, run, undo);
    return next;
}

void SHRunListInsertAfter(SHcCadbComponent* c, SHcCadbRunList* list, SHcCadbNode* after, SHcCadbNode* run,
                          bool undo)
{
    Link(list, after, run);
    ResetCursor(list);
    Linked(c, list, after, run, undo);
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
    SHcCadbNode* before = list->cursorPrev;
    if (start < first) {
        before = run;
        run = SHRunListSplit(c, list, run, first - start, true, undo);
        start = first;
    }
    SHcCadbNode* span = run;
    for (SHcCadbNode* r = run; r && start <= last; r = r->Next()) {
        if (start + r->Length() - 1 > last) SHRunListSplit(c, list, r, last - start + 1, true, undo);
        start += r->Length();
    }
    if (join) {
        SHcCadbNode* end = span;
        for (uint32_t at = first; end && at <= last; end = end->Next()) at += end->Length();
        SHRunListJoin(c, list, span, end, undo);
    }
    if (makePrivate) {
        uint32_t at = first;
        for (SHcCadbNode* r = span; r && at <= last; r = r->Next()) {
            r->MakePrivate(c, undo);
            at += r->Length();
        }
    }
    list->cursor = span;
    list->cursorPrev = before;
    list->cursorStart = first;
    return span;
}

SHcCadbRunList* SHRunListClone(SHcCadbComponent* c, SHcCadbRunList* list, bool)
{
    if (list->useCount < 2) return list;
    SHcCadbRunList* copy = SHRunListNew(c, nullptr);
    for (const SHcCadbNode* r = list->head; r; r = r->Next()) Link(copy, copy->tail, r->Clone(c));
    ResetCursor(copy);
    SHRunListRelease(c, list);
    return copy;
}

bool SHRunListsEqual(const SHcCadbRunList* a, const SHcCadbRunList* b)
{
    if (a == b) return true;
    const SHcCadbNode* x = a->head;
    const SHcCadbNode* y = b->head;
    for (; x && y; x = x->Next(), y = y->Next())
        if (x->Length() != y->Length() || !x->Equals(y)) return false;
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
