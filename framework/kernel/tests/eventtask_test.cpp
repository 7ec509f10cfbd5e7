// The event task and the message pump: the classes of messages a restricted pump takes and
// their order, what it drops, how quitting ends nested pumps and the main loop, and the pump's
// waiting mode.
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkperiodicpaint.h"
#include "testsupport/kernel/appl_fixture.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32window.h"

#include <vector>

namespace {

// Record adds each message the window procedure receives, sent or dispatched. The vector outlives
// a test, so SetUp clears it.
std::vector<UINT> gDelivered;
TKcAppl* gNestingApp = nullptr;  // WM_APP runs a nested loop of its pump

LRESULT Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Noted before the nested loop runs, so WM_APP stands ahead of whatever that loop delivers.
    gDelivered.push_back(message);
    if (message == WM_APP) TKRunNestedEventLoop(gNestingApp);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class PumpTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Record;
        wc.lpszClassName = "PumpTestWindow";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "PumpTestWindow", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
        // Creating the window sends it messages that Record notes. The queue is emptied before the
        // list is cleared, because PeekMessageA can itself deliver pending sent messages to the
        // window procedure.
        Drain();
        gDelivered.clear();
    }
    void TearDown() override
    {
        // The window goes before its class, since UnregisterClassA fails while a window of the
        // class exists. The drain between them removes what a test left queued, so that it cannot
        // reach the next test.
        DestroyWindow(window);
        Drain();
        UnregisterClassA("PumpTestWindow", 0);
        ApplTest::TearDown();
    }
    static void Drain()
    {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {}
    }
    // The messages a pump with these flags takes, in the order taken, until it has none.
    std::vector<UINT> Taken(uint16_t flags)
    {
        std::vector<UINT> taken;
        MSG m;
        // Dropped messages and a quit keep the loop going without an entry; kTKPumpNothing alone
        // ends it. What is taken is not dispatched, so Record does not see it.
        for (uint32_t r; (r = TKPumpPeekMessage(&m, flags)) != kTKPumpNothing;)
            if (r == kTKPumpTaken) taken.push_back(m.message);
        return taken;
    }
    bool Queued(UINT message)
    {
        MSG m;
        return PeekMessageA(&m, 0, message, message, PM_NOREMOVE) != FALSE;
    }

    HWND window = 0;
};

TEST_F(PumpTest, ARestrictedPumpTakesItsClassesInTheirOrder)
{
    // Posted in an order unlike the expected one, to show that the pump picks by class and not by
    // arrival: WM_SETTEXT is posted fifth and taken first, WM_KEYDOWN is posted second and taken
    // last.
    for (UINT message : {UINT(WM_LBUTTONDOWN), UINT(WM_KEYDOWN), UINT(WM_USER + 5), UINT(WM_TIMER),
                         UINT(WM_SETTEXT), UINT(WM_COMMAND)})
        PostMessageA(window, message, 0, 0);
    // Keyboard allowed, mouse not: the mouse click stays queued.
    EXPECT_EQ(Taken(kTKPumpNoMouse),
              (std::vector<UINT>{WM_SETTEXT, WM_TIMER, WM_COMMAND, WM_USER + 5, WM_KEYDOWN}));
    EXPECT_TRUE(Queued(WM_LBUTTONDOWN));
}

TEST_F(PumpTest, ARegisteredMessageIsNeverTakenByARestrictedPump)
{
    const UINT registered = RegisterWindowMessageA("PumpTestRegistered");
    PostMessageA(window, WM_TIMER, 0, 0);
    PostMessageA(window, registered, 0, 0);
    PostMessageA(window, WM_USER + 5, 0, 0);
    // The pump in the test above takes WM_USER + 5, but here it lies behind the registered message
    // and waits with it. The free pump then takes both in the order they were posted.
    EXPECT_EQ(Taken(kTKPumpNoMouse), std::vector<UINT>{WM_TIMER});
    EXPECT_TRUE(Queued(registered));
    EXPECT_EQ(Taken(0), (std::vector<UINT>{registered, WM_USER + 5}));
}

