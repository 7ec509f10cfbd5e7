// Table-driven state machines: groups of states, rules that turn event codes into rule
// values, per-state transition lists keyed by rule values, actions run under an error
// frame, a history of up to 16 states, and the reserved events that start, stop, suspend,
// resume and abort a machine. The tables are static data of the machine's owner.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstdint>
#include <type_traits>

class TKcStateMachine;
struct TKSMContext;

// States: group in the high byte, number in the low byte; kTKSMStopped while stopped.
inline constexpr uint16_t kTKSMStopped = 0xFFFF;
inline constexpr uint8_t kTKSMInitial = 0xFE;  // the initial state of a group
inline constexpr uint8_t kTKSMNoTarget = 0xFD;  // the context's target until an action sets one
inline constexpr uint8_t kTKSMReturn = 0xFC;  // the state on top of the history

// Reserved event codes and rule values.
enum : int32_t {
    kTKSMAny = -1,
    kTKSMStart = -2,
    kTKSMStop = -3,
    kTKSMNotHandled = -4,  // rule value: the dispatch answers 0
    kTKSMConsumed = -5,  // rule value: the dispatch answers 1
    kTKSMSuspend = -6,
    kTKSMResume = -7,
    kTKSMAbort = -9,
};

// Transition flags.
enum : uint16_t {
    kTKSMWholeTarget = 0x01,  // the target names group and number
    kTKSMAgain = 0x02,  // dispatch again after the transition
    kTKSMActionTarget = 0x04,  // the action may choose the target
    kTKSMActionFlags = 0x08,  // the action may change these flags
    kTKSMPush = 0x10,  // push the current state first
    kTKSMPop = 0x20,  // the target is the state on top of the history
    kTKSMSameEvent = 0x40,  // with kTKSMAgain: the same event, else the rule value as the code
};

// Dispatch flags and answers.
enum : uint16_t { kTKSMForced = 0x8000, kTKSMCodeIsValue = 0x0001 };
enum : uint16_t { kTKSMAnswerNone = 0, kTKSMAnswerConsumed = 1, kTKSMAnswerAborted = 2 };

// Notify codes.
enum : uint16_t {
    kTKSMNoteStarted = 0,
    kTKSMNoteStopped = 1,
    kTKSMNoteSuspended = 2,
    kTKSMNoteResumed = 3,
    kTKSMNoteGroup = 4,  // a = new group << 16 | old group
};

using TKSMGuard = uint32_t (*)(TKSMContext* context, uintptr_t argument);  // 1 accepts
using TKSMAction = uint16_t (*)(TKSMContext* context, TKcStateMachine* machine, uintptr_t argument,
                                uintptr_t* result);
using TKSMNotify = uint16_t (*)(TKcStateMachine* machine, uint16_t code, uintptr_t context, uintptr_t a,
                                uintptr_t b);

struct TKSMGroup;

struct TKSMRule {
    uint16_t flags;  // 0x1: argument is a nested group whose rules are matched in turn
    int32_t event;  // kTKSMAny: any
    int32_t value;
    TKSMGuard guard;
    uintptr_t argument;
};

struct TKSMTransition {
    uint16_t flags;
    int32_t key;  // kTKSMAny matches every rule value; every list ends with one
    uint16_t target;
    TKSMAction action;
    uintptr_t argument;
};

struct TKSMList {
    uint16_t count;
    const TKSMTransition* transitions;
};

struct TKSMGroup {
    uint16_t flags;  // 0x1: an action answering 2 feeds the abort event
    uint16_t ruleCount;
    const TKSMRule* rules;  // none: event codes are the rule values
    uint32_t reserved;
    const TKSMList* states;  // one list per state number
    const TKSMList* initial;  // the initial state's list, also for forced events
};

// The event record of Start and Stop: the code, a value, the machine's states.
struct TKSMEvent {
    uint16_t word;
    int32_t code;
    uintptr_t value;
    uint32_t states;
};

