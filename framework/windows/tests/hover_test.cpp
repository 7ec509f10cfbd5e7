// The hover tracker: the text of a rectangle stays in the active child's status line while the
// pointer moves inside it and goes when the pointer leaves or a button is pressed.
#include "framework/windows/tkwhover.h"
#include "testsupport/windows/wintest.h"

#include <string>

namespace {

constexpr uint32_t kText = 0x3F0124;  // "Shows the icon bar."

class Hover : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        frame = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        TKGetWindowApp()->activeFrame = frame;
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 200);
        frame->SetContentObject(host);
    }
    void TearDown() override
    {
        // The tracker goes before the window it may still be tracking. Host can be null here when
        // a test has already deleted it.
        delete tracker;
        delete host;
        TKWindowDestroy(frame, 0);
        WindowTest::TearDown();
    }
    // The caption may be null, and a std::string must not be built from a null pointer.
    std::string Caption() { return host->captionText ? host->captionText : ""; }
    // Hands the event straight to the tracker, without the window layer. The point uses the same
    // coordinates as the rectangle given to the start call.
    void Move(int32_t x, int32_t y, uint32_t buttons = 0)
    {
        TKEventRecord event(kTKEventMouseMove);
        event.target = host;
        event.mouse = {buttons, x, y};
        TKHoverTrackerMove(tracker, &event);
    }

    TestLanguage language;
    TKcAppMDIView* frame = nullptr;
    TestHost* host = nullptr;
    TKcHoverTracker* tracker = new TKcHoverTracker;
};

TEST_F(Hover, TheTextStaysWhileThePointerMovesInsideAndGoesWhenItLeaves)
{
    TKHoverTrackerStart(tracker, host, kText, {10, 10, 60, 40});
    EXPECT_EQ(Caption(), "Shows the icon bar.");
    EXPECT_EQ(TKGetWindowApp()->hover, tracker);
    Move(20, 20);
    EXPECT_EQ(Caption(), "Shows the icon bar.");
    EXPECT_TRUE(tracker->active);
    // The rectangle ends at x 60, so 70 is outside although y is still within 10 to 40.
    Move(70, 20);
    EXPECT_EQ(Caption(), "");
    EXPECT_FALSE(tracker->active);
    EXPECT_EQ(TKGetWindowApp()->hover, nullptr);
}

TEST_F(Hover, AButtonPressedInsideEndsTheTracking)
{
    TKHoverTrackerStart(tracker, host, kText, {10, 10, 60, 40});
    // The point is the same as in the test above, where tracking goes on, so the button alone ends
    // it here.
    Move(20, 20, MK_LBUTTON);
    EXPECT_FALSE(tracker->active);
    EXPECT_EQ(Caption(), "");
}

TEST_F(Hover, NothingStartsWhileThePointerIsCapturedAndTheSameWindowIsNotStartedTwice)
{
    TKGetWindowApp()->capture = host;
    TKHoverTrackerStart(tracker, host, kText, {10, 10, 60, 40});
    EXPECT_FALSE(tracker->active);
    TKGetWindowApp()->capture = nullptr;
    TKHoverTrackerStart(tracker, host, kText, {10, 10, 60, 40});
    // The text and the rectangle differ from the first call, so a second start that took effect
    // would show up in tracker->text.
    TKHoverTrackerStart(tracker, host, 0, {0, 0, 1, 1});  // already tracking this window
    EXPECT_EQ(tracker->text, kText);
}

TEST_F(Hover, PointerInputReachesTheTrackerThroughTheWindowLayer)
{
    TKHoverTrackerStart(tracker, host, kText, {10, 10, 60, 40});
    W32InputMouseMove(100 + 20, 100 + 20);  // the host's client area starts at (100, 100)
    W32TestPump();
    EXPECT_TRUE(tracker->active);
    // Screen x 300 is client x 200: past the rectangle's right edge at 60 but still inside the
    // 300-pixel-wide host. The tracker must therefore react to leaving the rectangle, not the
    // window.
    W32InputMouseMove(100 + 200, 100 + 20);
    W32TestPump();
    EXPECT_FALSE(tracker->active);
    EXPECT_EQ(Caption(), "");
}

TEST_F(Hover, AWindowThatGoesTakesItsTrackingWithIt)
{
    TKHoverTrackerStart(tracker, host, kText, {10, 10, 60, 40});
    delete host;
    // Keeps TearDown from deleting the host a second time.
    host = nullptr;
    EXPECT_FALSE(tracker->active);
    EXPECT_EQ(TKGetWindowApp()->hover, nullptr);
}

}  // namespace
