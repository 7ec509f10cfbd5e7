// Automatic scrolling while a drag runs past a pane's edge: the periods by distance, the
// margins by the axes a pane follows, the task started, re-timed and stopped, and the panes
// scrolling as the test clock steps.
#include "framework/kernel/tksched.h"
#include "platform/win32/w32clock.h"
#include "sheet/views/shtimerscroll.h"
#include "sheet/views/tests/headingmouse_fixture.h"

namespace {

class TimerScroll : public HeadingMouse {
protected:
    void SetUp() override
    {
        W32ClockSetTest(100000);
        HeadingMouse::SetUp();
        scheduler_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(scheduler_);
    }
    void TearDown() override
    {
        if (sheetView_) TKWindowDestroy(sheetView_, 0);  // its panes' tasks go with them
        sheetView_ = nullptr;
        for (TKcTask* t = scheduler_ ? scheduler_->head : nullptr; t;) {
            TKcTask* next = t->next;
            delete t;
            t = next;
        }
        TKSetScheduler(nullptr);
        delete scheduler_;
        HeadingMouse::TearDown();
        W32ClockUseSystem();
    }
    // The clock stepped and every task due run.
    void Step(uint32_t ms)
    {
        W32ClockStep(ms);
        for (int passes = 0; TKSchedulerDispatch(scheduler_, 1, 0) && passes < 10; ++passes) {}
    }
    // A press on column B of the column headings, which starts a selection drag.
    void PressOnB()
    {
        WGLBBOX b{};
        ASSERT_TRUE(SHPaneCellRect(columns_, 1, columns_->firstRow, &b));
        Mouse(columns_, kTKEventMouseDown, b.x + b.width / 2, 5);
        ASSERT_EQ(sheetView_->tracking, 1u);
    }

    TKcScheduler* scheduler_ = nullptr;
};

TEST_F(TimerScroll, ThePeriodShortensWithTheDistanceOutside)
{
    const struct {
        int32_t distance;
        uint32_t period;
    } cases[] = {{0, 250}, {3, 250}, {4, 210}, {12, 149}, {31, 75}, {32, 63}, {40, 63}, {4000, 63}};
    for (const auto& c : cases) EXPECT_EQ(SHTimerScrollPeriod(c.distance), c.period) << c.distance;
}

TEST_F(TimerScroll, DraggingPastThePanesEdgeScrollsAsTheClockSteps)
{
    PressOnB();
    const uint32_t first = columns_->firstColumn;
    SHcPane* cells = sheetView_->FindPane(kSHPaneMain);
    Mouse(columns_, kTKEventMouseMove, columns_->width + 40, 5);
    ASSERT_EQ(columns_->autoScrollRunning, 1u);
    EXPECT_EQ(columns_->autoScrollTask->period, 63u);
    const uint32_t afterMove = columns_->firstColumn;
    Step(10);
    EXPECT_EQ(columns_->firstColumn, afterMove) << "nothing before the period is up";
    uint32_t last = afterMove;
    for (int i = 0; i < 3; ++i) {
        Step(63);
        EXPECT_GT(columns_->firstColumn, last) << "step " << i;
        last = columns_->firstColumn;
    }
    EXPECT_GT(last, first);
    EXPECT_EQ(cells->firstColumn, columns_->firstColumn) << "the cell pane follows";
    uint32_t selFirst = 0, selLast = 0;
    EXPECT_TRUE(SHHeadingSelectedBand(columns_, 1, &selFirst, &selLast));
    EXPECT_EQ(selFirst, 1u);
    EXPECT_GE(selLast, columns_->lastColumn - 1) << "the selection grows with the scroll";
    // The release ends the drag: the task goes and the clock moves nothing any more.
    Mouse(columns_, kTKEventMouseUp, columns_->width + 40, 5);
    EXPECT_EQ(columns_->autoScrollRunning, 0u);
    EXPECT_EQ(columns_->autoScrollTask, nullptr);
    EXPECT_EQ(sheetView_->tracking, 0u);
    Step(500);
    EXPECT_EQ(columns_->firstColumn, last);
}

TEST_F(TimerScroll, MovingBackInsideStopsAtOnceAndMovingOutAgainMakesANewTask)
{
    PressOnB();
    Mouse(columns_, kTKEventMouseMove, columns_->width - 13, 5);
    ASSERT_EQ(columns_->autoScrollRunning, 1u) << "3 units into the 16-unit margin";
    EXPECT_EQ(columns_->autoScrollTask->period, 250u);
    const TKcTask* task = columns_->autoScrollTask;
    Mouse(columns_, kTKEventMouseMove, columns_->width + 40, 5);
    EXPECT_EQ(columns_->autoScrollTask, task) << "re-timed, not replaced";
    EXPECT_EQ(columns_->autoScrollTask->period, 63u);
    Mouse(columns_, kTKEventMouseMove, columns_->width / 2, 5);
    EXPECT_EQ(columns_->autoScrollRunning, 0u);
    EXPECT_EQ(columns_->autoScrollTask, nullptr);
    Mouse(columns_, kTKEventMouseMove, -5, 5);
    EXPECT_EQ(columns_->autoScrollRunning, 1u);
    // Clearing the view's tracking flag stops every pane's task.
    SHSetTrackingFlag(sheetView_, 0);
    EXPECT_EQ(columns_->autoScrollRunning, 0u);
}

TEST_F(TimerScroll, APaneFollowingOneAxisHasNoMarginAcrossIt)
{
    PressOnB();
    // The column headings follow horizontal scrolling only: near their top or bottom edge the
    // pointer is still inside.
    ASSERT_EQ(columns_->placement & (kSHPlaceMarginX | kSHPlaceMarginY), kSHPlaceMarginX);
    Mouse(columns_, kTKEventMouseMove, columns_->width / 2, 0);
    EXPECT_EQ(columns_->autoScrollRunning, 0u);
    Mouse(columns_, kTKEventMouseMove, columns_->width / 2, columns_->height);
    EXPECT_EQ(columns_->autoScrollRunning, 1u) << "below the pane is outside";
    // Without the button held nothing starts.
    Mouse(columns_, kTKEventMouseUp, columns_->width / 2, 5);
    TKEventRecord e(kTKEventMouseMove);
    e.target = columns_;
    e.mouse = {0, columns_->width + 40, 5};
    SHSetTrackingFlag(sheetView_, 1);
    columns_->OnMouseMove(&e);
    EXPECT_EQ(columns_->autoScrollRunning, 0u);
    SHSetTrackingFlag(sheetView_, 0);
}

}  // namespace
