// The preview page view's rules: zoom steps out to 3 by 3 pages and in to 300 %, the page
// centred at least the gap from the edges, scroll positions within their range, the keys'
// scrolls.
#include "platform/win32/w32message.h"
#include "print/prpreviewzoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the arithmetic behind the preview's page view on plain numbers, without a window.
// PRZoomStep changes a zoom state and returns the work that the step asks of the view, while the
// other functions turn numbers into a page rectangle, scroll bars, a position or a key's scrolls.
// A zoom of 0 means whole pages fitted to the view, counted by across and down; any other zoom is
// a percentage. Shown writes whichever of the two applies.
std::string Shown(const PRZoomState& s)
{
    return s.zoom ? std::to_string(s.zoom) + "%" : std::to_string(s.across) + "x" + std::to_string(s.down);
}

// Without the side by side flag both ends hold: a step out at 3x3 or in at 300% changes nothing.
// With the flag a step in from 300% wraps round to 1x1, and a step out from the start zooms in to
// 150%.
TEST(PreviewZoom, StepsOutAndIn)
{
    struct Case {
        const char* what;
        uint32_t flags;
        std::vector<bool> steps;  // true zooms in
        std::vector<std::string> shown;
    } const cases[] = {
        {"out to 3 by 3, then nothing", 0, {false, false, false, false}, {"1x2", "2x2", "3x3", "3x3"}},
        {"in to 150 and 300, then nothing", 0, {true, true, true}, {"150%", "300%", "300%"}},
        {"back out to the fitted page", 0, {true, true, false, false}, {"150%", "300%", "150%", "1x1"}},
        {"side by side returns to the fitted page",
         kPRViewSideBySide,
         {true, true, true},
         {"150%", "300%", "1x1"}},
        {"side by side always zooms in", kPRViewSideBySide, {false}, {"150%"}},
    };
    for (const Case& c : cases) {
        PRZoomState state;
        state.flags = c.flags;
        // One state runs through all steps of a case, so each expected text depends on the steps
        // before it.
        for (size_t i = 0; i < c.steps.size(); ++i) {
            PRZoomStep(&state, c.steps[i]);
            EXPECT_EQ(Shown(state), c.shown[i]) << c.what << " step " << i;
        }
    }
}

TEST(PreviewZoom, StepActions)
{
    PRZoomState state;
    PRZoomAction out = PRZoomStep(&state, false);  // to 1 by 2: paginate again, keeping the page
    // Only the two low bits are checked, and both must be set; other bits of the request are left
    // open.
    EXPECT_EQ(out.request & 0x03, 0x03);
    EXPECT_EQ(out.scroll, 8u);
    EXPECT_EQ(out.guides, PRCheck::On);
    EXPECT_FALSE(state.flags & kPRViewFreeZoom);

    // The step out left the state at 1 by 2, so it is reset before the steps in are checked.
    state = {};
    PRZoomAction in = PRZoomStep(&state, true);  // to 150 %
    EXPECT_TRUE(in.place);
    // 0x200C keeps the 8 that the step out gave and adds 0x2000 and 4.
    EXPECT_EQ(in.scroll, 0x200Cu);
    EXPECT_EQ(in.zoomIn, PRCheck::Off);
    in = PRZoomStep(&state, true);  // to 300 %
    // The check goes on only at 300%, where zooming in ends; at 150% it was still off.
    EXPECT_EQ(in.zoomIn, PRCheck::On);
    EXPECT_EQ(in.request, 0);

    PRZoomState least{3, 3, 0, 0};
    const PRZoomAction none = PRZoomStep(&least, false);
    EXPECT_FALSE(none.relayout);
    EXPECT_EQ(none.request, 0);
}

// The order of the pair matters: 1 across by 2 down is a latched step, while 2 by 1 is free like 1
// by 1. Zoom out is checked only at 3 by 3.
TEST(PreviewZoom, ChecksOfThePairs)
{
    struct Case {
        int32_t across, down, latched;
        bool zoomOut, guides, free;
    } const cases[] = {
        {3, 3, 3, true, true, false},  {2, 2, 2, false, true, false}, {1, 2, 1, false, true, false},
        {1, 1, 0, false, false, true}, {2, 1, 0, false, false, true},
    };
    for (const Case& c : cases) {
        const PRZoomChecks checks = PRZoomChecksFor(c.across, c.down);
        EXPECT_EQ(checks.latched, c.latched) << c.across << "x" << c.down;
        EXPECT_EQ(checks.zoomOutChecked, c.zoomOut) << c.across << "x" << c.down;
        EXPECT_EQ(checks.guidesChecked, c.guides) << c.across << "x" << c.down;
        EXPECT_EQ(checks.free, c.free) << c.across << "x" << c.down;
    }
}

