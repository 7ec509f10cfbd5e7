// Steps: opening and closing them, discarding records and steps, flushing.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "platform/services/svclinks.h"

namespace {

uint16_t TypeOf(const TKUndoIter& it) { return TKUndoTagType(it.Record()->tag); }

bool Closed(const TKUndoStep* s) { return s->flags & kTKStepClosed; }

// A creation record of an object whose constructor is still running; the log keeps it.
bool Pending(const TKUndoIter& it)
{
    if (TypeOf(it) != kTKUndoCreation) return false;
    // Membership in the chain decides, by address: the record type alone does not say whether the
    // constructor is still running.
    for (TKUndoCreationRecord* c = TKUndoState().creations; c; c = c->link) {
        if (reinterpret_cast<char*>(c) == it.pos) return true;
    }
    return false;
}

// Steps are chained oldest to newest.
void Chain(TKUndoStep* step)
{
    TKUndoLog& log = TKUndoState();
    SvcListPushBack(log.oldest, log.newest, step);
}

void Unchain(TKUndoStep* step)
{
    TKUndoLog& log = TKUndoState();
    SvcListUnlink(log.oldest, log.newest, step);
}

// Runs release routines from an iterator position; answers the position after them.
char* Discard(TKUndoIter it, TKUndoDiscardMode mode)
{
    TKUndoLog& log = TKUndoState();
    // The earlier value is put back at the end, so a discard started from a release routine does
    // not clear the flag of the outer one.
    bool wasDiscarding = log.discarding;
    log.discarding = true;
    int depth = 0;
    while (it.Valid()) {
        uint16_t type = TypeOf(it);
        // Loose mode stops in front of a step or a pending creation and leaves both in place.
        if (mode == kTKDiscardLoose && (type == kTKUndoStep || Pending(it))) break;
        // Depth pairs step records with their end records. For an outer step holding one inner
        // step it goes 1, 2, 1, 0, and step mode stops after the outer end.
        if (type == kTKUndoStep) ++depth;
        if (type == kTKUndoEndStep) --depth;
        TKUndoRecord* record = it.Record();
        // Moves on before the release runs, so the walk does not depend on what the routine does
        // with its record.
        it.Next();
        TKCatch([&] { TKUndoRunRelease(record); });  // a failing release is skipped
        if (mode == kTKDiscardOne || (mode == kTKDiscardStep && depth <= 0)) break;
    }
    log.discarding = wasDiscarding;
    return it.Valid() ? it.pos : TKUndoEnd();
}

void DropOldestStep()
{
    TKUndoLog& log = TKUndoState();
    if (!log.flushEnabled || !log.oldest) return;
    TKUndoDiscardStep(log.oldest, false);
    TKUndoRefreshMenu(true);
}

// Drops oldest closed steps while the test holds and each drop makes progress.
template <typename Test>
void DropOldestWhile(Test test)
{
    TKUndoLog& log = TKUndoState();
    while (log.oldest && Closed(log.oldest) && test()) {
        TKUndoStep* before = log.oldest;
        DropOldestStep();
        // DropOldestStep does nothing while flushing is disabled; without this test the loop would
        // never end.
        if (log.oldest == before) break;
    }
}

// Clean-ups are withdrawn by argument and routine, so a step's registration and its withdrawal
// must both use this function.
void RollbackCleanup(void* argument) { TKUndoRollback(argument); }

}  // namespace

char* TKUndoDiscardRecords(char* position, TKUndoDiscardMode mode)
{
    return Discard(TKUndoIterAt(position), mode);
}

void TKUndoDiscardStep(TKUndoStep* step, bool truncate)
{
    TKUndoLog& log = TKUndoState();
    char* at = reinterpret_cast<char*>(step);
    // When a step leaves at the front of the log, the loose records ahead of it are released
    // first, since the flush mark then moves past them. With truncate the step is cut off at the
    // end instead and the mark stays.
    if (!truncate && log.flushMark != at) log.flushMark = Discard(TKUndoIterStart(), kTKDiscardLoose);
    char* after = TKUndoDiscardRecords(at, kTKDiscardStep);
    if (truncate)
        TKUndoCutAt(at);
    else
        log.flushMark = after;
    TKUndoTrimBlocks();
}

// Runs for a step that is undone, discarded or only half opened, and takes back what
// TKUndoBeginStep counted.
void TKUndoStepHandler(TKUndoStep* step)
{
    TKUndoLog& log = TKUndoState();
    // A step that leaves the log can no longer be rolled back; its place may hold another record.
    TKWithdrawCleanup(step, 0, RollbackCleanup);
    if (TKUndoStepIsUndoable(step)) --log.undoableCount;
    // If the step was still open, the steps after it lose the level it gave them: one at level 1
    // moves to 0. Those that pass the undoable test after the move are counted.
    if (!Closed(step)) {
        if (log.level) --log.level;
        for (TKUndoStep* s = step->next; s; s = s->next) {
            if (s->level) --s->level;
            if (TKUndoStepIsUndoable(s)) ++log.undoableCount;
        }
    }
    // Unchained last, because the loop above starts from the step's own next link.
    Unchain(step);
}

