// State machines: rule matching, transitions with their actions and history, start, stop,
// suspend and resume.
#include "framework/kernel/tkstatemachine.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

namespace {

// Runs event codes through static tables: Dispatch takes the current state's group, turns the code
// into a rule value, finds the transition keyed by that value, runs its action and then moves the
// machine. Start and Stop use the same path with a reserved event sent as forced, which skips the
// rules and the suspended check and searches the group's initial list. They share current,
// previous, the suspended bit and the history, which fills downward from slot 15, with historyTop
// 16 meaning empty.
uint8_t GroupOf(uint16_t state) { return uint8_t(state >> 8); }
uint8_t NumberOf(uint16_t state) { return uint8_t(state & 0xFF); }

uint32_t States(const TKcStateMachine* m) { return uint32_t(m->current) | uint32_t(m->previous) << 16; }

// Finds the first rule that takes the event, searching nested groups in place; a refusing
// guard ends the search too. False when none takes it.
bool MatchRules(const TKSMGroup* group, TKSMContext* ctx)
{
    for (uint16_t i = 0; i < group->ruleCount; i++) {
        const TKSMRule& rule = group->rules[i];
        if (rule.flags & 0x1) {
            if (MatchRules(reinterpret_cast<const TKSMGroup*>(rule.argument), ctx)) return true;
            continue;
        }
        if (rule.event != kTKSMAny && rule.event != ctx->code) continue;
        // The value is stored before the guard runs, so an accepting guard can replace it; a
        // refusal overwrites whatever the guard wrote.
        ctx->value = rule.value;
        if (rule.guard && rule.guard(ctx, rule.argument) != 1) ctx->value = kTKSMNotHandled;
        return true;
    }
    return false;
}

const TKSMTransition* FindTransition(const TKSMList* list, int32_t value)
{
    if (!list) return nullptr;
    for (uint16_t i = 0; i < list->count; i++) {
        const TKSMTransition& t = list->transitions[i];
        if (t.key == value || t.key == kTKSMAny) return &t;
    }
    return nullptr;
}

void FeedAbort(TKcStateMachine* machine)
{
    TKSMEvent abort{0, kTKSMAbort, 0, States(machine)};
    TKStateMachineDispatch(machine, kTKSMAbort, &abort, nullptr, nullptr, kTKSMForced);
}

uint16_t Resolve(uint16_t current, uint16_t target, uint16_t flags)
{
    // Without kTKSMWholeTarget only the number counts: target 0x0005 seen from 0x0203 becomes
    // 0x0205, while with the flag it stays 0x0005.
    return (flags & kTKSMWholeTarget) ? target : uint16_t(current & 0xFF00) | (target & 0xFF);
}

void EndRunning(TKcStateMachine* machine)
{
    machine->current = kTKSMStopped;
    machine->smFlags &= ~0x1;
}

}  // namespace

TKcStateMachine::TKcStateMachine(uint16_t count, const TKSMGroup* table, uint16_t mode)
    : TKcBasicObject(mode | kTKModeBase), groupCount(count), groups(table)
{
    classTag = "Inf ";
    TKConstructed(this, mode);
}

int32_t TKcStateMachine::Stop(uintptr_t value, uint32_t flags)
{
    return TKStateMachineStop(this, value, flags);
}

uint16_t TKStateMachineNotify(TKcStateMachine* machine, uint16_t code, uintptr_t a, uintptr_t b)
{
    return machine->notify ? machine->notify(machine, code, machine->notifyContext, a, b) : 0;
}

