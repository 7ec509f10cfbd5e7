// Replay: undo of the last command and roll-back of a failed one, newest record first.
#include "framework/kernel/tkundo_internal.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"

namespace {

uint16_t TypeOf(const TKUndoIter& it) { return TKUndoTagType(it.Record()->tag); }

void RestoreGuarded(TKUndoRecord* record)
{
    // A failing restore routine is passed over; the older records are still restored.
    TKCatch([&] { TKUndoRunRestore(record); });
}

// Restores from the end of the log back to the first record of it, newest first. Records
// carry only their own size, so the positions are listed in a walk forwards first.
void Replay(TKUndoIter from)
{
    TKUndoLog& log = TKUndoState();
    size_t count = 0;
    for (TKUndoIter it = from; it.Valid(); it.Next()) ++count;
    // The list is as long as the count from the first walk, so both walks must see the same
    // records; nothing is restored until the list is full.
    auto** positions = static_cast<TKUndoRecord**>(
        TKMemAlloc(log.pool, uint32_t(count * sizeof(TKUndoRecord*)), 0, kTKCleanupNone));
    if (positions) {
        size_t i = 0;
        for (TKUndoIter it = from; it.Valid(); it.Next()) positions[i++] = it.Record();
        while (i) RestoreGuarded(positions[--i]);
        TKMemFree(positions);
        return;
    }
    // No memory for the list: find each predecessor by walking again.
    TKUndoRecord* stop = nullptr;
    // Each pass finds the last record before stop, so the time grows with the square of the count.
    // For records A, B, C the passes restore C, then B, then A; stop then equals the first record
    // and the loop ends.
    while (stop != from.Record()) {
        TKUndoIter it = from;
        TKUndoRecord* last = it.Record();
        for (it.Next(); it.Valid() && it.Record() != stop; it.Next()) last = it.Record();
        RestoreGuarded(last);
        stop = last;
    }
}

// Recording is off while restore routines write old values back, or those writes would be logged
// in turn. The destructor turns it on again even when an exception leaves the block.
struct Suspension {
    Suspension() { TKUndoState().suspended = true; }
    ~Suspension() { TKUndoState().suspended = false; }
};

bool IsStep(const TKUndoRecord* r) { return TKUndoTagType(r->tag) == kTKUndoStep; }

// Records from r up to s with nothing to restore become empty records instead of a roll-back.
bool BlankIfInert(TKUndoIter r, const TKUndoIter& s)
{
    // The first pass only looks, so a single record with a real restore leaves the whole range
    // unchanged. Savepoints do have a restore routine, but it is mere bookkeeping and does not
    // count.
    for (TKUndoIter it = r; it.pos != s.pos; it.Next()) {
        if (TypeOf(it) != kTKUndoSavepoint && TKUndoHasRestore(it.Record())) return false;
    }
    for (TKUndoIter it = r; it.pos != s.pos; it.Next()) {
        TKUndoRecord* rec = it.Record();
        if (TypeOf(it) == kTKUndoSavepoint) TKUndoForgetSavepoint(it.pos);
        // The size stays in the tag, since walks step from record to record by it.
        rec->tag = TKUndoTag(kTKUndoEmpty, TKUndoTagSize(rec->tag));
    }
    return true;
}

// Walks from the newest step backwards, so open or closed steps that are not undoable are skipped.
TKUndoStep* NewestUndoable()
{
    for (TKUndoStep* s = TKUndoState().newest; s; s = s->prev) {
        if (TKUndoStepIsUndoable(s)) return s;
    }
    return nullptr;
}

}  // namespace

// Undoes everything from the record to the end of the log, newer steps included. The flag goes to
// both notices: 1 from undo and cancel, 0 from the roll-back of a failed task.
void TKUndoRollBackTo(void* record, int userFlag)
{
    TKUndoLog& log = TKUndoState();
    TKUndoIter from = TKUndoIterAt(static_cast<char*>(record));
    if (!from.Valid()) return;
    // Cleared first, so that only a window named through TKUndoSetFocusAfter during this roll-back
    // gets the focus.
    log.focusWindow = nullptr;
    TKUndoNotify(TKNoticeBeforeUndo, uintptr_t(userFlag));
    {
        Suspension suspended;
        Replay(from);
    }
    // The cut has to wait for the replay, which still reads these records.
    TKUndoCutAt(static_cast<char*>(record));
    TKUndoNotify(TKNoticeChanged, uintptr_t(userFlag));
    if (log.focusWindow && log.hooks && log.hooks->setFocus) log.hooks->setFocus(log.focusWindow);
    log.focusWindow = nullptr;
}

