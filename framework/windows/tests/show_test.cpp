// Showing, enabling, moving and resizing under undo, closing windows at once and undoably,
// and the window utilities that keep state.
#include "testsupport/windows/wintest.h"

namespace {

using Probe = TestProbe<TKcWindow>;

// Every window begins at (10, 20) with the size 30 by 40. The undo test expects these numbers
// back, so they must change together.
Probe* Make(const char* name, TKcWindow* parent, uint32_t style = kTKStyleVisible)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool)
        Probe(name, style, parent, nullptr, nullptr, uint16_t(0), 10, 20, 30, 40);
}

class Showing : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        TKUndoCreate();
        top = Make("top", nullptr);
        top->noticeMask = 0xFF;
    }
    void TearDown() override
    {
        // The window goes while undo still exists, the reverse of the order in SetUp.
        TKWindowDestroy(top, 0);
        TKUndoTerminate();
        WindowTest::TearDown();
    }
    // Wraps the body in one undoable step, so that a single TKUndoPerform takes back everything
    // done inside it.
    static void Step(auto&& body)
    {
        TKUndoBeginStep(0, kTKStepUndoable, true);
        body();
        TKUndoEndStep();
    }
    Probe* top = nullptr;
};

TEST_F(Showing, ShowingAShownWindowChangesNothing)
{
    // The window is visible from the start, so this call must not log an event. Hiding it below is
    // a real change and logs exactly one.
    top->Show(1);
    EXPECT_TRUE(TestLog().empty());
    top->Show(0);
    EXPECT_EQ(TestLog(), (std::vector<TestSeen>{{"top", kTKEventFrameChange, kTKChangeHidden}}));
    EXPECT_FALSE(top->Visible());
}

TEST_F(Showing, AnUnchangedUndoableShowWritesNoRecord)
{
    Step([&] {
        TKWindowShowUndoable(top, 1, kTKUndoMode);
        top->style &= ~kTKStyleVisible;  // were a record written, undo would show the window again
    });
    TKUndoPerform(nullptr);
    EXPECT_FALSE(top->Visible());
    // Sets the style bit directly instead of calling Show, so that the next step starts from a
    // visible window without a further event or undo step.
    top->style |= kTKStyleVisible;
    Step([&] { TKWindowShowUndoable(top, 0, kTKUndoMode); });
    EXPECT_FALSE(top->Visible());
    TKUndoPerform(nullptr);
    EXPECT_TRUE(top->Visible());
}

TEST_F(Showing, UndoingAMoveUsesTheOldPositionAndTheFirstFlags)
{
    // Move and size share one step, so one undo restores both: the position from 50, 60 to 10, 20
    // and the width from 70 to 30.
    Step([&] {
        TKWindowMoveUndoable(top, 50, 60, kTKUndoMode, kTKMoveNoRedraw);
        TKWindowSizeUndoable(top, 70, 80, kTKUndoMode, 0);
    });
    EXPECT_EQ(top->x, 50);
    EXPECT_EQ(top->width, 70);
    TestLog().clear();
    TKUndoPerform(nullptr);
    EXPECT_EQ(top->width, 30);
    EXPECT_EQ(top->x, 10);
    EXPECT_EQ(top->y, 20);
}

TEST_F(Showing, AnUndoableCloseComesBackInItsPlace)
{
    Probe* first = Make("first", top);
    Probe* second = Make("second", top);  // head: second, first
    // An undoable close takes the window out of its parent's list and marks it as closing, but the
    // object lives on. That is why first can still be read here and linked in again by the undo.
    Step([&] { TKWindowDestroy(first, kTKUndoMode); });
    EXPECT_TRUE(first->Closing());
    EXPECT_EQ(second->nextSibling, nullptr);
    TKUndoPerform(nullptr);
    EXPECT_FALSE(first->Closing());
    EXPECT_EQ(second->nextSibling, first);
    EXPECT_TRUE(first->Visible());
    // Destroying null is allowed and gives null back.
    EXPECT_EQ(TKWindowDestroy(nullptr, 0), nullptr);
    // Mode 0 closes at once, and the children go before TearDown destroys their parent.
    TKWindowDestroy(first, 0);
    TKWindowDestroy(second, 0);
}

TEST_F(Showing, DisablingADockedWindowDisablesItsFrame)
{
    Probe* frame = Make("frame", nullptr);
    Probe* docked = Make("docked", frame);
    docked->SetDockingFrame(frame, 0);
    docked->Enable(0);
    EXPECT_TRUE(docked->Disabled());
    EXPECT_TRUE(frame->Disabled());
    // The docking link is taken off before either window is destroyed, so neither is left pointing
    // to the other.
    docked->SetDockingFrame(nullptr, 0);
    TKWindowDestroy(docked, 0);
    TKWindowDestroy(frame, 0);
}

TEST_F(Showing, TheMachinesTaskIsReplacedOrClearedOnlyByItself)
{
    class Idle : public TKcTask {
    public:
        Idle() : TKcTask("Idle", nullptr, 100, 0, 0x20, kTKAllocUnmanaged)
        {
            TKConstructed(this, kTKAllocUnmanaged);
        }
        void Run() override {}
    };
    auto* input = static_cast<TKcInputStateMachine*>(TKGetWindowApp()->input);
    auto* one = new (kTKAllocUnmanaged, kTKGeneralPool) Idle;
    auto* two = new (kTKAllocUnmanaged, kTKGeneralPool) Idle;
    EXPECT_EQ(TKWindowSetTask(input, one), 1u);
    EXPECT_EQ(TKWindowSetTask(input, two), 1u);  // ends the first
    EXPECT_EQ(input->currentTask, two);
    auto* three = new (kTKAllocUnmanaged, kTKGeneralPool) Idle;
    // A task that is not the current one is refused with 0, and the current one stays.
    EXPECT_EQ(TKWindowClearTask(input, three), 0u);
    EXPECT_EQ(input->currentTask, two);
    // Clearing detaches the task without deleting it. The test therefore deletes two itself, along
    // with three, which was never set; one is not touched after its replacement.
    EXPECT_EQ(TKWindowClearTask(input, two), 1u);
    EXPECT_EQ(input->currentTask, nullptr);
    delete two;
    delete three;
}

TEST_F(Showing, PositionsWithoutAContextOfTheirOwnStayAsTheyAre)
{
    // With no context of its own the window adds no offset, so the position stored in the event is
    // read back unchanged as 7, 9.
    top->state &= ~kTKStateOwnContext;
    TKEventRecord e(kTKEventMouseMove);
    e.target = top;
    TKEventSetPosition(&e, 7, 9);
    int32_t x = 0, y = 0;
    TKEventGetClientPos(&e, &x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(TKFrameModeWord(12), 2u);
    EXPECT_EQ(TKFrameModeWord(25), 0u);
}

}  // namespace
