// The window mark: flag 0 brings the busy mark with it; a marked window is counted once and
// listens for the destruction of windows, and neither mark nor count outlives the window.
#include "testsupport/windows/wintest.h"

namespace {

class WindowMark : public WindowTest {
protected:
    TKWindowApp* app() { return TKGetWindowApp(); }
};

TEST_F(WindowMark, FlagZeroBringsTheBusyMarkAndCountsOnce)
{
    TestHost host("host", 100, 100);
    TestLight* window = MakeLight("window", &host, 0, 0, 10, 10);
    const uint32_t before = app()->destroyNotify;
    TKWindowSetFlag0(window, 1);
    TKWindowSetBusyMark(window, 1);
    EXPECT_EQ(window->flagByte, kTKWindowFlag0 | kTKWindowBusyMark);
    EXPECT_EQ(app()->destroyNotify, before + 1) << "marked twice, counted once";
    TKWindowSetFlag0(window, 0);
    EXPECT_EQ(window->flagByte, 0);
    EXPECT_EQ(app()->destroyNotify, before);
    TKWindowSetBusyMark(window, 0);
    EXPECT_EQ(app()->destroyNotify, before) << "an unmarked window takes nothing off the count";
}

TEST_F(WindowMark, AMarkedWindowListensForDestructionsAndIsUncountedWhenItGoes)
{
    TestHost host("host", 100, 100);
    TestLight* marked = MakeLight("marked", &host, 0, 0, 10, 10);
    TestLight* other = MakeLight("other", &host, 20, 0, 10, 10);
    const uint32_t before = app()->destroyNotify;
    TKWindowSetBusyMark(marked, 1);
    ASSERT_NE(marked->markListener, nullptr);
    EXPECT_TRUE(TKHasLink(TKNoticeHub(), marked->markListener, kTKNoticeWindowDestroyed));
    TKWindowDestroy(other, 0);
    TKWindowDestroy(marked, 0);
    EXPECT_EQ(app()->destroyNotify, before) << "the count falls with the marked window";
}

}  // namespace