// The argument is either a savepoint id, which is odd, or the address of a record, which is even;
// the lowest bit decides. A reservation that was not yet committed is dropped first.
void TKUndoRollback(void* argument)
{
    TKUndoLog& log = TKUndoState();
    log.reservedSize = 0;
    auto id = reinterpret_cast<uintptr_t>(argument);
    TKUndoIter r{nullptr, nullptr};
    if (id & 1) {
        // Finds the savepoint with this id, then skips savepoints and empty records to reach the
        // first real one. If the savepoint has left the log, the walk runs to the end and nothing
        // is rolled back.
        TKUndoIter it = TKUndoIterStart();
        while (it.Valid() && !(TypeOf(it) == kTKUndoSavepoint && it.Record()->word == id)) it.Next();
        while (it.Valid() && (TypeOf(it) == kTKUndoSavepoint || TypeOf(it) == kTKUndoEmpty)) it.Next();
        r = it;
    } else {
        r = TKUndoIterAt(static_cast<char*>(argument));
    }
    if (!r.Valid()) return;

    TKUndoIter s = r;
    while (s.Valid() && !IsStep(s.Record())) s.Next();
    if (IsStep(r.Record())) {
        auto* step = reinterpret_cast<TKUndoStep*>(r.pos);
        // A detached step followed by a deeper step that is already closed is ended, not undone,
        // so the finished work inside it survives.
        if (step->flags & kTKStepDetached) {
            if (step->next && step->next->level > step->level && (step->next->flags & kTKStepClosed)) {
                TKUndoEndStep();
                return;
            }
        } else {
            // The nearest older step of a lower level is the one around this step. A closed step
            // inside a detached one is left in the log as it is.
            TKUndoStep* enclosing = step->prev;
            while (enclosing && enclosing->level >= step->level) enclosing = enclosing->prev;
            if (enclosing && (enclosing->flags & kTKStepDetached) && (step->flags & kTKStepClosed)) return;
        }
    } else if (s.Valid()) {
        // Loose records stand before a finished detached step. A roll-back would run to the end of
        // the log and undo that step too, so records without effect are blanked where they stand.
        auto* step = reinterpret_cast<TKUndoStep*>(s.pos);
        if ((step->flags & kTKStepDetached) && (step->flags & kTKStepClosed) && BlankIfInert(r, s)) return;
    }
    TKUndoRollBackTo(r.pos, 0);
}

void TKUndoPerform(TKUndoStep* step)
{
    if (!step) step = NewestUndoable();
    if (!step) return;
    TKUndoRollBackTo(step, 1);
    TKUndoRefreshMenu(false);
}

// Mode 2 takes the newest step as it is; other modes want an undoable step at the current level. A
// step opened at level 0 raises the log to 1 and closing it brings back 0, so it matches once
// closed.
int TKUndoCancelStep(int mode)
{
    TKUndoLog& log = TKUndoState();
    TKUndoStep* step = log.newest;
    if (mode != 2) {
        while (step && !(step->level == log.level && (step->flags & kTKStepUndoable))) step = step->prev;
    }
    if (step) TKUndoRollBackTo(step, 1);
    return 0;
}

// Release routines run instead of restores, so the changes of the step stay and only the means to
// undo them goes. They need their records, hence the cut comes second.
void TKUndoDiscardNewestStep()
{
    TKUndoStep* step = TKUndoState().newest;
    if (!step) return;
    auto* at = reinterpret_cast<char*>(step);
    TKUndoDiscardRecords(at, kTKDiscardToEnd);
    TKUndoCutAt(at);
    TKUndoRefreshMenu(true);
}

// Records have no link backwards, so the last one is found by walking from the start. Without any
// step in the log nothing is dropped.
void TKUndoDropLastRecord()
{
    if (!TKUndoState().newest) return;
    TKUndoIter it = TKUndoIterStart();
    if (!it.Valid()) return;
    char* last = it.pos;
    for (it.Next(); it.Valid(); it.Next()) last = it.pos;
    TKUndoDiscardRecords(last, kTKDiscardOne);
    TKUndoCutAt(last);
}

void TKUndoSetFocusAfter(void* window) { TKUndoState().focusWindow = window; }
