// Table-driven state machines: start and stop, suspend and resume, rules with guards and nested
// rule groups, pushes and returns across groups, actions that choose their target, dispatching
// again, and aborts.
#include "framework/kernel/kernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both logs are globals and outlive the fixture object, so SetUp empties them before each test. A
// test that starts the machine and then wants only later notes clears this one again, since the
// start itself leaves kTKSMNoteStarted.
std::vector<uint16_t> notes;
// Holds the value the machine matched, not the code sent: event 10 leaves 1 here, and an abort
// leaves kTKSMAbort.
std::vector<int32_t> actions;

uint16_t Note(TKcStateMachine*, uint16_t code, uintptr_t, uintptr_t, uintptr_t)
{
    notes.push_back(code);
    return 0;
}

// Stores through result without a check, although Send passes null by default, so the machine has
// to supply a result word of its own. The return value of 1 is what the dispatch answers.
uint16_t Act(TKSMContext* ctx, TKcStateMachine*, uintptr_t argument, uintptr_t* result)
{
    actions.push_back(ctx->value);
    *result = argument;
    return 1;
}

// Leaves by an exception before anything is recorded, so whatever the actions log holds after
// event 13 was put there by the abort row.
uint16_t Raise(TKSMContext*, TKcStateMachine*, uintptr_t, uintptr_t*) { TKThrow(kTKErrNotSupported); }

uint32_t Refuse(TKSMContext*, uintptr_t) { return 0; }

// Chooses a whole state of another group, as the table leaves the target to the action.
uint16_t Choose(TKSMContext* ctx, TKcStateMachine*, uintptr_t argument, uintptr_t*)
{
    // The high byte is the group and the low byte the state: 0x0102 is state 2 of group 1.
    ctx->target = uint16_t(argument);
    return 1;
}

// Nested rules: 14 becomes 4, 15 is refused by its guard (the outer rule after it never runs).
const TKSMRule kNestedRules[] = {{0, 14, 4, nullptr, 0}, {0, 15, 4, Refuse, 0}};
// Serves only as a list of rules, so it has neither states nor a start list. The 0x1 rule in
// kRules carries its address as the argument.
const TKSMGroup kNested = {0, uint16_t(std::size(kNestedRules)), kNestedRules, 0, nullptr, nullptr};

// Group 0: events 10 and 11 become rule values 1 and 2 (a guard refuses 12 before the rule
// that would take it); in state 0, value 1 acts, value 2 pushes into group 1, value 3 raises,
// value 4 lets the action choose state 0x0102 (no whole-target flag in the table), value 6
// returns with an empty history, value 8 moves to state 1 and dispatches 8 again there.
// Group 1 takes codes as values; value 5 returns to the pushed state.
const TKSMRule kRules[] = {
    {0, 10, 1, nullptr, 0}, {0, 11, 2, nullptr, 0}, {0, 12, 3, Refuse, 0},
    {0, 12, 1, nullptr, 0}, {0, 13, 3, nullptr, 0}, {0x1, 0, 0, nullptr, uintptr_t(&kNested)},
    {0, 15, 1, nullptr, 0}, {0, 16, 6, nullptr, 0}, {0, 18, 8, nullptr, 0},
};
// Rows are matched on the second column, the value a rule produced. Event 10 becomes value 1,
// which runs Act with argument 7 and stays in state 0. The kTKSMAny row takes values that have no
// row of their own, so it stands last.
const TKSMTransition kGroup0[] = {
    {0, 1, 0, Act, 7},
    {kTKSMWholeTarget | kTKSMPush, 2, 0x0100, nullptr, 0},
    {0, 3, 0, Raise, 0},
    {kTKSMActionTarget | kTKSMActionFlags, 4, 0, Choose, 0x0102},
    {kTKSMPop, 6, 0, nullptr, 0},
    {kTKSMAgain, 8, 1, nullptr, 0},
    {0, kTKSMAbort, 0, Act, 9},
    {0, kTKSMAny, 0, nullptr, 0},
};
// Value 8 is handled here on the second dispatch of event 18. Act gets argument 8 and the target 0
// leads back to state 0; other values stay in state 1.
const TKSMTransition kGroup0State1[] = {
    {0, 8, 0, Act, 8},
    {0, kTKSMAny, 1, nullptr, 0},
};
const TKSMTransition kGroup1[] = {
    {0, 5, kTKSMReturn, nullptr, 0},
    {0, kTKSMAny, 0xFF, nullptr, 0},
};
// Both groups share this start list. Its kTKSMAny row targets state 0, which is where a test finds
// the machine after a start.
const TKSMTransition kStart[] = {{0, kTKSMAbort, 0, Act, 9}, {0, kTKSMAny, 0, nullptr, 0}};
// A state's number is its index in this array, so a state used as a target needs an entry here.
const TKSMList kStates0[] = {{uint16_t(std::size(kGroup0)), kGroup0},
                             {uint16_t(std::size(kGroup0State1)), kGroup0State1}};