TEST_F(PumpTest, WithoutKeysAndMouseAKeyWaitsWhileCommandsAndTimersGo)
{
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    PostMessageA(window, WM_COMMAND, 1, 0);
    PostMessageA(window, WM_TIMER, 1, 0);
    EXPECT_EQ(Taken(kTKPumpNoKeyboard | kTKPumpNoMouse), (std::vector<UINT>{WM_COMMAND, WM_TIMER}));
    EXPECT_TRUE(Queued(WM_KEYDOWN));
}

TEST_F(PumpTest, TheWaitCursorPumpSwallowsMovesAndDropsCloseBoxClicks)
{
    PostMessageA(window, WM_MOUSEMOVE, 0, 0);
    MSG m;
    EXPECT_EQ(TKPumpPeekMessage(&m, kTKPumpNoKeyboard | kTKPumpNoMouse | kTKPumpWaitCursor), kTKPumpDropped);
    EXPECT_EQ(GetCursor(), LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT)));
    PostMessageA(window, WM_NCLBUTTONDOWN, HTCLOSE, 0);
    EXPECT_EQ(TKPumpPeekMessage(&m, kTKPumpNoKeyboard | kTKPumpNoMouse | kTKPumpWaitCursor), kTKPumpDropped);
    // Dropped means removed from the queue; a click merely held back by the flags would still be
    // found here.
    EXPECT_FALSE(Queued(WM_NCLBUTTONDOWN));
}

