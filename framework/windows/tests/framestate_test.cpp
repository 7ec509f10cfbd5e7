// The frame state: counting modes, the shown and status modes, readiness and its notices, the
// wait cursor, the bars told of modes and refreshed, and the scoped mode switch.
#include "testsupport/kernel/notice_log.h"
#include "testsupport/windows/wintest.h"

#include <utility>
#include <vector>

namespace {

// A bar that records what it is told; it may be made to fail.
class ProbeBar : public TKcBar {
public:
    // The state is given at creation, and the tests do nothing more to make it tell the bar about
    // modes.
    ProbeBar(TKcFrameState* state, TKcWindow* frame)
        : TKcBar(TKBarCreation{state, frame, frame, 0}, kTKAllocUnmanaged)
    {
    }
    void ModeChanged(uint32_t mode, bool on) override { modes.push_back({mode, on}); }
    void UpdateStates(TKcObject*) override
    {
        // Counted before the throw, so a refresh that fails still shows in the count.
        ++updates;
        if (fails) TKThrow(kTKErrNotSupported);
    }
    std::vector<std::pair<uint32_t, bool>> modes;
    int updates = 0;
    bool fails = false;
};

class FrameStates : public WindowTest {
protected:
    // The state is built over the view, so the view comes first. Making the view the active frame
    // is what lets TKActiveFrameStateRecord find this state.
    void SetUp() override
    {
        WindowTest::SetUp();
        view = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(view, nullptr, kTKAllocUnmanaged);
        TKGetWindowApp()->activeFrame = view;
    }
    void TearDown() override
    {
        // The state goes before the view it was built over.
        delete state;
        TKWindowDestroy(view, 0);
        WindowTest::TearDown();
    }
    void Set(uint8_t mode, bool on) { TKFrameStateSetMode(state, mode, on); }
    TKcAppMDIView* view = nullptr;
    TKcFrameState* state = nullptr;
};

TEST_F(FrameStates, ANewStateIsReadyWithTheBarsSwitchedOn)
{
    EXPECT_TRUE(TKStateCountIsSet(state, kTKModeReady));
    EXPECT_TRUE(TKStateCountIsSet(state, kTKModeBars));
    // Two modes are counted from the start, but the bars mode does not show: the shown mode is 1,
    // Ready.
    EXPECT_EQ(TKStateShownMode(state), 1u);
    EXPECT_TRUE(TKStateIsReady(state));
    EXPECT_EQ(TKStateStatusMode(state), 1u);
    EXPECT_EQ(TKActiveFrameStateRecord(), state);
    EXPECT_EQ(TKFrameStateOf(view), state);
}

TEST_F(FrameStates, APrimaryModeReplacesReadyAndGivesItBackWhenItEnds)
{
    Set(kTKModeMessageBox, true);
    EXPECT_EQ(TKStateShownMode(state), 3u);
    EXPECT_FALSE(TKStateCountIsSet(state, kTKModeReady));
    EXPECT_FALSE(TKStateIsReady(state));
    // Nobody sets Ready again by hand; ending the primary mode does it.
    Set(kTKModeMessageBox, false);
    EXPECT_TRUE(TKStateCountIsSet(state, kTKModeReady));
    EXPECT_EQ(TKStateShownMode(state), 1u);
    EXPECT_EQ(TKStateShownName(state), 0x3F0316u);
}

TEST_F(FrameStates, ModeTwelveCountsAndModeFifteenCountsItDownAndKeepsTheStateBusy)
{
    // The count runs from 1 to 3 and back to 1, where the mode is still on. Only one more call
    // brings it to 0, and the last call in this group restores the 1 the second half needs.
    Set(kTKModeBars, true);
    Set(kTKModeBars, true);
    Set(kTKModeBars, false);
    Set(kTKModeBars, false);
    EXPECT_TRUE(TKStateCountIsSet(state, kTKModeBars));  // the count it started with
    Set(kTKModeBars, false);
    EXPECT_FALSE(TKStateCountIsSet(state, kTKModeBars));
    Set(kTKModeBars, true);

    // Busy takes one off the bars count, 1 to 0, and gives it back when it ends. The shown mode
    // stays 1 all the while, so readiness can't be read from the shown mode alone.
    Set(kTKModeBusy, true);
    EXPECT_FALSE(TKStateCountIsSet(state, kTKModeBars));
    EXPECT_EQ(TKStateShownMode(state), 1u);
    EXPECT_FALSE(TKStateIsReady(state));
    Set(kTKModeBusy, false);
    EXPECT_TRUE(TKStateCountIsSet(state, kTKModeBars));
    EXPECT_TRUE(TKStateIsReady(state));
}

TEST_F(FrameStates, TheStatusModeIsTheFirstCountedStatusModeWithTwentyFourShownAsThree)
{
    Set(24, true);
    // 24 is reported under the number that also stands for the message box mode.
    EXPECT_EQ(TKStateStatusMode(state), 3u);
    Set(kTKModeErrorBox, true);  // a primary mode replaces the other
    EXPECT_EQ(TKStateStatusMode(state), 7u);
    Set(kTKModeErrorBox, false);
    Set(10, true);  // outside the primary group: counted beside Ready, which comes first
    EXPECT_EQ(TKStateStatusMode(state), 1u);
    EXPECT_TRUE(TKStateCountIsSet(state, 10));
}

TEST_F(FrameStates, LosingAndRegainingReadinessIsAnnounced)
{
    NoticeLog listener;
    TKAppListen(&listener, kTKNoticeNotReady);
    TKAppListen(&listener, kTKNoticeReady);
    Set(kTKModeMessageBox, true);
    Set(kTKModeMessageBox, false);
    Set(kTKModeWait, true);  // the wait mode is shown without a notice
    Set(kTKModeWait, false);
    // The message box gives the first two notices, one when it starts and one when it ends. The
    // wait mode is silent when it starts but still announces Ready when it ends, which is the
    // third.
    EXPECT_EQ(listener.heard, (std::vector<uint32_t>{kTKNoticeNotReady, kTKNoticeReady, kTKNoticeReady}));
    // The listener lives on the stack, so it must be taken off both notices before the test
    // returns.
    TKAppUnlisten(&listener, kTKNoticeNotReady);
    TKAppUnlisten(&listener, kTKNoticeReady);
}

TEST_F(FrameStates, TheWaitCursorIsShownWhileWaitingAndTheOldOneComesBack)
{
    HCURSOR arrow = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    // A known cursor is set first, so that the last check can tell whether the state put back the
    // one it found.
    SetCursor(arrow);
    Set(kTKModeWait, true);
    EXPECT_EQ(GetCursor(), state->waitCursor);
    // The two modes overlap without being nested: busy starts during the wait and outlasts it. The
    // wait cursor must stay until both have ended.
    Set(kTKModeBusy, true);
    Set(kTKModeWait, false);
    EXPECT_EQ(GetCursor(), state->waitCursor);
    Set(kTKModeBusy, false);
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(FrameStates, BarsHearModesAndOnlyShownBarsAreRefreshedEachInItsOwnFrame)
{
    auto* a = new (kTKAllocUnmanaged, kTKGeneralPool) ProbeBar(state, view);
    auto* b = new (kTKAllocUnmanaged, kTKGeneralPool) ProbeBar(state, view);
    Set(kTKModeMessageBox, true);
    // Ready goes off in the same call, but the bar is told only of the mode that was set.
    EXPECT_EQ(a->modes, (std::vector<std::pair<uint32_t, bool>>{{3, true}}));
    Set(kTKModeMessageBox, false);

    a->SetShown(1);
    b->SetShown(1);
    // The exception must neither leave TKStateRefreshBars nor keep the other bar from its update.
    a->fails = true;  // its error stays with it
    TKStateRefreshBars(state, nullptr);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    // With its option at 0 the second bar is passed over, although it is still shown. The first
    // one is refreshed again here and reaches 2.
    b->SetOption(0);
    TKStateRefreshBars(state, nullptr);
    EXPECT_EQ(b->updates, 1);

    // Mode 12 off: no refresh; back on: every bar hears every other mode.
    Set(kTKModeBars, false);
    TKStateRefreshBars(state, nullptr);
    // The 2 is from the refresh before the mode went off; the last call added nothing.
    EXPECT_EQ(a->updates, 2);
    a->modes.clear();
    Set(kTKModeBars, true);
    EXPECT_EQ(a->modes.size(), size_t(kTKModeCount));
    // Starting from ones shows that the call overwrites the array: left alone, the four would add
    // up to 4.
    int32_t sums[4] = {1, 1, 1, 1};
    TKStateBarsSpace(state, sums);
    EXPECT_EQ(sums[0] + sums[1] + sums[2] + sums[3], 0);
    // The bars go before TearDown deletes the state that tells them of modes.
    delete a;
    delete b;
}

TEST_F(FrameStates, AScopeSwitchesAShowableModeForItsLifeAndRefusesOthers)
{
    {
        TKcModeScope scope(kTKModeMessageBox, view, true);
        EXPECT_EQ(TKStateShownMode(state), 3u);
    }
    EXPECT_EQ(TKStateShownMode(state), 1u);
    {
        TKcModeScope scope(16, view, true);  // flag bit 2 clear and not 12
        // A refused scope has kTKModeNone as its mode and has left the count alone.
        EXPECT_EQ(scope.mode, kTKModeNone);
        EXPECT_FALSE(TKStateCountIsSet(state, 16));
    }
    {
        TKcModeScope scope(kTKModeReady, view, true);  // already on: nothing to do
        EXPECT_EQ(scope.mode, kTKModeNone);
    }
}

TEST_F(FrameStates, AFrameStateTakesTheCountersOfItsOwnersState)
{
    // The mode has to be on before the inner state is created, since the counters are taken over
    // from the view's state at that point. No mode is set on the inner state itself.
    Set(kTKModeMessageBox, true);
    auto* child = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrame(
        kTKStyleVisible, 0, view, nullptr, 0, 0, 0, 200, 150, "Sheet", nullptr, kTKAllocUnmanaged, false);
    auto* inner = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(child, nullptr, kTKAllocUnmanaged);
    EXPECT_EQ(TKStateShownMode(inner), 3u);
    // The inner state goes before the frame it was built over, as in TearDown.
    delete inner;
    TKWindowDestroy(child, 0);
    Set(kTKModeMessageBox, false);
}

}  // namespace
