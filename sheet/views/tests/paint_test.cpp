// A pane paints a rectangle in its fixed order: the background of the block and beyond it,
// grid lines and frame lines, the cells, the inverted selection without the cell pointer's
// cell; moving the highlight inverts only what changed.
#include "testsupport/views/pane_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

class PanePaint : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        owner_.primary = pane_;
    }
    // The pixels that differ between two pictures, as the bounds of their area.
    static Rect Changed(const ViewsPicture& a, const ViewsPicture& b)
    {
        Rect r{a.width, a.height, -1, -1};
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.pixels[size_t(y * a.width + x)] != b.pixels[size_t(y * a.width + x)]) {
                    r.x1 = std::min(r.x1, x);
                    r.y1 = std::min(r.y1, y);
                    r.x2 = std::max(r.x2, x + 1);
                    r.y2 = std::max(r.y2, y + 1);
                }
        return r.x2 < 0 ? Rect{0, 0, 0, 0} : r;
    }
    // Where a logical rectangle of the pane lies in the frame's picture (below its title bar).
    static Rect OnScreen(Rect r) { return {r.x1 + kLeft, r.y1 + kTop, r.x2 + kLeft, r.y2 + kTop}; }
    static constexpr int32_t kLeft = 3, kTop = 22;
};

TEST_F(PanePaint, GridAndSelection)
{
    ViewsPicture plain = Capture();
    EXPECT_EQ(ViewsCompareReference(plain, "pane_grid"), "");
    pane_->ShowHighlight(0, 0, 1, 1);
    pane_->highlightDrawn = 1;
    pane_->highlighted = {0, 0, 1, 1};
    ViewsPicture selected = Capture();
    EXPECT_EQ(Changed(plain, selected), OnScreen({1, 1, 100, 40}))
        << "A1:B2 inverted inside its top and left lines";
    pane_->MoveHighlight(0, 0, 1, 1, 0, 0, 2, 1);
    ViewsPicture extended = Capture();
    EXPECT_EQ(Changed(selected, extended), OnScreen({100, 1, 150, 40})) << "only column C";
    EXPECT_EQ(ViewsCompareReference(extended, "pane_selection"), "");
    SHPaneRemoveHighlight(pane_);
    EXPECT_EQ(Changed(plain, Capture()), (Rect{0, 0, 0, 0})) << "a second inversion restores the pixels";
}

// The first move of a highlight that was never drawn (a view just opened) has nothing to take
// back: only the new range is inverted, as a fresh paint shows it.
TEST_F(PanePaint, AMoveFromAHighlightNeverDrawnInvertsOnlyTheNewRange)
{
    ViewsPicture plain = Capture();
    ASSERT_EQ(pane_->highlightDrawn, 0u);
    pane_->MoveHighlight(0, 0, 0, 0, 2, 2, 3, 3);
    ViewsPicture moved = Capture();
    const Rect changed = Changed(plain, moved);
    EXPECT_GE(changed.x1, OnScreen({100, 40, 0, 0}).x1) << "A1 to B2 left as they were";
    EXPECT_GE(changed.y1, OnScreen({100, 40, 0, 0}).y1) << "A1 to B2 left as they were";
    EXPECT_NE(changed, (Rect{0, 0, 0, 0})) << "C3:D4 inverted";
    pane_->InvalidateRect(nullptr, 0);
    EXPECT_EQ(Capture().pixels, moved.pixels);
}

TEST_F(PanePaint, TextSpillsOverEmptyNeighboursAndIsCutAtTheNext)
{
    // Texts as wide as their extents; B1 spills over C1 and D1 up to E1, which has a text of its own.
    std::map<std::pair<uint32_t, uint32_t>, const char*> texts = {{{1, 0}, "spilling text"},
                                                                  {{4, 0}, "E1"},
                                                                  {{0, 2}, "fits"},
                                                                  {{2, 4}, "cut by D5 here"},
                                                                  {{3, 4}, "D5"}};
    for (const auto& [cell, text] : texts) pane_->extents[cell] = int32_t(std::strlen(text)) * 8;
    std::vector<std::pair<uint32_t, uint32_t>> painted;
    pane_->paint = [&](uint32_t column, uint32_t row, const WGLRECT* box, WGLHCTX context) {
        auto at = texts.find({column, row});
        if (at == texts.end()) return false;
        painted.push_back({column, row});
        SHPaneTextZone(pane_, at->second, -1, box, context);
        return true;
    };
    // D5 stops the text of C5; nothing is past the block of eight columns.
    pane_->InvalidateRect(nullptr, 0);
    ViewsPicture picture = Capture();
    EXPECT_EQ(ViewsCompareReference(picture, "pane_spill"), "");
    EXPECT_NE(std::find(painted.begin(), painted.end(), std::make_pair(1u, 0u)), painted.end());
}

TEST_F(PanePaint, WithoutGridLinesOnlyTheFrameLineRemainsAndTheAreaBeyondTheBlockIsPlain)
{
    owner_.columns.resize(3);
    pane_->frameLines[3] = 1;
    SHPaneSetGridMode(pane_, kSHGridNone);
    EXPECT_EQ(ViewsCompareReference(Capture(), "pane_no_grid"), "");
}

}  // namespace