// Three entries, because Choose sends the machine to state 2 of this group. All of them share one
// list, so code 5 returns from whichever state is current.
const TKSMList kStates1[] = {{uint16_t(std::size(kGroup1)), kGroup1},
                             {uint16_t(std::size(kGroup1)), kGroup1},
                             {uint16_t(std::size(kGroup1)), kGroup1}};
const TKSMList kStartList = {uint16_t(std::size(kStart)), kStart};
// The index is the group number, the high byte of a state. With two entries, a start in group 2 is
// refused. Group 1 has no rules, so a code sent there is matched against the transitions as it is.
const TKSMGroup kGroups[] = {
    {0, uint16_t(std::size(kRules)), kRules, 0, kStates0, &kStartList},
    {0, 0, nullptr, 0, kStates1, &kStartList},
};

class StateMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before every test of the fixture, so it has to bear being called repeatedly in one
        // process.
        TKMMInit();
        notes.clear();
        actions.clear();
        // Must be set before the first start, or kTKSMNoteStarted would be missing from the notes.
        machine.notify = Note;
    }
    uint16_t Send(int32_t code, uintptr_t* result = nullptr)
    {
        return TKStateMachineDispatch(&machine, code, nullptr, nullptr, result, 0);
    }
    TKcStateMachine machine{uint16_t(std::size(kGroups)), kGroups, kTKModeNotNew};
};

TEST_F(StateMachine, StartsOnceAndStopsToStopped)
{
    EXPECT_EQ(machine.current, kTKSMStopped);
    EXPECT_EQ(TKStateMachineStart(&machine, 0, 0, 0), 0);
    EXPECT_EQ(machine.current, 0x0000);
    // The refused start sends no note either: the comparison below finds exactly one start and one
    // stop.
    EXPECT_EQ(TKStateMachineStart(&machine, 0, 0, 0), -2);
    EXPECT_EQ(TKStateMachineStop(&machine, 0, 0), 0);
    EXPECT_EQ(machine.current, kTKSMStopped);
    EXPECT_EQ(TKStateMachineStop(&machine, 0, 0), -2);
    EXPECT_EQ(notes, (std::vector<uint16_t>{kTKSMNoteStarted, kTKSMNoteStopped}));
    // The machine is stopped at this point, so the refusal comes from the group number and not
    // from a machine already running.
    EXPECT_EQ(TKStateMachineStart(&machine, 2, 0, 0), -2) << "no such group";
}

TEST_F(StateMachine, RulesTurnCodesIntoValuesAndAGuardThatRefusesEndsTheSearch)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    uintptr_t result = 0;
    EXPECT_EQ(Send(10, &result), 1);
    EXPECT_EQ(result, 7u);
    EXPECT_EQ(Send(12), 0) << "refused, although the next rule would take it";
    EXPECT_EQ(Send(99), 0) << "no rule";
    EXPECT_EQ(actions, (std::vector<int32_t>{1}));
}

