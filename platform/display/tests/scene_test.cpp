// The GDI scene in a headless window matches its reference PNG with the fixed-metric text
// backend.
#include "testsupport/scene/displaytest.h"

#include "platform/display/display.h"

#include <gtest/gtest.h>

namespace {

// Checks the headless display in two ways: the painted scene must equal its reference and react to
// a key, and the start-up choice must follow the environment variables. The fixture serves only
// the scene test; the choice test starts and stops the display itself.
class HeadlessScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        W32SetTextBackend(W32TextBackend::FixedMetric);
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        RegisterSceneClass();
    }
    void TearDown() override
    {
        DisplayStop();
        W32SetTextBackend(W32TextBackend::Pango);
    }
};

TEST_F(HeadlessScene, MatchesTheReference)
{
    HWND top = CreateWindowExA(0, "VynScene", "scene", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               320, 240, 0, 0, 0, nullptr);
    ASSERT_NE(top, 0u);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(DisplayCapture(top, &pixels, &width, &height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    std::string mismatch = CompareWithReference(pixels, width, height, "scene");
    EXPECT_EQ(mismatch, "");
    // The key the scene reacts to adds its mark, and repainting what is pending shows it.
    SetFocus(top);
    // The injected key takes effect only once the loop below has dispatched its messages, so the
    // second capture must come after it.
    W32InputKey('A', true);
    W32InputKey('A', false);
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    ASSERT_TRUE(DisplayCapture(top, &pixels, &width, &height));
    // Pixels are stored row by row, so x 296, y 130 is index 130 * 320 + 296 = 41896.
    EXPECT_EQ(pixels[static_cast<size_t>(130) * 320 + 296], 0xFF00FFu);
    DestroyWindow(top);
}

TEST(DisplayChoice, HeadlessUnlessADisplayIsThereAndWanted)
{
    // Copied into strings before the environment changes, as getenv's pointers may not survive
    // that. An unset variable and an empty one both become "".
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    std::string wayland = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(DisplayStart(), DisplayKind::Headless);
    EXPECT_EQ(DisplayCurrent(), DisplayKind::Headless);
    setenv("DISPLAY", ":99", 1);
    // DISPLAY now names a server, so a headless result here shows that VYN_DISPLAY overrides it.
    setenv("VYN_DISPLAY", "headless", 1);
    EXPECT_EQ(DisplayStart(), DisplayKind::Headless);
    unsetenv("VYN_DISPLAY");
    DisplayStop();
    EXPECT_EQ(DisplayCurrent(), DisplayKind::None);
    if (display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

}  // namespace
