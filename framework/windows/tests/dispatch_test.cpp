// Event delivery: handlers by kind, the state pre-check, automatic notices, notices climbing
// the owner chain, and the window tree's links.
#include "testsupport/windows/wintest.h"

#include <ostream>

namespace {

using Probe = TestProbe<TKcWindow>;

// Without a sibling in after, the new window becomes the parent's first child; with one, it goes
// right behind that sibling. The windows come from the general pool and are given back through
// TKWindowDestroy.
Probe* Make(const char* name, TKcWindow* parent, TKcWindow* after = nullptr)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool)
        Probe(name, kTKStyleVisible, parent, nullptr, after, uint16_t(0), 0, 0, 10, 10);
}

// Two windows are the least that shows an automatic notice: what child receives comes first in
// TestLog(), and the notice it causes at top comes second.
class Dispatch : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = Make("top", nullptr);
        child = Make("child", top);
    }
    void TearDown() override
    {
        // The child goes before its owner. A test that adds windows destroys them itself, so that
        // only these two are left here.
        TKWindowDestroy(child, 0);
        TKWindowDestroy(top, 0);
        WindowTest::TearDown();
    }
    uint32_t Send(TKcWindow* w, uint32_t kind)
    {
        TKEventRecord e(kind);
        return TKWindowDispatchEvent(w, &e);
    }
    Probe* top = nullptr;
    Probe* child = nullptr;
};

TEST_F(Dispatch, AClosingWindowGetsNothingAndTheTargetStaysUnset)
{
    child->state |= kTKStateClosing;
    TKEventRecord e(kTKEventKeyDown);
    EXPECT_EQ(TKWindowDispatchEvent(child, &e), 0u);
    // A null target shows that the closing check comes before the event is addressed to a window,
    // not merely before its handler runs.
    EXPECT_EQ(e.target, nullptr);
    EXPECT_TRUE(TestLog().empty());
    // The flag is taken back so that TearDown destroys an ordinary window, not one already marked
    // as closing.
    child->state &= ~kTKStateClosing;
}

// The states in progress against the window's acceptance word.
struct StateCase {
    const char* name;
    // Bits handed to TKAppBeginState, and to TKAppEndState afterwards.
    uint32_t states;
    // Replaces the child's acceptance word as a whole, so a case that wants the default bits has
    // to include them.
    uint32_t acceptance;
    bool delivered;
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class DispatchStates : public Dispatch, public ::testing::WithParamInterface<StateCase> {};

TEST_P(DispatchStates, InputIsRefusedWhileAStateForbidsIt)
{
    const StateCase& c = GetParam();
    child->acceptance = c.acceptance;
    TKAppBeginState(c.states);
    // A refused input event answers 1, while a delivered one answers 0, the probe's own answer
    // here. The return value therefore tells the two apart even before the log is compared.
    EXPECT_EQ(Send(child, kTKEventKeyDown), c.delivered ? 0u : 1u) << c.name;
    // The states belong to the application, not to the window, so they have to end here or they
    // would carry over into later cases.
    TKAppEndState(c.states);
    std::vector<TestSeen> expected;
    if (c.delivered) expected = {{"child", kTKEventKeyDown, 0}, {"top", kTKEventNotice, 1}};
    EXPECT_EQ(TestLog(), expected) << c.name;
}

// The high and the low bits work in opposite ways. 0x80000000 blocks input unless the acceptance
// word has the same bit, so the default refuses it and the default with the bit added lets it
// through. 0x00400000 blocks input when the acceptance word does have the bit, so the default lets
// it through.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchStates,
    ::testing::Values(StateCase{"no state", 0, kTKDefaultAcceptance, true},
                      StateCase{"a state that needs consent", 0x80000000, kTKDefaultAcceptance, false},
                      StateCase{"consent given", 0x80000000, kTKDefaultAcceptance | 0x80000000, true},
                      StateCase{"a state the default accepts", 0x40000000, kTKDefaultAcceptance, true},
                      StateCase{"an excluding state", 0x00400000, 0x00400000, false},
                      StateCase{"an excluding state not excluded", 0x00400000, kTKDefaultAcceptance, true}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return TestCaseName(info.param.name); });

TEST_F(Dispatch, OnlyInputKindsAreRefused)
{
    // The same state refuses a key press in the table above under the default acceptance, so a
    // delivered focus event shows that the check depends on the event's kind.
    TKAppBeginState(0x80000000);
    EXPECT_EQ(Send(child, kTKEventFocus), 0u);
    TKAppEndState(0x80000000);
    EXPECT_EQ(TestLog(), (std::vector<TestSeen>{{"child", kTKEventFocus, 0}, {"top", kTKEventNotice, 4}}));
}

TEST_F(Dispatch, AMoveGivesNoNoticeAndAMaskedClassNone)
{
    Send(child, kTKEventMouseMove);
    // The mask is set on the window that gets the event, not on the owner that would be told. The
    // mouse press itself still arrives; only its notice to top is held back.
    child->noticeMask = 8;
    Send(child, kTKEventMouseDown);
    EXPECT_EQ(TestLog(),
              (std::vector<TestSeen>{{"child", kTKEventMouseMove, 0}, {"child", kTKEventMouseDown, 0}}));
}

