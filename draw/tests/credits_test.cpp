// The credits screen: its trigger byte for byte, and the screen over a window drawn a step at a
// time, ending by itself after its last line or at once when stopped.
#include "draw/drcredits.h"

#include "testsupport/windows/wintest.h"

#include "platform/gfx/gfx.h"

namespace {

TEST(CreditsTrigger, OnlyTheExactLabelAndWebLinkTrigger)
{
    struct {
        const char* label;
        uint16_t kind;
        const char* destination;
        bool want;
    } cases[] = {
        {"Pebbler", 257, "407.version3.8", true},
        {"pebbler", 257, "407.version3.8", false},  // case counts
        {"Pebbler ", 257, "407.version3.8", false},
        {"Pebbler", 256, "407.version3.8", false},  // a script button runs its script
        {"Pebbler", 258, "407.version3.8", false},
        {"Pebbler", 257, "407.version3.9", false},
        {"Pebbler", 257, nullptr, false},
        {nullptr, 257, "407.version3.8", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DRCreditsTriggered(c.label, c.kind, c.destination), c.want)
            << (c.label ? c.label : "null") << " " << c.kind << " "
            << (c.destination ? c.destination : "null");
}

class CreditsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 200);
        W32TestPump();
    }
    void TearDown() override
    {
        DRCreditsStop(credits);
        TKWindowDestroy(host, 0);
        WindowTest::TearDown();
    }
    COLORREF At(int32_t x, int32_t y)
    {
        WGLHCTX ctx = host->GetRenderContext();
        WGLBeginRender(ctx);
        const COLORREF c = GetPixel(WGLGetNativeContext(ctx), x, y);
        WGLEndRender(ctx);
        host->ReleaseRenderContext(ctx);
        return c;
    }
    // Pixels of the band, the left third, that are not its colour.
    int32_t MarksInBand()
    {
        int32_t marks = 0;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 100; ++x) marks += At(x, y) != RGB(255, 0, 0);
        return marks;
    }
    TestHost* host = nullptr;
    DRcCreditsTask* credits = nullptr;
};

TEST_F(CreditsTest, TheScreenScrollsAStepARunAndEndsByItself)
{
    new (kTKAllocUnmanaged, kTKGeneralPool) DRcCreditsTask(host, &credits);
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(TKGetCaptureWindow(), host) << "every click comes to the screen";
    EXPECT_EQ(MarksInBand(), 0) << "the band starts empty";
    EXPECT_EQ(credits->period, 6620u / 200 + 1);
    credits->Run();
    const int32_t first = MarksInBand();
    EXPECT_GT(first, 0) << "the first line is drawn at the band's foot";
    // A few steps move the line up without drawing another.
    for (int i = 0; i < 3; ++i) credits->Run();
    EXPECT_EQ(credits->line, 0);
    EXPECT_EQ(credits->scrolled, 4);
    int32_t steps = 4;
    while (credits && steps < 100000) {
        credits->Run();
        ++steps;
    }
    EXPECT_EQ(credits, nullptr) << "it ends after its last line";
    EXPECT_EQ(TKGetCaptureWindow(), nullptr) << "and gives the mouse back";
    EXPECT_LT(steps, 100000);
}

TEST_F(CreditsTest, StoppingEndsTheScreenAtOnce)
{
    new (kTKAllocUnmanaged, kTKGeneralPool) DRcCreditsTask(host, &credits);
    credits->Run();
    DRCreditsStop(credits);
    EXPECT_EQ(credits, nullptr);
    DRCreditsStop(credits);
}

}  // namespace