// Answers null when there is no log, when the flags ask for no step, and on a failure with rethrow
// false, so callers must expect null.
TKUndoStep* TKUndoBeginStep(uintptr_t description, uint16_t flags, bool rethrow)
{
    TKUndoLog& log = TKUndoState();
    if (!log.created) return nullptr;
    if (flags & kTKStepNewCommand) {
        TKUndoFlush();
        if (log.detachedBegins && log.hold) {
            TKUndoResetAndFlush();
            log.holdPending = true;
        }
        for (TKUndoStep* s = log.newest; s; s = s->prev) {
            // The newest open step at level 0 becomes a plain new-command step. Its undoable test
            // is made before the flags change, as the count must reflect the old flags; the high
            // byte is kept.
            if (s->level == 0 && !Closed(s)) {
                if (s->flags & (kTKStepUndoable | kTKStepTransient)) {
                    if (TKUndoStepIsUndoable(s)) --log.undoableCount;
                    s->flags = uint16_t((s->flags & 0xFF00) | kTKStepNewCommand);
                }
                break;
            }
        }
    }
    // Counted before the early return below, so a detached begin that opens no step counts as
    // well.
    if (flags & kTKStepDetached) ++log.detachedBegins;
    if (flags & kTKStepNone) return nullptr;

    TKUndoStep* step = nullptr;
    TKCaught failed = TKCatch([&] {
        step = reinterpret_cast<TKUndoStep*>(TKUndoAppend(kTKUndoStep, sizeof(TKUndoStep)));
        // Only the low byte of the caller's flags is stored; the bit for a description id is added
        // again below when it applies.
        step->flags = flags & 0xFF;
        step->level = log.level;
        Chain(step);
        ++log.level;
        if (TKUndoStepIsUndoable(step)) {
            ++log.undoableCount;
            if (flags & kTKStepDescriptionId) {
                step->flags |= kTKStepDescriptionId;
                step->description = description;
            } else if (description) {
                // The text is copied into the log as a record of its own behind the step, so the
                // caller's text need not last.
                step->description =
                    reinterpret_cast<uintptr_t>(TKUndoSaveText(reinterpret_cast<const char*>(description)));
            }
            TKUndoNotify(TKNoticeStepOpened, 0);
        }
    });
    if (failed) {
        // Nothing of the half-written step stays in the log.
        if (step) {
            TKUndoStepHandler(step);
            TKUndoCutAt(reinterpret_cast<char*>(step));
        }
        if (rethrow) TKThrow(failed.code);
        return nullptr;
    }
    // A detached step gets no clean-up on the current frame, so the end of that frame does not
    // roll it back.
    if (!(flags & kTKStepDetached)) TKRegisterCleanup(step, RollbackCleanup, 2);
    // Oldest closed steps go until the count is back at the limit; an open oldest step stops this.
    if (!log.discarding) DropOldestWhile([&] { return log.undoableCount > log.maxSteps; });
    return step;
}

int TKUndoEndStep()
{
    TKUndoLog& log = TKUndoState();
    // Finds the newest open step one below the log's level: at level 2 that is the open step of
    // level 1. Without one nothing happens, and the answer is 1 either way.
    TKUndoStep* step = log.newest;
    while (step && !(step->level + 1 == log.level && !Closed(step))) step = step->prev;
    if (!step) return 1;
    TKUndoAppend(kTKUndoEndStep, sizeof(TKUndoRecord));
    step->flags |= kTKStepClosed;
    --log.level;
    // Copied now, because a scratch step is cut from the log just below and can no longer be read.
    uint16_t kind = step->flags & 0xFF;
    if (kind == kTKStepScratch) {
        TKUndoDiscardStep(step, true);
        TKUndoRefreshMenu(true);
    }
    // The flush and the drops run release routines that may end steps themselves; the flag keeps
    // those inner calls from starting the same work again.
    if (!log.inEndStep) {
        log.inEndStep = true;
        if (!log.hold) TKUndoFlush();
        if (!log.discarding) DropOldestWhile([&] { return (log.oldest->flags & kTKStepTransient) != 0; });
        log.inEndStep = false;
    }
    if (kind & kTKStepNewCommand) TKUndoFlush();
    if (log.level == 0 && !(kind & kTKStepTransient)) TKUndoRefreshMenu(true);
    return 1;
}

void TKUndoFlush()
{
    TKUndoLog& log = TKUndoState();
    if (!log.flushEnabled || log.inFlush || log.discarding || log.suspended) return;
    log.inFlush = true;
    // Every round starts again at the front, since each branch moves the flush mark. A pending
    // creation there stops the flush.
    for (TKUndoIter it = TKUndoIterStart(); it.Valid() && !Pending(it); it = TKUndoIterStart()) {
        if (TypeOf(it) != kTKUndoStep) {
            log.flushMark = Discard(it, kTKDiscardLoose);
            continue;
        }
        auto* step = reinterpret_cast<TKUndoStep*>(it.pos);
        if (Closed(step)) {
            TKUndoDiscardStep(step, false);
        } else if (!log.hold && (step->flags & kTKStepDetached)) {
            // An open detached step loses only its own step record. What it contained becomes
            // loose and is released in the next rounds.
            log.flushMark = Discard(it, kTKDiscardOne);
        } else {
            break;
        }
    }
    TKUndoTrimBlocks();
    log.inFlush = false;
    TKUndoRefreshMenu(true);
}