TEST_F(StateMachine, ASuspendedMachineIgnoresEventsAndResumesWhereItWas)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    // A last argument of 1 suspends where 0 would stop; for a start, 1 asks to resume.
    EXPECT_EQ(TKStateMachineStop(&machine, 0, 1), 0);
    EXPECT_EQ(Send(10), 0);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(TKStateMachineStart(&machine, 0, 0, 1), 0);
    EXPECT_EQ(machine.current, 0x0000);
    EXPECT_EQ(Send(10), 1);
    EXPECT_EQ(notes, (std::vector<uint16_t>{kTKSMNoteStarted, kTKSMNoteSuspended, kTKSMNoteResumed}));
}

TEST_F(StateMachine, APushIntoAnotherGroupReturnsToThePushedState)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    notes.clear();
    Send(11);
    EXPECT_EQ(machine.current, 0x0100);
    // The history fills downwards: 16 is empty, and one push leaves 15.
    EXPECT_EQ(machine.historyTop, 15);
    Send(5);
    EXPECT_EQ(machine.current, 0x0000);
    EXPECT_EQ(machine.historyTop, 16);
    // One note for entering group 1 and one for coming back.
    EXPECT_EQ(notes, (std::vector<uint16_t>{kTKSMNoteGroup, kTKSMNoteGroup}));
}

TEST_F(StateMachine, AnActionThatRaisesFeedsTheAbortAndPassesTheErrorOn)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    TKCaught caught = TKCatch([&] { Send(13); });
    EXPECT_TRUE(caught);
    EXPECT_EQ(caught.code, kTKErrNotSupported);
    // Act ran once, with the abort as its value: the error was fed to the list of the state whose
    // action raised, before it reached the caller.
    EXPECT_EQ(actions, (std::vector<int32_t>{kTKSMAbort}));
    EXPECT_EQ(machine.current, 0x0000);
}

TEST_F(StateMachine, ANestedRuleGroupIsSearchedInPlaceAndItsRefusalEndsTheSearch)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    EXPECT_EQ(Send(14), 1);
    EXPECT_EQ(machine.current, 0x0102) << "value 4 from the nested rules";
    // Event 14 left the machine in group 1, which has no rules. It has to start again in group 0
    // for 15 to meet the nested rules.
    TKStateMachineStop(&machine, 0, 0);
    TKStateMachineStart(&machine, 0, 0, 0);
    EXPECT_EQ(Send(15), 0) << "refused in the nested group, although an outer rule takes 15";
    EXPECT_TRUE(actions.empty());
}

TEST_F(StateMachine, AnActionChoosesAWholeStateOfAnotherGroup)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    notes.clear();
    EXPECT_EQ(Send(14), 1);
    EXPECT_EQ(machine.current, 0x0102);
    EXPECT_EQ(machine.previous, 0x0000);
    EXPECT_EQ(notes, (std::vector<uint16_t>{kTKSMNoteGroup}));
}

TEST_F(StateMachine, DispatchingAgainFeedsTheRuleValueToTheNewState)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    uintptr_t result = 0;
    EXPECT_EQ(Send(18, &result), 1) << "18 is no rule of the second dispatch: 8 goes as the code";
    EXPECT_EQ(result, 8u);
    EXPECT_EQ(machine.current, 0x0000);
    // One entry shows that Act ran only in state 1. The row with kTKSMAgain has no action, so the
    // first dispatch records nothing.
    EXPECT_EQ(actions, (std::vector<int32_t>{8}));
}

TEST_F(StateMachine, AReturnWithAnEmptyHistoryStopsTheMachine)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    Send(16);
    EXPECT_EQ(machine.current, kTKSMStopped);
    EXPECT_EQ(TKStateMachineStart(&machine, 0, 0, 0), 0) << "stopped, so it starts again";
}