TEST_F(PumpTest, AFreePumpTakesEverythingAndAnswersTheQuit)
{
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    PostQuitMessage(3);
    MSG m;
    EXPECT_EQ(TKPumpPeekMessage(&m, 0), kTKPumpTaken);
    EXPECT_EQ(m.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(TKPumpPeekMessage(&m, 0), kTKPumpQuit);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(PumpTest, AOneMessageTaskEndsAfterItsMessageAndTheMainTaskStays)
{
    app->Init(0);
    TKcEventTask* main = app->eventTask;
    // The new event task becomes the current one and the task below it is held. After its one
    // message it ends, and main is current again and no longer held.
    TKcEventTask* one = TKNewEventTask(app, kTKPumpOne);
    EXPECT_EQ(app->eventTask, one);
    EXPECT_TRUE(main->state & kTKTaskHeld);
    PostMessageA(window, WM_COMMAND, 1, 0);
    TKSchedulerDispatch(app->scheduler, 1, 0);
    EXPECT_EQ(gDelivered, std::vector<UINT>{WM_COMMAND});
    EXPECT_EQ(app->eventTask, main);
    EXPECT_TRUE(main->state & kTKTaskPump);
    EXPECT_FALSE(main->state & kTKTaskHeld);
    // The idle wait goes when the last event task ends. Main is still there, so the test clears it
    // by hand.
    app->scheduler->idle = nullptr;
}

TEST_F(PumpTest, AQuitInANestedPumpEndsItFirstThenTheMainLoop)
{
    app->Init(0);
    TKcEventTask* main = app->eventTask;
    // The quit meets the nested task first: one dispatch ends that task and puts the quit back in
    // the queue. Run then finds it with main current, ends main and returns.
    TKNewEventTask(app, kTKPumpUntilEmpty);
    PostQuitMessage(0);
    TKSchedulerDispatch(app->scheduler, 0, 0);
    EXPECT_EQ(app->eventTask, main);
    EXPECT_TRUE(Queued(WM_QUIT));  // given again to the pump below
    app->Run();
    EXPECT_EQ(app->eventTask, nullptr);
    EXPECT_EQ(app->scheduler->idle, nullptr);  // the last event task took the idle wait with it
}

TEST_F(PumpTest, TheLastEventTaskEndingEndsRun)
{
    app->Init(0);
    PostMessageA(window, WM_COMMAND, 1, 0);
    PostQuitMessage(0);
    app->Run();
    EXPECT_EQ(app->eventTask, nullptr);
    EXPECT_EQ(gDelivered, std::vector<UINT>{WM_COMMAND});
}

// The loop of a waiting application takes what is queued but the keys and clicks, which are
// dropped when it ends; the waiting pump is current again.
TEST_F(PumpTest, ANestedLoopRunsTheQueueAndDropsTheInputTypedMeanwhile)
{
    app->Init(0);
    gNestingApp = app;
    TKcEventTask* main = app->eventTask;
    PostMessageA(window, WM_APP, 0, 0);
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    PostMessageA(window, WM_COMMAND, 1, 0);
    PostMessageA(window, WM_LBUTTONDOWN, 0, 0);
    // This one dispatch brings WM_APP to Record, whose nested loop delivers WM_COMMAND and holds
    // back the key and the click. Both are removed when that loop ends, so Record does not see
    // them.
    TKSchedulerDispatch(app->scheduler, 1, 0);
    EXPECT_EQ(gDelivered, (std::vector<UINT>{WM_APP, WM_COMMAND}));
    EXPECT_FALSE(Queued(WM_KEYDOWN));
    EXPECT_FALSE(Queued(WM_LBUTTONDOWN));
    EXPECT_EQ(app->eventTask, main);
    EXPECT_TRUE(main->state & kTKTaskPump);
    app->scheduler->idle = nullptr;
}

TEST_F(PumpTest, PeriodicModeSwitchesPaintingOnlyForTheCurrentTask)
{
    app->Init(0);
    TKcEventTask* main = app->eventTask;
    TKcEventTask* nested = TKNewEventTask(app, kTKPumpUntilEmpty);
    // Main is not the current task while nested exists, so its pump flags change but the
    // application's painting flag does not. The same call on nested sets it.
    TKEventTaskSetMode(main, 1);
    EXPECT_EQ(main->pumpFlags, kTKPumpNoKeyboard | kTKPumpNoMouse | kTKPumpWaitCursor);
    EXPECT_FALSE(app->flags & kTKApplPeriodicPaint);
    TKEventTaskSetMode(nested, 1);
    EXPECT_TRUE(app->flags & kTKApplPeriodicPaint);
    TKEventTaskSetMode(nested, 0);
    EXPECT_EQ(nested->pumpFlags, kTKPumpNoKeyboard | kTKPumpNoMouse);
    TKSetPeriodicPaint(app, 0);
    TKTaskDestroy(nested);
    main->pumpFlags = 0;
    app->scheduler->idle = nullptr;
}

TEST_F(PumpTest, WaitingModeTakesKeysAndClicksAgainAndEndsPeriodicPainting)
{
    app->Init(0);
    TKcEventTask* main = app->eventTask;
    struct Case {
        const char* what;
        uint32_t periodic;  // the mode set before
        uint16_t flags;  // the pump's flags once waiting
    };
    // Mode 1 sets no-keyboard, no-mouse and wait-cursor; waiting removes the first two and leaves
    // kTKPumpWaitCursor. Mode 0 sets just the first two, so waiting leaves 0. Both cases use the
    // same task, so the second also needs mode 0 to clear the wait-cursor flag left by the first.
    const Case cases[] = {
        {"periodic", 1, kTKPumpWaitCursor},
        {"restricted", 0, 0},
    };
    for (const Case& c : cases) {
        TKEventTaskSetMode(main, c.periodic);
        EXPECT_EQ((app->flags & kTKApplPeriodicPaint) != 0, c.periodic == 1) << c.what;
        TKEventTaskSetWait(main);
        EXPECT_EQ(main->pumpFlags, c.flags) << c.what;
        EXPECT_FALSE(app->flags & kTKApplPeriodicPaint) << c.what;
    }
    PostMessageA(window, WM_KEYDOWN, 0, 0);
    EXPECT_EQ(Taken(main->pumpFlags), std::vector<UINT>{WM_KEYDOWN}) << "keys reach the waiting pump";
    main->pumpFlags = 0;
    app->scheduler->idle = nullptr;
}

}  // namespace
