// The scroll arithmetic of a pane: steps over hidden lines, pages, fitting a cell with the
// least movement, revealing a cell, snapping to shown lines and the origin's clamps, as the
// requests it makes of its owner.
#include "testsupport/views/pane_fixture.h"

namespace {

using Scroll = Owner::Scroll;

class PaneScroll : public PaneTest {
protected:
    // Returns just the requests made by f, since the owner's log is emptied first. A request holds
    // the jump flag, the x and y movement and the new origin's column and row. The owner records
    // it without moving the pane, so calls in a row all start from the origin the test set.
    std::vector<Scroll> Run(const std::function<void()>& f)
    {
        owner_.scrolls.clear();
        f();
        return owner_.scrolls;
    }
};

TEST_F(PaneScroll, StepsCountShownLinesOnlyAndScrollByTheLinesThatLeave)
{
    owner_.columns[1] = 0;  // B hidden
    owner_.rows[3] = 35;
    // A step counts shown lines, but the movement is the sum of the sizes that leave: rows 2 and 3
    // give 20 + 35 = 55. Scrolling right or down is negative. Nine steps from A skip B and end at
    // column 10; the nine shown columns that leave are 450 wide, more than the pane's 400, so a
    // jump without distances is sent.
    struct {
        const char* id;
        uint32_t firstColumn, firstRow, direction, count;
        Scroll sent;
    } cases[] = {
        {"right from A over hidden B", 0, 0, 1, 1, {false, -50, 0, 2, 0}},
        {"left from C over hidden B", 2, 0, 0, 1, {false, 50, 0, 0, 0}},
        {"down two", 2, 2, 3, 2, {false, 0, -55, 2, 4}},
        {"up two", 2, 4, 2, 2, {false, 0, 55, 2, 2}},
        {"right by more than the pane: a jump", 0, 0, 1, 9, {true, 0, 0, 10, 0}},
    };
    for (const auto& c : cases) {
        pane_->firstColumn = c.firstColumn;
        pane_->firstRow = c.firstRow;
        EXPECT_EQ(Run([&] { SHPaneScrollStep(pane_, c.direction, c.count); }), std::vector<Scroll>{c.sent})
            << c.id;
    }
    pane_->firstColumn = pane_->firstRow = 0;
    EXPECT_TRUE(Run([&] { SHPaneScrollStep(pane_, 0, 3); }).empty()) << "at the home column nothing moves";
}

TEST_F(PaneScroll, FittingMovesAsLittleAsPossible)
{
    pane_->firstRow = 10;  // rows 10 to 19 visible in 200 units
    // Every case starts from rows 10 to 19. For row 21 the rows 10 and 11 leave, 40 units, and 12
    // to 21 remain. A jump puts the target last: 500 - 9 = 491, 65535 - 9 = 65526 and, with eight
    // columns, 40 - 7 = 33. The axis that already fits keeps its origin, row 10 in the last case.
    struct {
        const char* id;
        uint32_t column, row;
        std::vector<Scroll> sent;
    } cases[] = {
        {"a visible row does not move", 1, 12, {}},
        {"two rows above: by their heights", 1, 8, {{false, 0, 40, 0, 8}}},
        {"two below the last: drops two top rows", 1, 21, {{false, 0, -40, 0, 12}}},
        {"far below: jumps so that it is the last fully visible", 1, 500, {{true, 0, 0, 0, 491}}},
        {"beyond the sheet: clamped to the last row", 1, 70000, {{true, 0, 0, 0, 65526}}},
        {"far right", 40, 12, {{true, 0, 0, 33, 10}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run([&] { SHFitVisibleRange(pane_, c.column, c.row); }), c.sent) << c.id;
    }
}

TEST_F(PaneScroll, PagingStopsAtTheEdgesAndRevealingMovesTheCellToTheTopLeft)
{
    owner_.columns.resize(6);  // everything up to the limit fits
    pane_->columnLimit = 5;
    uint32_t column = 0, row = 0;
    // The result is the number of pages that could not be done: 1 of 1 here, as six columns of 50
    // fit in 400, and 0 for the two pages below.
    EXPECT_EQ(SHPanePageTarget(pane_, 1, 1, &column, &row), 1u) << "everything is visible: no page done";
    EXPECT_EQ(column, 0u);
    owner_.columns.assign(256, 50);
    pane_->columnLimit = 255;
    EXPECT_EQ(SHPanePageTarget(pane_, 1, 2, &column, &row), 0u);
    EXPECT_EQ(column, 16u) << "two pages of eight columns";
    pane_->firstColumn = 16;
    // Going back from 16, columns 15 down to 8 fill the 400 units exactly; column 7 overflows and
    // is left out.
    EXPECT_EQ(SHPanePageTarget(pane_, 0, 1, &column, &row), 0u);
    EXPECT_EQ(column, 8u) << "back by the columns added, less the one that overflowed";
    pane_->firstColumn = 0;
    pane_->placement = kSHPlaceMarginX | kSHPlaceMarginY;
    // Revealing makes the cell the origin. Column 3 is 3 * 50 = 150 away and is scrolled to;
    // column 20 is 1000 away, beyond the pane's width, and is jumped to.
    EXPECT_EQ(Run([&] { SHPaneRevealCell(pane_, 3, 0); }), (std::vector<Scroll>{{false, -150, 0, 3, 0}}));
    EXPECT_EQ(Run([&] { SHPaneRevealCell(pane_, 20, 0); }), (std::vector<Scroll>{{true, 0, 0, 20, 0}}));
    EXPECT_TRUE(Run([&] { SHPaneRevealCell(pane_, 0, 0); }).empty()) << "the origin itself";
}

TEST_F(PaneScroll, TheCellPointerMovesAndScrollsThePaneWhenItLeavesIt)
{
    pane_->pointerShown = 1;
    pane_->firstRow = 10;
    EXPECT_TRUE(Run([&] { SHPaneSetCellPointer(pane_, 2, 12, true); }).empty()) << "inside: no scroll";
    EXPECT_EQ(pane_->pointerRow, 12u);
    // Beyond the last row the cell becomes the origin, so the request names row 100; fitting alone
    // would have asked for 91.
    EXPECT_EQ(Run([&] { SHPaneSetCellPointer(pane_, 2, 100, true); }),
              (std::vector<Scroll>{{true, 0, 0, 2, 100}}));
    EXPECT_EQ(Run([&] { SHPaneSetCellPointer(pane_, 0, 8, true); }),
              (std::vector<Scroll>{{false, 0, 40, 0, 8}}))
        << "before the origin: fitted";
    // Without scrolling the pointer still moves to row 300, outside the visible rows, and the
    // owner is asked for nothing.
    EXPECT_TRUE(Run([&] { SHPaneSetCellPointer(pane_, 0, 300, false); }).empty()) << "without scrolling";
    EXPECT_EQ(pane_->pointerRow, 300u);
}

TEST_F(PaneScroll, TheOriginIsClampedAndSnappedToShownLines)
{
    pane_->homeColumn = 2;
    // Each axis is clamped by itself: column 0 rises to the home column 2, and row 70000 falls to
    // the last row 65535.
    SHPaneSetOrigin(pane_, 0, 70000);
    EXPECT_EQ(pane_->firstColumn, 2u);
    EXPECT_EQ(pane_->firstRow, 65535u);
    owner_.columns[4] = owner_.columns[5] = 0;
    uint32_t column = 4, row = 0;
    SHPaneSnapToShown(pane_, &column, &row);
    EXPECT_EQ(column, 6u);
    // All widths are restored before the tail is hidden, so columns 4 and 5 are shown again. From
    // 252 no shown column follows up to 255, and the search turns back to 249.
    owner_.columns.assign(256, 50);
    for (uint32_t c = 250; c < 256; ++c) owner_.columns[c] = 0;
    column = 252;
    SHPaneSnapToShown(pane_, &column, &row);
    EXPECT_EQ(column, 249u) << "none after it: the nearest before";
}

}  // namespace
