// Guides dragged on the page window: snapping to the unit's grid, and the value a drag reaches
// as the mouse moves, stopped at 0 and at the page's size.
#include "print/prguidedrag.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// In twips, 1440 to the inch: 8.5 by 11 inches. The positions expected in the drag tests follow
// from these two sizes.
constexpr int32_t kWidth = 12240, kHeight = 15840;  // a letter page

TEST(GuideSnap, SnapsToTheUnitsGrid)
{
    // Values are rounded to hundredths of the unit and then to tenths, halves going up. 600 twips
    // at 567 to the centimetre are 1.058, then 1.06, then 1.1, and 1.1 * 567 = 623.7 is stored as
    // 624. Twips themselves round to whole numbers.
    struct Case {
        uint32_t unit;
        double twips;
        int32_t snapped;
    } const cases[] = {
        {kPRMeasurePoints, 101, 102},  // 5.05 pt rounds up to 5.1 pt
        {kPRMeasurePoints, 99, 100},  // 4.95 pt rounds up to 5.0 pt
        {kPRMeasurePoints, 97, 98},  // 4.85 pt to 4.9 pt
        {kPRMeasureCentimetres, 567, 567},  // 1.00 cm
        {kPRMeasureCentimetres, 600, 624},  // 1.058 cm: 1.06, then 1.1 cm
        {kPRMeasureInches, 1512, 1584},  // 1.05 in to 1.1 in
        {kPRMeasureInches, 1500, 1440},  // 1.04 in to 1.0 in
        {kPRMeasureTwips, 101.4, 101},     {259, 1512, 1584},  // an unknown unit snaps as inches
        {kPRMeasureInches, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PRSnapToUnit(c.unit, c.twips), c.snapped) << c.unit << " " << c.twips;
}

TEST(GuideGrab, CursorAndGuideAtAPoint)
{
    // The guides sit far apart except where two share a line on purpose. There, the point's side
    // decides: on the shared line the margin is taken, while just inside the page body the header
    // or footer is, so both stay within reach.
    PRGuideLines lines;
    lines.left = 500;
    lines.top = 400;
    lines.right = 5000;
    lines.bottom = 7000;
    lines.header = 400;  // on the top margin's line
    lines.footer = 6600;
    lines.hasHeader = lines.hasFooter = true;
    PRGuideLines meetingFooter = lines;
    meetingFooter.footer = 7000;
    using C = PRGuideCursor;
    struct Case {
        const char* what;
        // A reference, so both sets of lines have to be locals that outlive the table.
        const PRGuideLines& lines;
        WGLPOINT point;
        bool grabbable;
        int32_t zoom;
        C cursor;
        PRDragMode mode;
    } const cases[] = {
        {"left margin", lines, {520, 3000}, true, 0, C::Vertical, kPRDragLeft},
        {"right margin", lines, {4990, 3000}, true, 0, C::Vertical, kPRDragRight},
        {"a corner is no guide", lines, {520, 420}, true, 0, C::Plain, kPRDragNone},
        {"just below a header on the top margin", lines, {2000, 430}, true, 0, C::Meeting, kPRDragHeader},
        {"on a header on the top margin", lines, {2000, 400}, true, 0, C::Horizontal, kPRDragTop},
        {"just above a header on the top margin", lines, {2000, 380}, true, 0, C::Horizontal, kPRDragTop},
        {"footer", lines, {2000, 6610}, true, 0, C::Horizontal, kPRDragFooter},
        {"bottom margin", lines, {2000, 6990}, true, 0, C::Horizontal, kPRDragBottom},
        {"just above a footer on the bottom margin",
         meetingFooter,
         {2000, 6980},
         true,
         0,
         C::Meeting,
         kPRDragFooter},
        {"on a footer on the bottom margin",
         meetingFooter,
         {2000, 7000},
         true,
         0,
         C::Horizontal,
         kPRDragBottom},
        {"the body", lines, {2000, 3000}, true, 0, C::Plain, kPRDragNone},
        {"guides that cannot be grabbed", lines, {520, 3000}, false, 0, C::Plain, kPRDragNone},
        {"zoomed to 300", lines, {520, 3000}, false, 300, C::PlainZoomed, kPRDragNone},
    };
    for (const Case& c : cases) {
        const C cursor = PRGuideCursorAt(c.lines, c.point, c.grabbable, c.zoom);
        EXPECT_EQ(int(cursor), int(c.cursor)) << c.what;
        // The grab depends on the cursor found for the same point, so the cursor is worked out
        // first. Meeting is what tells it to take the header or footer instead of the margin on
        // the same line.
        EXPECT_EQ(PRGuideGrab(c.lines, c.point, cursor), c.mode) << c.what;
    }
}

TEST(GuideDrag, StartsAtTheGuidesPlace)
{
    // The values differ where they can, to show which margin is read: index 1 is the top with 720
    // twips, or 0.5 inch, and index 2 the right with 2880, or 2 inches.
    PRGuideMeasures measures;
    measures.margins[0] = 1440;
    measures.margins[1] = 720;
    measures.margins[2] = 2880;
    measures.margins[3] = 1440;
    measures.header = 360;
    measures.footer = 720;
    // The position is measured from the page's left or top edge, the value from the place the
    // guide belongs to. The right guide stands at 8.5 - 2 = 6.5. Header and footer count from
    // their margins: 0.5 + 0.25 = 0.75 for the header and 11 - 1 - 0.5 = 9.5 for the footer.
    struct Case {
        PRDragMode mode;
        double position, value;
    } const cases[] = {
        {kPRDragHeader, 0.75, 0.25}, {kPRDragFooter, 9.5, 0.5}, {kPRDragTop, 0.5, 0.5},
        {kPRDragBottom, 10, 1},      {kPRDragLeft, 1, 1},       {kPRDragRight, 6.5, 2},
    };
    for (const Case& c : cases) {
        const PRGuideDrag drag = PRDragStart(c.mode, measures, kWidth, kHeight, 1440);
        EXPECT_DOUBLE_EQ(drag.position, c.position) << c.mode;
        EXPECT_DOUBLE_EQ(drag.value, c.value) << c.mode;
    }
}

TEST(GuideDrag, StepsByTheMovementsTenths)
{
    // The mouse is an absolute place on the page, not a distance. Each move is measured from the
    // position that the move before it left: after 1.245 has brought the guide to 1.3, the mouse
    // at 1.54 is 0.24 further and steps 0.2, to 1.5.
    struct Move {
        double mouse;  // in the drag's unit
        double position, value;  // after the move
    };
    // Position and value are given apart because they part at the limits. With the right guide at
    // 7.5 and the mouse at 0, the value becomes the full 8.5 while the guide stays at 7.5.
    struct Case {
        const char* what;
        PRDragMode mode;
        double unitTwips;
        std::vector<Move> moves;
        double margins = 1;  // all four, in the unit
    } const cases[] = {
        {"0.04 cm changes nothing, 0.26 cm steps 0.3", kPRDragTop, 566, {{1.04, 1, 1}, {1.26, 1.3, 1.3}}},
        {"0.245 steps 0.3, 0.24 steps 0.2", kPRDragLeft, 1440, {{1.245, 1.3, 1.3}, {1.54, 1.5, 1.5}}},
        {"whole units are not counted", kPRDragTop, 1440, {{2.3, 1.3, 1.3}}},
        {"the bottom guide's value grows as it moves up", kPRDragBottom, 1440, {{9.5, 9.5, 1.5}}},
        {"beyond the page's end counts as its end; at 0 the guide stays",
         kPRDragBottom,
         1440,
         {{10.5, 10.5, 0.5}, {30, 10.5, 0}}},
        {"on the page's bottom edge the value is 0 and the guide on the edge",
         kPRDragBottom,
         1440,
         {{11, 11, 0}},
         0.03},
        {"a step that would empty the bottom margin leaves its guide",
         kPRDragBottom,
         1440,
         {{10.5, 10.5, 0.5}, {10.8, 10.8, 0.2}, {10.83, 10.8, 0.2}, {11, 10.8, 0}}},
        {"the mouse at 0 sets the top to 0", kPRDragTop, 1440, {{0, 0, 0}}},
        {"the mouse at 0 sets the right value to the page's width", kPRDragRight, 1440, {{0, 7.5, 8.5}}},
        {"before the page's start counts as 0", kPRDragLeft, 1440, {{-3, 0, 0}}},
        {"a header pushed below 0 stays at 0, its guide where it was",
         kPRDragHeader,
         1440,
         {{0.45, 1.25, 0}}},
    };
    PRGuideMeasures measures;
    measures.header = 360;
    for (const Case& c : cases) {
        // The conversion drops fractions: 0.03 inch is 43.2 twips and becomes 43, a margin
        // narrower than one step.
        for (int32_t& margin : measures.margins) margin = int32_t(c.margins * c.unitTwips);
        // One drag runs through all moves of a case, and each case starts a fresh one from the
        // margins just set.
        PRGuideDrag drag = PRDragStart(c.mode, measures, kWidth, kHeight, c.unitTwips);
        for (const Move& move : c.moves) {
            PRDragTo(&drag, move.mouse * c.unitTwips, c.unitTwips);
            // Tenths have no exact binary form and the steps add up, so the comparison allows a
            // tiny difference.
            EXPECT_NEAR(drag.position, move.position, 1e-9) << c.what << " at " << move.mouse;
            EXPECT_NEAR(drag.value, move.value, 1e-9) << c.what << " at " << move.mouse;
        }
    }
}

TEST(GuideDrag, ReleaseStoresTheValueReachedInsideThePage)
{
    // The four margins are 1 inch, so the left guide starts at 1 with the value 1, which is what
    // must be stored when nothing has moved it.
    PRGuideMeasures measures;
    for (int32_t& margin : measures.margins) margin = 1440;
    struct Case {
        const char* what;
        std::vector<std::pair<double, bool>> moves;  // inches, inside the page
        std::pair<double, bool> release;
        double stored;
    } const cases[] = {
        {"no move keeps the value", {}, {1.26, true}, 1},
        {"released inside", {{1.26, true}}, {1.5, true}, 1.5},
        {"released outside keeps the last inside", {{1.26, true}, {-2, false}}, {-2, false}, 1.3},
        {"moves outside change nothing", {{-2, false}}, {-2, false}, 1},
    };
    for (const Case& c : cases) {
        // The gesture adds to the drag what a release needs to know. A click without a move keeps
        // the value even when released at 1.26, so merely pressing on a guide does not shift it.
        PRGuideGesture gesture;
        gesture.drag = PRDragStart(kPRDragLeft, measures, kWidth, kHeight, 1440);
        for (const auto& [inches, inside] : c.moves)
            EXPECT_EQ(PRGestureMove(&gesture, inches * 1440, inside), inside) << c.what;
        // A release inside the page counts as one last move: from 1.3 to 1.5 is a step of 0.2, so
        // 1.5 is stored. One outside gives the value of the last move inside, 1.3.
        EXPECT_NEAR(PRGestureRelease(&gesture, c.release.first * 1440, c.release.second), c.stored, 1e-9)
            << c.what;
    }
}

TEST(GuideDrag, LabelShowsTheValueAndUnit)
{
    // The number has three decimals whatever the unit, and a null caption leaves the number and
    // unit alone, with no space in front.
    EXPECT_EQ(PRGuideLabel("Top: ", 1.3, "in"), "Top: 1.300 in");
    EXPECT_EQ(PRGuideLabel(nullptr, 12.25, "cm"), "12.250 cm");
}

}  // namespace
