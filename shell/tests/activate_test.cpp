// The running instance's activation by a second start: its main frame shown, restored from an
// icon and given the focus, or made first when it has none.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrdserver.h"

#include "platform/win32/w32window.h"

namespace {

class ActivateTest : public AppTest {
protected:
    void SetUp() override { AppTest::SetUp(); }
    uint32_t Activate(uint8_t flag) { return tool->HandleRequest(kVRDReqActivate, 0, &flag, 1); }
};

TEST_F(ActivateTest, TheMainFrameIsRestoredAndGivenTheFocus)
{
    Start();
    ASSERT_NE(app->mainFrame, nullptr);
    HWND frame = app->mainFrame->nativeWindow;
    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(frame));
    EXPECT_EQ(Activate(0), 1u);
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(ActivateTest, WithoutAMainFrameOneIsMadeAndShown)
{
    Start("/P NONE.WK4");
    ASSERT_EQ(app->mainFrame, nullptr);
    EXPECT_EQ(Activate(0), 1u);
    ASSERT_NE(app->mainFrame, nullptr);
    EXPECT_TRUE(IsWindowVisible(app->mainFrame->nativeWindow));
}

}  // namespace