// What guards and actions receive.
struct TKSMContext {
    uint16_t zero;
    TKcStateMachine* machine;
    void* record;  // the caller's event record
    int32_t code;
    int32_t value;  // the rule value; a guard may rewrite it
    uint16_t target;  // kTKSMNoTarget until an action chooses one (a whole state)
    uint16_t flags;  // the transition's flags; an action may change them
};

class TKcStateMachine : public TKcBasicObject {
public:
    // Stopped, history empty; notify and context are the owner's to set afterwards.
    TKcStateMachine(uint16_t groupCount, const TKSMGroup* groups, uint16_t mode);
    // Stops or suspends (flags bit 0); 0, or -2 for a stopped machine.
    virtual int32_t Stop(uintptr_t value, uint32_t flags);

    uint16_t smFlags = 0;  // bit 0 suspended
    uintptr_t result = 0;
    uint16_t current = kTKSMStopped;
    uint16_t previous = kTKSMStopped;
    TKSMNotify notify = nullptr;
    uintptr_t notifyContext = 0;
    uint16_t groupCount;
    const TKSMGroup* groups;
    uint16_t historyTop = 16;
    uint16_t history[16] = {};
};

// Starts in the group's initial state (flags bit 0 resumes a suspended machine); 0, or -2
// when it runs already or the group is out of range.
int32_t TKStateMachineStart(TKcStateMachine* machine, uint16_t group, uintptr_t value, uint32_t flags);
int32_t TKStateMachineStop(TKcStateMachine* machine, uintptr_t value, uint32_t flags);
// Runs the event: 0 not handled (or suspended), 1 consumed, 2 aborted, else the action's
// answer. The action's result word goes to *result (may be null).
uint16_t TKStateMachineDispatch(TKcStateMachine* machine, int32_t code, void* record,
                                const TKSMContext* copyFrom, uintptr_t* result, uint16_t flags);
uint16_t TKStateMachineNotify(TKcStateMachine* machine, uint16_t code, uintptr_t a, uintptr_t b);

// TKSMActionOf<F>: the table's action that calls F, a function or a member function of the
// machine's class, so that a table names the function itself. Each parameter of F is bound by
// its type: a pointer to the machine's class the machine, TKSMContext* the context, uintptr_t*
// the result word, any other pointer the caller's event record, an integer or enumeration the
// transition's argument. A function that answers nothing answers 1 (consumed).
namespace tksm_detail {

template <class A>
A Bind(TKSMContext* context, TKcStateMachine* machine, uintptr_t argument, uintptr_t* result)
{
    using Pointee = std::remove_cv_t<std::remove_pointer_t<A>>;
    if constexpr (std::is_same_v<A, TKSMContext*>)
        return context;
    else if constexpr (std::is_same_v<A, uintptr_t*>)
        return result;
    else if constexpr (std::is_pointer_v<A> && std::is_base_of_v<TKcStateMachine, Pointee>)
        return static_cast<A>(machine);
    else if constexpr (std::is_pointer_v<A>)
        return static_cast<A>(context->record);
    else {
        static_assert(std::is_integral_v<A> || std::is_enum_v<A>, "a parameter no action supplies");
        return static_cast<A>(argument);
    }
}

template <class R, class Invoke>
uint16_t Answer(Invoke invoke)
{
    if constexpr (std::is_void_v<R>) {
        invoke();
        return 1;
    } else {
        return static_cast<uint16_t>(invoke());
    }
}

template <class R, class... A>
uint16_t Call(R (*function)(A...), TKSMContext* context, TKcStateMachine* machine, uintptr_t argument,
              uintptr_t* result)
{
    return Answer<R>([&] { return function(Bind<A>(context, machine, argument, result)...); });
}

template <class R, class M, class... A>
uint16_t Call(R (M::*function)(A...), TKSMContext* context, TKcStateMachine* machine, uintptr_t argument,
              uintptr_t* result)
{
    return Answer<R>([&] {
        return (static_cast<M*>(machine)->*function)(Bind<A>(context, machine, argument, result)...);
    });
}

}  // namespace tksm_detail

template <auto F>
uint16_t TKSMActionOf(TKSMContext* context, TKcStateMachine* machine, uintptr_t argument, uintptr_t* result)
{
    return tksm_detail::Call(F, context, machine, argument, result);
}
