// Lightweight children paint inside their host's native window at its EndPaint, last to
// first, less what the siblings above them cover; a small window tree in a headless window
// matches its reference picture.
#include "platform/display/display.h"
#include "platform/gfx/gfxmapping.h"
#include "testsupport/scene/displaytest.h"
#include "testsupport/windows/wintest.h"

namespace {

class Painting : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The start answers with the kind that really runs; with any other the pixels could not be
        // relied on for the comparison.
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
    }
    void TearDown() override
    {
        DisplayStop();
        WindowTest::TearDown();
    }
    static std::vector<std::string> Painted()
    {
        std::vector<std::string> names;
        // The log holds other events too, so only the paint entries are kept, in the order they
        // happened.
        for (const TestSeen& s : TestLog())
            if (s.kind == kTKEventPaint) names.push_back(s.window);
        return names;
    }
};

TEST_F(Painting, ChildrenPaintLastToFirstAndCoveredOnesNotAtAll)
{
    TestHost host("host", 200, 120);
    TestLight* a = MakeLight("A", &host, 10, 10, 80, 60);
    a->fill = 0x0000FF;
    // Covers 60 to 80 across and 40 to 60 down, wholly inside B at 50 to 130 and 30 to 90, so
    // there is nothing left of it to paint.
    TestLight* hidden = MakeLight("hidden", &host, 60, 40, 20, 20);
    TestLight* b = MakeLight("B", &host, 50, 30, 80, 60);  // head of the list: above the others
    b->fill = 0x00FF00;
    TestLight* c = MakeLight("C", a, 5, 5, 20, 20);
    c->fill = 0xFF0000;
    W32PaintPending();
    // A parent paints before its children, and C follows A at once, before the sibling B that lies
    // above both.
    EXPECT_EQ(Painted(), (std::vector<std::string>{"host", "A", "C", "B"}));

    TestLog().clear();
    // In C's own coordinates. C starts at 15, 15 in the host, so the damage reaches from 15 to 35,
    // while B begins at 50. The host and A lie beneath C and are painted again with it.
    WGLRECT damage{0, 0, 20, 20};
    c->InvalidateRect(&damage, 0);
    W32PaintPending();
    EXPECT_EQ(Painted(), (std::vector<std::string>{"host", "A", "C"})) << "B lies outside the damage";

    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(DisplayCapture(host.nativeWindow, &pixels, &width, &height));
    EXPECT_EQ(CompareWithReference(pixels, width, height, "window_tree"), "");
    (void)hidden;
    (void)b;
}

TEST_F(Painting, MovingAParentShiftsTheContextsOfItsChildrenOnly)
{
    TestHost host("host", 200, 120);
    TestLight* a = MakeLight("A", &host, 10, 10, 80, 60);
    TestLight* c = MakeLight("C", a, 5, 5, 20, 20);
    a->Move(30, 20, 0);
    // The position is relative to the parent and does not change. The bounds and the context's
    // offset are in host coordinates and follow the move: 30 + 5 and 20 + 5.
    EXPECT_EQ(c->x, 5);
    EXPECT_EQ(c->y, 5);
    EXPECT_EQ(c->bounds.x1, 35);
    EXPECT_EQ(c->bounds.y1, 25);
    int32_t ox = 0, oy = 0;
    WGLGetGlobalOffset(c->context, &ox, &oy);
    EXPECT_EQ(ox, 35);
    EXPECT_EQ(oy, 25);
    TestLog().clear();
    a->Move(30, 20, 0);  // unchanged: nothing happens
    EXPECT_TRUE(TestLog().empty());
}

TEST_F(Painting, NestedRenderContextsTakeTheNativeDeviceContextOnce)
{
    TestHost host("host", 100, 100);
    WGLHCTX outer = host.GetRenderContext();
    HDC dc = host.renderDc;
    EXPECT_NE(dc, 0u);
    // A nested request returns the same context and takes no second device context. The first
    // release only lowers the count; the last one gives the device context back, so each request
    // needs its own release.
    EXPECT_EQ(host.GetRenderContext(), outer);
    EXPECT_EQ(host.renderDc, dc);
    host.ReleaseRenderContext(outer);
    EXPECT_EQ(host.renderDc, dc);
    host.ReleaseRenderContext(outer);
    EXPECT_EQ(host.renderDc, 0u);
    EXPECT_EQ(host.renderCount, 0);
}

TEST_F(Painting, AHiddenWindowIgnoresInvalidation)
{
    TestHost host("host", 100, 100);
    TestLight* a = MakeLight("A", &host, 10, 10, 30, 30);
    W32PaintPending();
    a->Show(0);
    // Hiding leaves the host with an area to repaint. That is painted and cleared from the log
    // first, so the empty list below speaks for the invalidation alone.
    W32PaintPending();  // the host repaints where A was
    TestLog().clear();
    a->InvalidateRect(nullptr, 0);
    W32PaintPending();
    EXPECT_TRUE(Painted().empty());
}

}  // namespace
