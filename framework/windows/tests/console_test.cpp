// The edit console: its native window under the frame, moving with its floating edit window,
// showing and the edit windows' sizes, its font; the sheet edit windows' default handling.
#include "framework/windows/tests/wintest.h"

namespace {

class Console : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        frame = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("frame", 400, 200);
        console = new (kTKAllocUnmanaged, kTKGeneralPool)
            TDcEditConsole(TKBarCreation{nullptr, frame, frame, 0}, "Sans", 0);
        console->Resize(380, 30, 0);
        console->inBarRect = {40, 4, 200, 20};
        console->floatingRect = {0, 0, 210, 24};
        floating = MakeLight("floating", frame, 0, 0, 10, 10);
        inBar = MakeLight("inBar", frame, 0, 0, 10, 10);
        console->floatingEdit = floating;
        console->inBarEdit = inBar;
    }
    void TearDown() override
    {
        delete console;
        delete frame;
        WindowTest::TearDown();
    }
    TestHost* frame = nullptr;
    TDcEditConsole* console = nullptr;
    TKcWindow* floating = nullptr;
    TKcWindow* inBar = nullptr;
};

TEST_F(Console, ItsNativeWindowIsAChildOfTheFramesWithItsId)
{
    ASSERT_NE(console->nativeWindow, 0u);
    EXPECT_EQ(GetParent(console->nativeWindow), frame->nativeWindow);
    EXPECT_EQ(console->id, kTKEditConsoleId);
    EXPECT_EQ(console->pointSize, 10);  // outside China, Korea and Taiwan
    EXPECT_EQ(console->bar.propertyId, kTKEditConsoleProperty);
}

TEST_F(Console, MovingTakesTheFloatingEditWindowAlongOnlyWhileItIsShown)
{
    floating->Show(0);
    console->floatingRect.x = 5;
    console->Move(10, 20, 0);
    EXPECT_EQ(console->floatingRect.x, 5);
    floating->Show(1);
    console->Move(12, 24, 0);
    POINT at{40, 4};
    ClientToScreen(console->nativeWindow, &at);
    EXPECT_EQ(console->floatingRect.x, at.x);
    EXPECT_EQ(console->floatingRect.y, at.y);
}

TEST_F(Console, ShowingResizesBothEditWindowsAndHidingDoesNot)
{
    console->Show(1);
    EXPECT_EQ(console->bar.shown, 1u);
    EXPECT_EQ(floating->width, 210);
    EXPECT_EQ(inBar->width, 200);
    EXPECT_EQ(inBar->height, 20);
    inBar->Resize(50, 10, 0);
    console->Show(0);
    EXPECT_EQ(console->bar.shown, 0u);
    EXPECT_EQ(inBar->width, 50);
}

TEST_F(Console, ASheetEditWindowWithoutMachineAnswersItsEditDefaults)
{
    auto* edit = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcSheetEditWindow(kTKStyleVisible, 0, frame, nullptr, nullptr, 3, 0, 0, 80, 20, 0);
    TKEventRecord query(kTKEventRectQuery);
    EXPECT_EQ(SHEditWindowEvent(edit, &query), 1u);
    EXPECT_EQ(query.rect.rect[2], edit->width);
    EXPECT_EQ(query.rect.rect[3], edit->height);
    TKEventRecord other(kTKEventDragOver);
    EXPECT_EQ(SHEditWindowEvent(edit, &other), 0u);
    delete edit;
}

}  // namespace
