// What a person sees after pointing is what a fresh paint of the same state shows: no
// inversion left on the screen.
#include "road_fixture.h"

namespace {

// What the main frame shows when everything is painted afresh.
void PaintAfresh(RoadApp& t)
{
    RedrawWindow(t.MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    t.Turn();
}

// A click far from A1 moves the cell pointer and the selection there: A1, never inverted while
// the pointer stood on it, is not inverted by the selection's first move either.
TEST_F(RoadTest, ClicksInTheSheetLeaveNoCellInverted)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 400, 300);
    std::vector<uint32_t> after = BookPixels();
    ASSERT_FALSE(after.empty());
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "after the first click";
    Click(MainWindow(), 250, 200);
    after = BookPixels();
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "after the second click";
}

}  // namespace