TEST_F(Dispatch, ANoticeNobodyHandlesClimbsToTheTopAndComesBackUnhandled)
{
    Probe* grandchild = Make("grandchild", child);
    TKEventRecord notice(kTKEventNotice);
    TKNoticeFill(grandchild, &notice, grandchild, 2, 16, 0);
    // An answer of 0 sends the notice on to the next owner, so all three windows log it with the
    // same value 16, from the innermost outwards.
    EXPECT_EQ(TKWindowDispatchEvent(grandchild, &notice), 0u);
    EXPECT_TRUE(notice.eventFlags & kTKEventNotHandled);
    EXPECT_EQ(TestLog(), (std::vector<TestSeen>{{"grandchild", kTKEventNotice, 16},
                                                {"child", kTKEventNotice, 16},
                                                {"top", kTKEventNotice, 16}}));
    TestLog().clear();
    // Answers are indexed by the bit number of the event kind, as 21 is for 0x200000 further down.
    // Any answer other than 0 counts as handled.
    top->answer[11] = 1;  // the top handles notices
    // A new record is used because the first one already carries kTKEventNotHandled, which would
    // spoil the check below.
    TKEventRecord again(kTKEventNotice);
    TKNoticeFill(grandchild, &again, grandchild, 2, 16, 0);
    EXPECT_EQ(TKWindowDispatchEvent(grandchild, &again), 1u);
    EXPECT_FALSE(again.eventFlags & kTKEventNotHandled);
    TKWindowDestroy(grandchild, 0);
}

TEST_F(Dispatch, AnOwnerThatRefusesNoticesGetsNone)
{
    // The refusal is set on the receiving window: the call below names the child, but it is top's
    // word that stops the notice.
    top->refusedKinds = kTKRefuseNotices;
    TKEventRecord notice(kTKEventNotice);
    EXPECT_EQ(TKWindowNotifyOwner(child, &notice), 0u);
    EXPECT_TRUE(TestLog().empty());
}

TEST_F(Dispatch, RequestsAndCommandsToTheFocusWindowHaveTheirOwnHandlers)
{
    child->answer[21] = 7;  // 0x200000
    child->answer[22] = 9;  // 0x400000
    EXPECT_EQ(Send(child, kTKEventFocusRequest), 7u);
    EXPECT_EQ(Send(child, kTKEventFocusCommand), 9u);
    // This is bit 23, one above the two kinds just tested. No handler takes it, so the answer is 0
    // and the record is marked as not handled.
    TKEventRecord unknown(0x800000);
    EXPECT_EQ(TKWindowDispatchEvent(child, &unknown), 0u);
    EXPECT_TRUE(unknown.eventFlags & kTKEventNotHandled);
}

TEST_F(Dispatch, ChildrenGoToTheHeadOrRightBehindTheirSibling)
{
    // Given no sibling, second goes in front of child, although child was made earlier.
    Probe* second = Make("second", top);
    EXPECT_EQ(top->firstChild, second);
    EXPECT_EQ(second->nextSibling, child);
    // The order is now second, behind, child. The links are checked in both directions, since an
    // insertion in the middle has to change both neighbours.
    Probe* behind = Make("behind", top, second);
    EXPECT_EQ(second->nextSibling, behind);
    EXPECT_EQ(behind->nextSibling, child);
    EXPECT_EQ(child->prevSibling, behind);
    EXPECT_EQ(behind->depth, 1);
    // Taking out the middle window must join its neighbours again, and taking out the head must
    // move firstChild on.
    TKWindowDestroy(behind, 0);
    EXPECT_EQ(second->nextSibling, child);
    TKWindowDestroy(second, 0);
    EXPECT_EQ(top->firstChild, child);
}

// A window whose children are stacked: ornaments keep their place but take a share.
class Stacking : public TKcWindow {
public:
    // The height of 300 is what StackChildren shares out in the test below, and the width of 90 is
    // what the children are given.
    Stacking() : TKcWindow(kTKStyleVisible, nullptr, nullptr, nullptr, 0, 0, 0, 90, 300, kTKAllocUnmanaged) {}
};

TEST_F(Dispatch, StackingSharesTheHeightOrnamentsIncluded)
{
    auto* stack = new (kTKAllocUnmanaged, kTKGeneralPool) Stacking;
    stack->StackChildren();  // no children: nothing
    // Each new child goes to the head of the list, so they are made in reverse to be stacked as
    // first, ornament, last.
    Probe* last = Make("last", stack);
    Probe* ornament = Make("ornament", stack);
    // The class tag is what marks a child as an ornament; the probe is otherwise like the other
    // two.
    ornament->classTag = "OrnM";
    Probe* first = Make("first", stack);
    stack->StackChildren();
    EXPECT_EQ(first->y, 0);
    // One step is 150, half of the 300. The ornament keeps its height of 10 but uses up a step all
    // the same, so last starts at 2 * 150 = 300.
    EXPECT_EQ(first->height, 150);
    EXPECT_EQ(first->width, 90);
    EXPECT_EQ(ornament->height, 10);
    EXPECT_EQ(last->y, 300);
    TKWindowDestroy(stack, 0);
    // Destroying the stack leaves its children in existence, so each is destroyed on its own
    // afterwards.
    for (Probe* p : {first, ornament, last}) TKWindowDestroy(p, 0);
}

}  // namespace