uint16_t TKStateMachineDispatch(TKcStateMachine* machine, int32_t code, void* record,
                                const TKSMContext* copyFrom, uintptr_t* result, uint16_t flags)
{
    uintptr_t local = 0;
    if (!result) result = &local;
    if (machine->current == kTKSMStopped || GroupOf(machine->current) >= machine->groupCount) return 0;
    const TKSMGroup* group = &machine->groups[GroupOf(machine->current)];
    if (group->ruleCount == 0 || !group->rules) flags |= kTKSMCodeIsValue;
    bool forced = flags & kTKSMForced;
    if ((machine->smFlags & 0x1) && !forced) return 0;

    TKSMContext ctx{0, machine, record, code, 0, kTKSMNoTarget, 0};
    if (forced) {
        // A forced caller's record is read as a TKSMEvent, so no other kind may come with
        // kTKSMForced.
        ctx.value = record ? static_cast<TKSMEvent*>(record)->code : code;
    } else if (flags & kTKSMCodeIsValue) {
        if (copyFrom) {
            ctx = *copyFrom;
            ctx.target = kTKSMNoTarget;
            ctx.flags = 0;
        }
        ctx.code = code;
        ctx.value = code;
    } else if (!MatchRules(group, &ctx)) {
        ctx.value = kTKSMNotHandled;
    }
    if (ctx.value == kTKSMConsumed) return 1;
    if (ctx.value == kTKSMNotHandled || !group->states) return 0;

    const TKSMList* list = (NumberOf(machine->current) == kTKSMInitial || forced)
                               ? group->initial
                               : &group->states[NumberOf(machine->current)];
    const TKSMTransition* t = FindTransition(list, ctx.value);
    if (!t) return 0;
    uint16_t tflags = t->flags;
    uint16_t target = Resolve(machine->current, t->target, tflags);
    ctx.flags = tflags;

    uint16_t answer = 0;
    if (t->action) {
        TKFrame frame;
        TKPushFrame(&frame);
        try {
            TKUndoSavepoint();
            answer = t->action(&ctx, machine, t->argument, result);
            TKPopFrame(&frame);
        } catch (const TKException&) {
            TKCatchRestoreFpu();
            uint32_t raised = frame.code;
            TKCatchEnd();
            // This transition has not moved the machine yet. The abort event is fed here whatever
            // the group's flag 0x1 says, then the raised code goes on to the caller.
            FeedAbort(machine);
            TKThrow(raised);
        } catch (...) {
            TKAbandonFrame(&frame);
            throw;
        }
        if (answer != kTKSMAnswerAborted) {
            // A target the action chooses is a whole state: it may lead into another group.
            if ((tflags & kTKSMActionTarget) && ctx.target != kTKSMNoTarget) target = ctx.target;
            // Changed flags steer push, pop and the repeat below, but not kTKSMWholeTarget, since
            // the target was resolved before the action ran.
            if (tflags & kTKSMActionFlags) tflags = ctx.flags;
        }
    }
    if (answer == kTKSMAnswerAborted) {
        if (group->flags & 0x1) FeedAbort(machine);
        return kTKSMAnswerAborted;
    }
    // With all 16 slots taken nothing is pushed and the transition goes on. From empty, the first
    // push lowers historyTop to 15 and writes slot 15, where the next pop reads it.
    if ((tflags & kTKSMPush) && machine->historyTop > 0)
        machine->history[--machine->historyTop] = machine->current;
    if (NumberOf(machine->current) != kTKSMInitial) machine->previous = machine->current;
    // With nothing to pop the target is kTKSMStopped, whose group reads as 0xFF in the group note.
    if (NumberOf(target) == kTKSMReturn || (tflags & kTKSMPop))
        target = machine->historyTop < 16 ? machine->history[machine->historyTop++] : kTKSMStopped;
    uint8_t oldGroup = GroupOf(machine->current);
    machine->current = target;
    if (GroupOf(target) != oldGroup)
        TKStateMachineNotify(machine, kTKSMNoteGroup, uintptr_t(GroupOf(target)) << 16 | oldGroup, 0);
    // The repeat runs in the new state and unforced, so it answers 0 while the suspended bit is
    // set; its answer replaces this action's.
    if (tflags & kTKSMAgain) {
        if (tflags & kTKSMSameEvent) return TKStateMachineDispatch(machine, code, record, nullptr, result, 0);
        return TKStateMachineDispatch(machine, ctx.value, record, &ctx, result, kTKSMCodeIsValue);
    }
    // A transition without an action answers 0 even though the state has changed, so 0 alone does
    // not mean that nothing happened.
    return answer;
}

int32_t TKStateMachineStart(TKcStateMachine* machine, uint16_t group, uintptr_t value, uint32_t flags)
{
    uint16_t state;
    int32_t event;
    uint16_t note;
    if ((flags & 0x1) && (machine->smFlags & 0x1)) {
        state = machine->previous;
        event = kTKSMResume;
        note = kTKSMNoteResumed;
        if (state == kTKSMStopped) return -2;
    } else {
        if (machine->current != kTKSMStopped || group >= machine->groupCount) return -2;
        state = uint16_t(group << 8 | kTKSMInitial);
        event = kTKSMStart;
        note = kTKSMNoteStarted;
    }
    machine->current = state;
    TKSMEvent record{0, event, value, States(machine)};
    if (TKStateMachineDispatch(machine, event, &record, nullptr, nullptr, kTKSMForced) !=
        kTKSMAnswerAborted) {
        TKStateMachineNotify(machine, note, value, 0);
        // Reached only when the action did not abort, so an aborted resume leaves the machine
        // suspended; the function answers 0 then too.
        machine->smFlags &= ~0x1;
    }
    return 0;
}

int32_t TKStateMachineStop(TKcStateMachine* machine, uintptr_t value, uint32_t flags)
{
    if (machine->current == kTKSMStopped) return -2;
    // A request to suspend a machine that is already suspended becomes a full stop.
    bool suspend = (flags & 0x1) && !(machine->smFlags & 0x1);
    uint16_t before = machine->current;
    int32_t event = suspend ? kTKSMSuspend : kTKSMStop;
    // The resume point is the state the machine is suspended in, even when no transition
    // takes the suspension.
    if (suspend)
        machine->previous = machine->current;
    else
        machine->current = uint16_t((machine->current & 0xFF00) | kTKSMInitial);
    // Built after the change above: stopping from 0x0103 with previous 0x0102 records 0x010201FE,
    // and suspending from 0x0103 records 0x01030103.
    TKSMEvent record{0, event, value, States(machine)};
    if (TKStateMachineDispatch(machine, event, &record, nullptr, nullptr, kTKSMForced) ==
        kTKSMAnswerAborted) {
        // Puts the state back even if an abort event has moved the machine meanwhile; a completed
        // stop answers 0 as well.
        machine->current = before;
        return 0;
    }
    TKStateMachineNotify(machine, suspend ? kTKSMNoteSuspended : kTKSMNoteStopped, value, 0);
    if (suspend) {
        machine->smFlags |= 0x1;
        return 0;
    }
    // The entry is popped before the call, so the inner Stop sees a shorter history and goes on
    // with the rest itself, newest first, each with its own stop event.
    while (machine->historyTop < 16) {
        machine->current = machine->history[machine->historyTop++];
        if (int32_t r = machine->Stop(value, 0)) {
            machine->current = before;
            return r;
        }
    }
    // Needed even after the stop transition ran, since its target may be an ordinary state.
    EndRunning(machine);
    return 0;
}
