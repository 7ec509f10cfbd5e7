// Holding the log between commands, and the detached steps that the hold keeps.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tkmemory.h"

#include <algorithm>

namespace {

// Switches the holding of the log on and off and keeps the step chain in line with the count of
// detached begins. Entering the hold adds filler steps for begins that no longer have a step, in a
// block of their own at the old end of the ring. Ending the last outstanding detached begin enters
// a hold that was pending.
constexpr uint16_t kFillerFlags = kTKStepUndoable | kTKStepDetached;

uint16_t DetachedStepsInLog()
{
    uint16_t n = 0;
    for (TKUndoStep* s = TKUndoState().newest; s; s = s->prev) {
        if (s->flags & kTKStepDetached) ++n;
    }
    return n;
}

// Puts filler steps back for detached begins whose step records a flush has dissolved.
void RestoreDetachedSteps()
{
    TKUndoLog& log = TKUndoState();
    uint16_t have = DetachedStepsInLog();
    if (log.detachedBegins <= have) return;
    uint16_t n = uint16_t(log.detachedBegins - have);
    size_t bytes = std::max(size_t(n) * sizeof(TKUndoStep), kTKUndoBlockBytes);
    // Allocated before anything is changed, so a failure here leaves the steps and counts as they
    // were.
    TKUndoBlock* block = TKUndoNewBlock(bytes);
    for (TKUndoStep* s = log.newest; s; s = s->prev) {
        // Tested before the level changes: with two fillers an outermost step goes from level 0 to
        // 2 and stops being undoable. Only the filler at level 0 counts, hence the single
        // increment below.
        if (TKUndoStepIsUndoable(s)) --log.undoableCount;
        s->level = uint16_t(s->level + n);
    }
    auto* fillers = reinterpret_cast<TKUndoStep*>(block->dataStart);
    for (uint16_t i = 0; i < n; ++i) {
        TKUndoStep* f = &fillers[i];
        *f = TKUndoStep{};
        f->tag = TKUndoTag(kTKUndoStep, sizeof(TKUndoStep));
        f->flags = kFillerFlags;
        f->level = i;
        f->prev = i ? &fillers[i - 1] : nullptr;
        f->next = i + 1 < n ? &fillers[i + 1] : nullptr;
    }
    TKUndoStep* last = &fillers[n - 1];
    last->next = log.oldest;
    if (log.oldest)
        log.oldest->prev = last;
    else
        log.newest = last;
    log.oldest = &fillers[0];
    log.level = uint16_t(log.level + n);
    ++log.undoableCount;
    block->flags = 0;
    block->first = block->dataStart;
    block->end = block->dataStart + n * sizeof(TKUndoStep);
    // Linked at the front, because the fillers are older than the steps already in the chain; the
    // flush mark then moves here so that walks include them.
    block->prev = &log.ring;
    block->next = log.ring.next;
    log.ring.next->prev = block;
    log.ring.next = block;
    log.flushMark = block->first;
}

}  // namespace

void TKUndoHold()
{
    TKUndoLog& log = TKUndoState();
    if (!log.hold && log.detachedBegins) RestoreDetachedSteps();
    log.holdPending = false;
    log.hold = true;
}

void TKUndoReserveEnd() { TKUndoState().spareReuseDisabled = false; }
void TKUndoHoldFlush() { TKUndoState().flushEnabled = false; }
void TKUndoAllowFlush() { TKUndoState().flushEnabled = true; }
bool TKUndoFlushHeld() { return !TKUndoState().flushEnabled; }

void TKUndoResetAndFlush()
{
    TKUndoLog& log = TKUndoState();
    log.hold = false;
    log.holdPending = false;
    TKUndoFlush();
}

int TKUndoEndDetached()
{
    TKUndoLog& log = TKUndoState();
    // The count stops at 0: from 2, successive calls answer 1, 0 and 0.
    if (log.detachedBegins) --log.detachedBegins;
    if (log.detachedBegins == 0 && log.holdPending) {
        log.holdPending = false;
        TKUndoHold();
    }
    return log.detachedBegins;
}