// In a view of 1000 by 1000 the gaps of 80 leave 840 each way. The height is the tighter limit, so
// the width is 840 * 850 / 1100 = 649, and the left edge is (1000 - 649) / 2 = 175. With a zoom
// the size is fixed instead: at 150 the page is 1275 by 1650, and where that doesn't fit it starts
// at the gap and runs past the view.
TEST(PreviewPlace, CentredWithTheGap)
{
    struct Case {
        int32_t width, height, zoom;
        WGLRECT page;
    } const cases[] = {
        {1000, 1000, 0, {175, 80, 824, 920}},  // fitted by height: 840 of 1100
        {2000, 600, 0, {830, 80, 1170, 520}},  // fitted by height, centred across
        {400, 400, 150, {80, 80, 1355, 1730}},  // narrower than the page: at the gap
        {3000, 3000, 100, {1075, 950, 1925, 2050}},
        {100, 100, 0, {80, 80, 80, 80}},  // no room: an empty page at the gap
    };
    for (const Case& c : cases) {
        const WGLRECT r = PRPlacePage(c.width, c.height, 80, 80, 850, 1100, c.zoom);
        EXPECT_EQ(r.x1, c.page.x1) << c.width << "x" << c.height << " " << c.zoom;
        EXPECT_EQ(r.y1, c.page.y1) << c.width << "x" << c.height << " " << c.zoom;
        EXPECT_EQ(r.x2, c.page.x2) << c.width << "x" << c.height << " " << c.zoom;
        EXPECT_EQ(r.y2, c.page.y2) << c.width << "x" << c.height << " " << c.zoom;
    }
}

// When zoomed, a bar's range is the part of the page that doesn't show: 850 - 600 = 250 across,
// and 0 down because 1200 exceeds 1100. The extent passed in isn't multiplied by the zoom, so 150
// and 300 give the same bars. At zoom 0 the vertical bar runs over page numbers instead.
TEST(PreviewScroll, BarsShowAsTheZoomAsks)
{
    // A page extent of 850 by 1100 device units in a view that shows 600 by 1200 of it.
    struct Case {
        int32_t zoom, first, last;
        PRScrollBar across, down;
    } const cases[] = {
        {0, 1, 1, {}, {false, 1, 1, 1}},  // one page: no vertical bar until zoomed
        {0, 2, 5, {}, {true, 2, 5, 1}},  // the vertical bar turns the pages
        {150, 1, 1, {true, 0, 250, 600}, {true, 0, 0, 1200}},  // all of the page's height shows
        {300, 2, 5, {true, 0, 250, 600}, {true, 0, 0, 1200}},
    };
    const auto same = [](const PRScrollBar& a, const PRScrollBar& b) {
        // Two hidden bars are equal whatever their numbers, so the 1, 1, 1 of the first case isn't
        // compared.
        return a.shown == b.shown && (!a.shown || (a.low == b.low && a.high == b.high && a.page == b.page));
    };
    for (const Case& c : cases) {
        const PRScrollBars bars = PRPreviewScrollBars(c.zoom, c.first, c.last, 850, 1100, 600, 1200);
        EXPECT_TRUE(same(bars.across, c.across))
            << c.zoom << " " << c.last << ": across " << bars.across.shown << " " << bars.across.low << ".."
            << bars.across.high;
        EXPECT_TRUE(same(bars.down, c.down)) << c.zoom << " " << c.last << ": down " << bars.down.shown << " "
                                             << bars.down.low << ".." << bars.down.high;
    }
}

// The range is 1 to 5 with steps of 1, and results stay inside it. The last argument, 4, is the
// position that kPRScrollTo goes to. An unknown code gives -1, which is no position in the range.
TEST(PreviewScroll, PositionsWithinTheRange)
{
    struct Case {
        uint32_t code;
        int32_t current, expected;
    } const cases[] = {
        {kPRScrollPageOn, 5, 5},  // Page Down on the last page stays
        {kPRScrollPageOn, 2, 3},   {kPRScrollPageBack, 1, 1}, {kPRScrollLineOn, 4, 5},
        {kPRScrollLineBack, 3, 2}, {kPRScrollEnd, 2, 5},      {kPRScrollStart, 4, 1},
        {kPRScrollTo, 2, 4},       {0x8000, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PRScrollPosition(c.code, 1, 1, c.current, 1, 5, 4), c.expected)
            << c.code << " " << c.current;
}

// A key can scroll two bars at once, so the result has two slots; bar 1 is the horizontal one, 2
// the vertical, and 0 marks an unused slot. End and Home fill both slots, and Control turns the
// line step of the left key into a page step.
TEST(PreviewScroll, NavigationKeys)
{
    struct Case {
        int key;
        bool control;
        int32_t bar0;
        uint32_t code0;
        int32_t bar1;
        uint32_t code1;
    } const cases[] = {
        {VK_NEXT, false, 2, kPRScrollPageOn, 0, 0},
        {VK_PRIOR, false, 2, kPRScrollPageBack, 0, 0},
        {VK_END, false, 1, kPRScrollEnd, 2, kPRScrollEnd},
        {VK_HOME, false, 1, kPRScrollStart, 2, kPRScrollStart},
        {VK_LEFT, false, 1, kPRScrollLineBack, 0, 0},
        {VK_LEFT, true, 1, kPRScrollPageBack, 0, 0},
        {VK_RIGHT, true, 1, kPRScrollPageOn, 0, 0},
        {VK_DOWN, false, 2, kPRScrollLineOn, 0, 0},
        {'A', false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const PRKeyScroll s = PRPreviewKeyScroll(uint32_t(c.key), c.control);
        EXPECT_EQ(s.bar[0], c.bar0) << c.key;
        EXPECT_EQ(s.code[0], c.code0) << c.key;
        EXPECT_EQ(s.bar[1], c.bar1) << c.key;
        EXPECT_EQ(s.code[1], c.code1) << c.key;
    }
}

}  // namespace
