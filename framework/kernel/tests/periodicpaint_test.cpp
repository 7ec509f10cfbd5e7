// Periodic painting: invalidations queued while it is on, each window invalidated once and
// whole at a flush, the full queue flushing at once, destroyed windows forgotten.
#include "framework/kernel/tkperiodicpaint.h"
#include "testsupport/kernel/appl_fixture.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32window.h"

namespace {

// Counts the paints DeferringProc really carries out; a window procedure has no test object to
// write to.
int gPainted = 0;

class PaintTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "PaintTestWindow";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "PaintTestWindow", "", WS_VISIBLE, 0, 0, 100, 80, 0, 0, 0, nullptr);
        // A window created visible starts with an update region. Clearing it means that Invalid()
        // reports just what the test causes.
        ValidateRect(window, nullptr);
    }
    void TearDown() override
    {
        // The handle is zero after the test that destroys the window itself. The class can be
        // unregistered only once its windows are gone.
        if (window) DestroyWindow(window);
        UnregisterClassA("PaintTestWindow", 0);
        ApplTest::TearDown();
    }
    // Reads the update region without validating or erasing it, so a test may ask repeatedly.
    bool Invalid(RECT* rect = nullptr)
    {
        RECT r{};
        BOOL any = GetUpdateRect(window, &r, FALSE);
        if (rect) *rect = r;
        return any;
    }

    HWND window = 0;
};

TEST_F(PaintTest, RequestsOfOneWindowBecomeOneWholeInvalidationWithErase)
{
    TKSetPeriodicPaint(app, 1);
    ASSERT_TRUE(app->flags & kTKApplPaintQueued);
    const RECT a{1, 1, 5, 5}, b{10, 10, 20, 20}, c{30, 2, 40, 9};
    TKInvalidateWindow(&window, &a, 0);
    TKInvalidateWindow(&window, &b, 0);
    TKInvalidateWindow(&window, &c, 0);
    // Only this fourth request asks for erasing, and it repeats a rectangle already given. The
    // flag must still reach the single entry.
    TKInvalidateWindow(&window, &b, 1);
    TKcPeriodicPaintTask* task = app->paintTask;
    ASSERT_EQ(task->count, 1u);
    EXPECT_EQ(task->entries[0].flags, kTKPaintErase);
    EXPECT_EQ(task->entries[0].rect.left, 1);  // the first rectangle is kept
    EXPECT_FALSE(Invalid());
    TKPeriodicPaintFlush(task, 1);
    RECT invalid;
    EXPECT_TRUE(Invalid(&invalid));
    // The flush covers the whole 100 by 80, although the queued rectangles reach no further than
    // 40 across and 20 down.
    EXPECT_EQ(invalid.right, 100);
    EXPECT_EQ(invalid.bottom, 80);
    EXPECT_EQ(task->count, 0u);
    EXPECT_TRUE(app->flags & kTKApplPaintQueued);
}

TEST_F(PaintTest, TheFullQueueFlushesAtOnce)
{
    TKSetPeriodicPaint(app, 1);
    for (uint32_t i = 1; i < kTKPaintQueueSize; ++i) {
        // Each handle is different because requests for one window merge into one entry. Starting
        // at 1 leaves exactly one slot free for the real window.
        HWND other = HWND(0x7000000 + i);
        TKInvalidateWindow(&other, nullptr, 0);
    }
    EXPECT_EQ(app->paintTask->count, kTKPaintQueueSize - 1);
    // This request takes the last slot, and the queue empties itself without waiting for a period.
    TKInvalidateWindow(&window, nullptr, 0);
    EXPECT_EQ(app->paintTask->count, 0u);
    EXPECT_TRUE(Invalid());
}

TEST_F(PaintTest, SwitchingOffInvalidatesWhatIsQueuedAndLaterRequestsGoDirectly)
{
    TKSetPeriodicPaint(app, 1);
    TKInvalidateWindow(&window, nullptr, 0);
    EXPECT_FALSE(Invalid());
    TKSetPeriodicPaint(app, 0);
    EXPECT_TRUE(Invalid());
    EXPECT_FALSE(app->flags & (kTKApplPeriodicPaint | kTKApplPaintQueued));
    EXPECT_TRUE(app->paintTask->state & kTKTaskWaiting);
    // Removes the region left by the switch-off, so the next check can be met only by the direct
    // request.
    ValidateRect(window, nullptr);
    const RECT a{1, 1, 5, 5};
    TKInvalidateWindow(&window, &a, 0);
    EXPECT_TRUE(Invalid());
}

// A window that, like a worksheet pane, puts its painting off while invalidations are queued.
LRESULT DeferringProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message != WM_PAINT) return DefWindowProcA(window, message, w, l);
    PAINTSTRUCT ps;
    // BeginPaint validates the region, so a window that puts its painting off keeps no update
    // region; the request it queues is all that remains of the need to paint.
    BeginPaint(window, &ps);
    if (TKGetApp()->flags & kTKApplPaintQueued)
        TKInvalidateWindow(&window, &ps.rcPaint, 0);
    else
        ++gPainted;
    EndPaint(window, &ps);
    return 0;
}

TEST_F(PaintTest, AWindowThatPutsItsPaintingOffPaintsAtEachPeriod)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DeferringProc;
    wc.lpszClassName = "PaintTestDeferring";
    RegisterClassA(&wc);
    HWND deferring = CreateWindowExA(0, "PaintTestDeferring", "", WS_VISIBLE, 0, 0, 50, 40, 0, 0, 0, nullptr);
    ValidateRect(deferring, nullptr);
    TKSetPeriodicPaint(app, 1);
    gPainted = 0;
    for (int period = 1; period <= 2; ++period) {
        TKInvalidateWindow(&deferring, nullptr, 0);
        // For gPainted to rise, kTKApplPaintQueued must be off while WM_PAINT is handled. Were it
        // still on, the window would queue itself again at each period and never paint. The flag
        // has to be back on afterwards, and the second round shows that this repeats.
        app->paintTask->Run();
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        EXPECT_EQ(gPainted, period) << "the window did not paint at the period";
        EXPECT_TRUE(app->flags & kTKApplPaintQueued);
    }
    TKSetPeriodicPaint(app, 0);
    DestroyWindow(deferring);
    UnregisterClassA("PaintTestDeferring", 0);
}

TEST_F(PaintTest, ADestroyedWindowIsForgotten)
{
    TKSetPeriodicPaint(app, 1);
    TKInvalidateWindow(&window, nullptr, 1);
    // Clears the caller's handle and also the handle in the queue entry, so that the flush finds
    // no window there to invalidate.
    TKDestroyWindowHandle(&window);
    EXPECT_EQ(window, 0u);
    EXPECT_EQ(app->paintTask->entries[0].window, 0u);
    TKPeriodicPaintFlush(app->paintTask, 1);
    EXPECT_EQ(app->paintTask->count, 0u);
}

}  // namespace
