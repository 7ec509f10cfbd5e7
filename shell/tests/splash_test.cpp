// The splash window: centred on the screen with its picture's size, painted once from the
// language module's picture, gone with its class when closed.
#include "shell/vrdsplash.h"
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"

#include "platform/display/display.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32window.h"

#include <cstdlib>
#include <vector>

namespace {

// Creates the splash window on a headless display and compares its place, size and pixels with
// fixed numbers, then closes it and checks that window and window class are both gone. The display
// and the language module have to be up first, since the picture comes from that module.
class SplashTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        TKMMInit();
        DisplayStartKind(DisplayKind::Headless);
        ASSERT_EQ(TKInitLanguage(nullptr), 0u);
    }
    void TearDown() override
    {
        TKTermLanguage();
        TKResourceTerm();
        TKSetMainModule(0);
        TKReleaseCodePages();
        TKStringServicesTerm();
        DisplayStop();
        ShellFolders::TearDown();
    }
};

TEST_F(SplashTest, IsCentredWithItsPicturesSizeAndPainted)
{
    HWND splash = VRDCreateSplash(0);
    ASSERT_NE(splash, 0u);
    RECT r{};
    GetWindowRect(splash, &r);
    EXPECT_EQ(r.right - r.left, 280);
    EXPECT_EQ(r.bottom - r.top, 320);
    // On the 1024 by 768 screen this gives 372 from the left and 224 from the top.
    EXPECT_EQ(r.left, (1024 - 280) / 2);
    EXPECT_EQ(r.top, (768 - 320) / 2);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(DisplayCapture(splash, &pixels, &width, &height));
    ASSERT_EQ(width, 280);
    // Pixels lie row by row, so row 10, column 10 is index 2810.
    EXPECT_NE(pixels[10 * width + 10], 0u);  // the picture, not a black window
    // The picture can only be saved while the window still exists.
    if (const char* png = std::getenv("VYN_SPLASH_PNG")) DisplaySavePng(splash, png);
    VRDCloseSplash(splash, 0);
    EXPECT_FALSE(IsWindow(splash));
    WNDCLASSA wc{};
    EXPECT_FALSE(GetClassInfoA(0, "VRDSplash", &wc));
}

}  // namespace