TEST_F(StateMachine, StoppingInAPushedGroupStopsEveryLevel)
{
    TKStateMachineStart(&machine, 0, 0, 0);
    Send(11);
    notes.clear();
    EXPECT_EQ(TKStateMachineStop(&machine, 0, 0), 0);
    EXPECT_EQ(machine.current, kTKSMStopped);
    EXPECT_EQ(machine.historyTop, 16);
    // One note for group 1 and one for the pushed state of group 0 beneath it.
    EXPECT_EQ(notes, (std::vector<uint16_t>{kTKSMNoteStopped, kTKSMNoteStopped}));
}

TEST_F(StateMachine, OnlyARunningMachineIsSuspendedAndAStopEndsTheSuspension)
{
    EXPECT_EQ(TKStateMachineStop(&machine, 0, 1), -2) << "a stopped machine is not suspended";
    EXPECT_EQ(machine.smFlags, 0);
    TKStateMachineStart(&machine, 0, 0, 0);
    EXPECT_EQ(TKStateMachineStop(&machine, 0, 1), 0);
    // The same call as the line before, with a different effect: the first suspends the running
    // machine, the second finds it suspended and stops it.
    EXPECT_EQ(TKStateMachineStop(&machine, 0, 1), 0) << "a suspended machine is stopped";
    EXPECT_EQ(machine.current, kTKSMStopped);
    EXPECT_EQ(TKStateMachineStart(&machine, 0, 0, 1), 0);
    EXPECT_EQ(machine.current, 0x0000) << "a fresh start, not a resumption";
}

// A machine whose actions are its own functions, bound by TKSMActionOf: the record, the
// argument and the result word for Take, the context for Choose, nothing for Press.
class Counter final : public TKcStateMachine {
public:
    Counter();
    uint16_t Take(const char* record, uint32_t argument, uintptr_t* result)
    {
        // Keeps the pointer, not a copy, so the test can compare addresses and see that the record
        // was passed through unchanged.
        seen = record;
        *result = 40 + argument;
        // Differs from the 1 that a dispatch answers for functions returning nothing, so the test
        // can tell the two apart.
        return 3;
    }
    void Choose(TKSMContext* context) { context->target = 0x0001; }

    const char* seen = nullptr;
    int presses = 0;
};

void Press(Counter* counter) { ++counter->presses; }

// The argument 2 of the first row reaches Take, which stores 40 + 2 = 42 in the result word.
const TKSMTransition kCounterList[] = {
    {0, 1, 0, TKSMActionOf<&Counter::Take>, 2},
    {0, 2, 0, TKSMActionOf<Press>, 0},
    {kTKSMActionTarget, 3, 0, TKSMActionOf<&Counter::Choose>, 0},
    {0, kTKSMAny, 0, nullptr, 0},
};
// Two entries, as Choose moves the counter to state 1.
const TKSMList kCounterStates[] = {{uint16_t(std::size(kCounterList)), kCounterList},
                                   {uint16_t(std::size(kCounterList)), kCounterList}};
// Without rules, codes 1 to 3 go straight to the transitions. The list of state 0 doubles as the
// start list, where the kTKSMAny row takes the start.
const TKSMGroup kCounterGroup = {0, 0, nullptr, 0, kCounterStates, &kCounterStates[0]};

// Defined down here because it needs kCounterGroup, whose list in turn needs the complete class.
Counter::Counter() : TKcStateMachine(1, &kCounterGroup, kTKModeNotNew) {}

TEST_F(StateMachine, AdaptedActionsGetTheMachineAsItsClassAndTheirParametersByType)
{
    Counter counter;
    TKStateMachineStart(&counter, 0, 0, 0);
    char record[] = "record";
    uintptr_t result = 0;
    EXPECT_EQ(TKStateMachineDispatch(&counter, 1, record, nullptr, &result, 0), 3) << "the function's answer";
    EXPECT_EQ(counter.seen, record);
    EXPECT_EQ(result, 42u) << "the transition's argument, and the result word";
    EXPECT_EQ(TKStateMachineDispatch(&counter, 2, nullptr, nullptr, nullptr, 0), 1) << "nothing answered";
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(TKStateMachineDispatch(&counter, 3, nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(counter.current, 0x0001) << "the target the action chose in the context";
}

}  // namespace
