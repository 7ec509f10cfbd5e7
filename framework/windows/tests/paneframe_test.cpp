// The pane frame: its content view between the reserved sides and the strips of its
// decoration areas, the areas at the ends of their sides, and a tab bar attached to the window
// that hears it.
#include "testsupport/windows/wintest.h"

#include <optional>

namespace {

using Rect = std::vector<int32_t>;

// The content is a light child of the frame and is named as its active part; that link makes the
// layout size it. Tests call TKFrameLayout or Resize themselves before they read its place.
class PaneFrame : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        host.emplace("host", 400, 300);
        frame = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcPaneFrame(kTKStyleVisible, &*host, &*host, 10, 20, 300, 200, kTKAllocUnmanaged);
        content = MakeLight("content", frame, 0, 0, 50, 50);
        frame->activePart = content;
    }
    // The frame goes first, while the host it was made on still exists. The optional is emptied
    // only after that, and the base fixture ends last.
    void TearDown() override
    {
        TKWindowDestroy(frame, 0);
        host.reset();
        WindowTest::TearDown();
    }
    static Rect Place(const TKcWindow* w) { return {w->x, w->y, w->width, w->height}; }
    // The side must hold an area, because a freed one leaves a null entry in boxes. The fields
    // called x2 and y2 are compared as width and height: a 16 by 16 area reads as {284, 0, 16,
    // 16}, not as {284, 0, 300, 16}.
    Rect Box(uint32_t side) const
    {
        const WGLRECT& r = frame->boxes[side]->rect;
        return {r.x1, r.y1, r.x2, r.y2};
    }
    std::optional<TestHost> host;
    TKcPaneFrame* frame = nullptr;
    TKcWindow* content = nullptr;
};
TEST_F(PaneFrame, StandsWhereItWasMadeAndItsContentFillsIt)
{
    EXPECT_EQ(Place(frame), (Rect{10, 20, 300, 200}));
    EXPECT_EQ(TKAsPaneFrame(frame), frame);
    EXPECT_EQ(TKAsOrnamentArea(frame), frame) << "an ornament area all the same";
    EXPECT_EQ(TKAsPaneFrame(&*host), nullptr);
    TKFrameLayout(frame, 0);
    EXPECT_EQ(Place(content), (Rect{0, 0, 300, 200}));
}

TEST_F(PaneFrame, AContentThatLeftTheFrameIsNotLaidOut)
{
    // TearDown destroys only the frame, so the content can go here without being destroyed a
    // second time.
    TKWindowDestroy(content, 0);
    frame->Resize(200, 100, 0);  // the active part names a window that is gone
    EXPECT_EQ(frame->width, 200);
}

TEST_F(PaneFrame, DecorationAreasTakeTheirStripsAtTheEndsOfTheirSides)
{
    // Three areas of 16 by 16 in a frame of 300 by 200 leave a right strip starting at 300 - 16 =
    // 284 and a bottom strip starting at 200 - 16 = 184.
    TKFrameSetSideArea(frame, 1, 55, 16, 16, 0);
    TKFrameSetSideArea(frame, 2, 57, 16, 16, 0);
    TKFrameSetSideArea(frame, 3, 54, 16, 16, 0);
    TKFrameLayout(frame, 0);
    EXPECT_EQ(Box(1), (Rect{284, 0, 16, 16})) << "at the top of the right strip";
    EXPECT_EQ(Box(2), (Rect{284, 184, 16, 16})) << "in the corner";
    EXPECT_EQ(Box(3), (Rect{0, 184, 16, 16})) << "at the left end of the bottom strip";
    EXPECT_EQ(frame->boxes[2]->kind, 57u);
    EXPECT_EQ(Place(content), (Rect{0, 0, 284, 184}));
    TKFrameSetSideArea(frame, 1, 0, 0, 0, 0);
    TKFrameSetSideArea(frame, 2, 0, 0, 0, 0);
    TKFrameSetSideArea(frame, 3, 0, 0, 0, 0);
    EXPECT_EQ(frame->boxes[1], nullptr) << "no size frees the area";
    frame->Resize(200, 100, 0);
    EXPECT_EQ(Place(content), (Rect{0, 0, 200, 100})) << "a new size lays the frame out again";
}

TEST_F(PaneFrame, AReservedSideHoldsItsPartAboveTheContent)
{
    auto* owner = new (kTKAllocUnmanaged, kTKGeneralPool)
        NoticeOwner("owner", 0u, nullptr, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
    auto* bar = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcTabMgr(kTKStyleVisible, &*host, frame, 0, 0, 300, 24, kTKAllocUnmanaged);
    // The room is reserved on side 0 first, with the bar's own height, and the bar is then put
    // into it.
    TKFrameReserveSide(frame, 0, 7, bar->height, 0);
    TKOrnamentAddPart(frame, 0, bar, 1, bar->height);
    TKTabBarAttach(bar, owner, 2, 1, 1289, 0);
    // Without an area on side 1, the corner area takes its 16 from the height alone. The content
    // therefore keeps the full width of 300, where the test with three areas leaves it 284.
    TKFrameSetSideArea(frame, 2, 57, 16, 16, 0);
    TKFrameLayout(frame, 0);
    EXPECT_EQ(Place(bar), (Rect{0, 0, 300, bar->height}));
    EXPECT_EQ(Place(content), (Rect{0, bar->height, 300, 200 - bar->height - 16}));
    EXPECT_EQ(bar->owner, owner);
    EXPECT_EQ(TKFramePartFind(frame, 0, 0, 1), bar);
    // With side 0 hidden the content starts at 0 again. Its height is 200 - 16 = 184, since the
    // bottom strip of the corner area remains.
    TKOrnamentShowSide(frame, 0, kTKSideHidden);
    TKFrameLayout(frame, 0);
    EXPECT_EQ(Place(content), (Rect{0, 0, 300, 184})) << "a hidden side takes no room";
    // The owner is no child of the frame, so it has to be destroyed here. The bar stays in the
    // frame until TearDown.
    TKWindowDestroy(owner, 0);
}

}  // namespace
