// The heading panes over a table view with the worksheet's own line sizes: the layout of each
// kind, the labels and where they go, the highlight of whole columns and rows only, the frame
// lines and the colour notice, the painted headings with frozen titles (compared with their
// reference), and the headings following a scroll of the cell panes.
#include "core/formula/fmaddress.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcontrol.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shgeometry.h"
#include "sheet/views/shheadingpane.h"
#include "testsupport/views/pane_fixture.h"

#include <set>
#include <string>

namespace {

// A table view whose lines have the worksheet's sizes.
class SheetTable final : public SHTableView {
public:
    // Set by the fixture right after construction, because the inherited constructors have no
    // parameter for it. The four size overrides below pass it on, so it must be in place before
    // the table is asked for a line size.
    SHcMVDS* ws = nullptr;
    using SHTableView::SHTableView;
    int32_t ColumnWidthIn(WGLHCTX ctx, uint32_t column) override { return SHColumnWidth(ws, ctx, column); }
    int32_t RowHeightIn(WGLHCTX ctx, uint32_t row) override { return SHRowHeight(ws, ctx, row); }
    int32_t StdColumnIn(WGLHCTX ctx) override { return SHMapStdUnit(ws, ctx); }
    int32_t StdRowIn(WGLHCTX ctx) override { return SHDefaultRowHeight(ws, ctx); }
};

using Cell = std::pair<uint32_t, uint32_t>;

// A cell pane that writes each cell's address into it.
class AddressPane final : public SHcPane {
public:
    using SHcPane::SHcPane;
    // The zero-based column and row become an address, so column 2, row 3 gives C4. The longest
    // one, IV65536, takes eight bytes with its terminator and fits the buffer.
    bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) override
    {
        char text[16];
        char* cursor = text;
        // Moves the cursor past the letters it wrote, so the row number follows them directly and
        // the size left for it shrinks by the same amount.
        FMColumnLetters(&cursor, column);
        std::snprintf(cursor, sizeof text - size_t(cursor - text), "%u", row + 1);
        SHPaneTextZone(this, text, -1, rect, context);
        return true;
    }
};

// A labelling heading that records the cells it labels.
class Heading final : public SHcLabelHeadingPane {
public:
    using SHcLabelHeadingPane::SHcLabelHeadingPane;
    // Notes the cell before the real painting. A set keeps a cell painted twice as one entry, so
    // tests can ask which cells were labelled but not how often.
    bool PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context) override
    {
        labelled.insert({column, row});
        return SHcLabelHeadingPane::PaintCell(column, row, rect, context);
    }
    // Only calls with a rectangle are recorded. A null rectangle is passed on without leaving an
    // entry, and repeated rectangles stay in the list in call order, so tests can compare it
    // exactly.
    void InvalidateRect(const WGLRECT* rect, uint32_t flags) override
    {
        if (rect) invalidated.push_back({rect->x1, rect->y1, rect->x2, rect->y2});
        SHcLabelHeadingPane::InvalidateRect(rect, flags);
    }
    std::set<Cell> labelled;
    std::vector<Rect> invalidated;
};

// Builds a table view with view data of its own on top of the pane fixture and leaves it without
// panes. Each test then adds its panes, either through PlainLayout or one by one with Add, and
// names the primary pane last.
class Headings : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        data_ = NewViewData(ws_);
        table_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            SheetTable(kTKStyleVisible, frame_, 0, 0, 500, 300, data_, kTKAllocUnmanaged);
        table_->ws = ws_;
        // The scroll test sends its request through data_ and expects the panes of this table to
        // move, so the table has to be registered there.
        TKViewDataRegisterView(data_, table_, 0);
        // Units are measured in the table's own context. The tests state sizes as multiples of
        // them instead of fixed pixel counts, which would tie them to one font or resolution.
        unit_ = SHMapStdUnit(ws_, table_->context);
        headingHeight_ = SHDefaultRowHeight(ws_, table_->context);
        rowHeadingWidth_ = 5 * unit_;
    }
    void TearDown() override
    {
        // The table and its panes were constructed with data_, so they have to go before it is
        // deleted.
        TKWindowDestroy(table_, 0);  // and its panes
        delete data_;
        PaneTest::TearDown();
    }
    // Panes placed where they stand, entered in the table view with their placement flags;
    // the primary pane goes last.
    template <class P, class... Kind>
    P* Add(uint16_t id, uint32_t flags, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t homeColumn,
           uint32_t homeRow, uint32_t columnLimit, uint32_t rowLimit, Kind... kind)
    {
        // The optional kind is appended after the common constructor arguments, so cell panes,
        // which take none, and heading panes, which need one, are built by the same function.
        auto* pane = new (kTKAllocUnmanaged, kTKGeneralPool)
            P(table_, kTKStyleVisible, table_, x, y, w, h, data_, homeColumn, homeRow, columnLimit, rowLimit,
              kTKAllocUnmanaged, kind...);
        pane->SetId(id);
        pane->placement = flags;
        table_->panes[table_->paneCount++] = pane;
        return pane;
    }
    void SetPrimary(SHcPane* pane)
    {
        table_->primary = table_->focus = pane;
        pane->pointerShown = 1;
    }
    // The plain layout: corner box, column and row headings, one cell pane.
    void PlainLayout()
    {
        // The four panes tile the 500 by 300 table: the corner is x by y, the column headings take
        // the rest of the top strip, the row headings the rest of the left strip, and the cell
        // pane what remains.
        int32_t x = rowHeadingWidth_, y = headingHeight_;
        corner_ = Add<Heading>(7, 0, 0, 0, x, y, 0, 0, 255, 65535, kSHHeadingCorner);
        columns_ = Add<Heading>(6, kSHFollowX | kSHShowsColumns, x, 0, 500 - x, y, 0, 0, 255, 65535,
                                kSHHeadingColumns);
        rows_ =
            Add<Heading>(5, kSHFollowY | kSHShowsRows, 0, y, x, 300 - y, 0, 0, 255, 65535, kSHHeadingRows);
        main_ = Add<AddressPane>(1, kSHFollowX | kSHFollowY, x, y, 500 - x, 300 - y, 0, 0, 255, 65535);
        SetPrimary(main_);
    }
    // Repaints everything, where Capture alone shows what the last step left on the screen.
    // Comparing the two shows whether a partial repaint was complete. It also fills the labelled
    // sets again, so clear them before measuring the next step.
    ViewsPicture Fresh()
    {
        frame_->InvalidateRect(nullptr, 0);
        return Capture();
    }
    void ClearLabelled()
    {
        // The pointers stay null until a test creates the panes.
        for (Heading* h : {corner_, columns_, rows_})
            if (h) h->labelled.clear();
    }
    // Two pictures alike but for the cell pane's first column and row of pixels, where a copied
    // picture keeps the grid line that scrolled there (a fresh paint draws none before the first
    // column or row).
    bool AlikeButTheCellPanesEdges(const ViewsPicture& a, const ViewsPicture& b) const
    {
        // Sizes are compared first because one index, computed from a's width, is used for both
        // pictures.
        if (a.width != b.width || a.height != b.height) return false;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (!(x >= kLeft + rowHeadingWidth_ && y >= kTop + headingHeight_ &&
                      (x == kLeft + rowHeadingWidth_ || y == kTop + headingHeight_)) &&
                    a.pixels[size_t(y * a.width + x)] != b.pixels[size_t(y * a.width + x)])
                    return false;
        return true;
    }
    // Reduces cells to their distinct columns in ascending order, so the first element is the
    // lowest column labelled.
    static std::set<uint32_t> Columns(const std::set<Cell>& cells)
    {
        std::set<uint32_t> out;
        for (const Cell& c : cells) out.insert(c.first);
        return out;
    }
    static std::set<uint32_t> Rows(const std::set<Cell>& cells)
    {
        std::set<uint32_t> out;
        for (const Cell& c : cells) out.insert(c.second);
        return out;
    }

    static constexpr int kLeft = 3, kTop = 22;  // the table view in the frame's picture
    SHcViewData* data_ = nullptr;
    SheetTable* table_ = nullptr;
    int32_t unit_ = 0, headingHeight_ = 0, rowHeadingWidth_ = 0;
    Heading* corner_ = nullptr;
    Heading* columns_ = nullptr;
    Heading* rows_ = nullptr;
    SHcPane* main_ = nullptr;
};

TEST_F(Headings, EachKindLaysOutOneDirectionAndABandOfItsOwnSize)
{
    PlainLayout();
    // The last lines and the edge arrays read below are results of the layout, so it is calculated
    // for each pane first. The casts give the list a single element type.
    for (SHcPane* p : {static_cast<SHcPane*>(corner_), static_cast<SHcPane*>(columns_),
                       static_cast<SHcPane*>(rows_), main_})
        SHPaneCalcLayout(p);
    EXPECT_EQ(columns_->lastRow, columns_->firstRow) << "one band of rows";
    // An edge is the position where a line ends, measured from the pane's origin, so the first
    // edge of a single band equals its height.
    EXPECT_EQ(columns_->rowEdges[0], headingHeight_);
    EXPECT_EQ(columns_->lastColumn, main_->lastColumn) << "the owner's columns";
    EXPECT_EQ(rows_->lastColumn, rows_->firstColumn);
    EXPECT_EQ(rows_->columnEdges[0], rowHeadingWidth_);
    EXPECT_EQ(rows_->lastRow, main_->lastRow);
    EXPECT_EQ(corner_->lastColumn, 0u);
    EXPECT_EQ(corner_->lastRow, 0u);
    EXPECT_EQ(rows_->ColumnWidth(7), 5 * unit_) << "any column of the row headings";
    EXPECT_EQ(columns_->RowHeight(70), headingHeight_) << "the heading height";
    EXPECT_EQ(columns_->ColumnWidth(3), SHColumnWidth(ws_, columns_->context, 3));
    EXPECT_EQ(columns_->gridMode, kSHGridColumns);
    EXPECT_EQ(rows_->gridMode, kSHGridRows);
    EXPECT_EQ(corner_->gridMode, kSHGridNone);
    EXPECT_EQ(columns_->autoScrollEnabled, 1u);
    EXPECT_EQ(corner_->autoScrollEnabled, 0u);
    // A pane that follows the columns of pane 10; a single cell of the client size.
    auto* follower = Add<Heading>(20, 0, 0, 0, 200, 12, 0, 0, 255, 65535, kSHHeadingFollowColumns);
    auto* cell = Add<Heading>(21, 0, 0, 0, 30, 12, 0, 0, 255, 65535, kSHHeadingCell);
    // From here main_ carries the id that the following panes take their columns from, so its
    // widths are the expected ones for both the follower and the band pane below.
    main_->SetId(kSHPaneIdColumnSource);
    EXPECT_EQ(follower->ColumnWidth(4), main_->ColumnWidth(4));
    // The column and row numbers do not matter to this kind: column 4 is 30 wide and row 4 is 12
    // high, like the pane itself.
    EXPECT_EQ(cell->ColumnWidth(4), cell->width);
    EXPECT_EQ(cell->RowHeight(4), cell->height);
    EXPECT_EQ(cell->selectionShown, 0u);
    cell->SetSelectionShown(1, 1);
    EXPECT_EQ(cell->selectionShown, 0u) << "a single cell keeps its flag";
    auto* band = Add<SHcBandPane>(kSHPaneIdColumnBand, kSHFollowX, 0, 0, 200, 8, 0, 0, 255, 65535,
                                  kSHHeadingFollowColumns);
    EXPECT_EQ(band->selectionShown, 0u) << "a band pane shows no selection";
    EXPECT_EQ(band->ColumnWidth(4), main_->ColumnWidth(4));
}

TEST_F(Headings, ASizeChangeGivesTheBandItsNewSizeAndAScaleMeasuresTheUnitsAgain)
{
    PlainLayout();
    // Only the height changes, by 6, which is enough to tell a band of the new size from one that
    // kept the default row height.
    columns_->Resize(columns_->width, headingHeight_ + 6, 0);
    uint32_t count = 0;
    const int32_t* edges = columns_->RowEdges(0, columns_->height, &count);
    // Stops the test before the first edge is read if the layout returned none.
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(edges[0], headingHeight_ + 6) << "the band is the new height";
    EXPECT_EQ(columns_->height, headingHeight_ + 6);
    int32_t unit = rows_->standardUnit;
    rows_->SetScale(0, 2.0, 2.0);
    // The expected unit is measured in the pane's own context after scaling. It is not taken as
    // twice the old one, since measured text need not grow exactly with the scale.
    EXPECT_EQ(rows_->standardUnit, SHMapStdUnit(ws_, rows_->context));
    EXPECT_NE(rows_->standardUnit, unit) << "measured at the new scale";
}

TEST_F(Headings, LabelsAreLettersNumbersAndTheSheetLetterWithTheHiddenMark)
{
    PlainLayout();
    SHDimUpdate hide{kSHDimHidden, kSHDimHidden, 0, 0};
    ws_->columnList->BandApply(0, 3, 0, 3, hide, false);
    uint16_t length = 0;
    const char* text = TKLoadString(kStrHeadingHiddenMark, &length);
    ASSERT_NE(text, nullptr);
    // The text is copied before the resource is released, because the pointer is not to be used
    // afterwards. Loading it also keeps the expected label in step with the string resource.
    std::string mark = text;
    TKResourceRelease(text);
    struct {
        const char* id;
        Heading* pane;
        uint32_t column, row, markHidden;
        std::string label;
    } cases[] = {
        {"row 0", rows_, 0, 0, 0, "1"},
        {"row 65535", rows_, 0, 65535, 0, "65536"},
        {"column 0", columns_, 0, 0, 0, "A"},
        {"column 26", columns_, 26, 0, 0, "AA"},
        {"column 255", columns_, 255, 0, 0, "IV"},
        {"hidden D unmarked", columns_, 3, 0, 0, "D"},
        {"hidden D marked", columns_, 3, 0, 1, "D" + mark},
        {"the sheet", corner_, 0, 0, 0, "A"},
    };
    for (const auto& c : cases) {
        // Set for each case, also back to 0, because the cases share the panes and a mark left on
        // would change the next label.
        c.pane->markHidden = c.markHidden;
        char label[32];
        SHHeadingLabel(c.pane, c.column, c.row, label, sizeof label);
        EXPECT_EQ(std::string(label), c.label) << c.id;
    }
}

TEST_F(Headings, NarrowOrLowCellsFitTheirLabelAndOthersCentreIt)
{
    PlainLayout();
    // Twice the digit height keeps the height from deciding the cases that are about width.
    int32_t digit = columns_->digitHeight, h = 2 * digit;
    // The low cells are derived from the digit height, so a height of zero would make them
    // meaningless.
    ASSERT_GT(digit, 0);
    struct {
        const char* id;
        int32_t width, height;
        uint32_t country;
        bool zone;
    } cases[] = {
        {"three units", 3 * unit_, h, 0, true},
        {"four units", 4 * unit_, h, 0, false},
        {"lower than a digit", 10 * unit_, digit - 1, 0, true},
        {"four units in Korea", 4 * unit_, h, 82, true},
        {"as high as a digit in Taiwan", 10 * unit_, digit, 886, true},
        {"four units in China", 4 * unit_, h, 86, false},
    };
    for (const auto& c : cases) {
        // The cell starts at 10, 20 and not at the origin, so a placement that ignored the cell's
        // position would fail.
        WGLRECT cell{10, 20, 10 + c.width, 20 + c.height};
        SHLabelPlacement p = SHHeadingLabelPlacement(columns_, &cell, c.country);
        EXPECT_EQ(p.zone, c.zone) << c.id;
        EXPECT_EQ(p.temporaryStyle, c.country == 86) << c.id;
        // The horizontal position is the middle of the cell, whether or not the label is fitted
        // into it.
        EXPECT_EQ(p.x, 10 + c.width / 2) << c.id;
        // The bottom of a vertically centred digit, raised by an eighth of its height. With a
        // digit height of 16 and a cell 32 high that is 20 + 24 - 2 = 42.
        EXPECT_EQ(p.y, 20 + (c.height + digit) / 2 - digit / 8) << c.id;
    }
}

TEST_F(Headings, OnlyWholeColumnsOrRowsHighlightAndTheCornerOnlyTheWholeSheet)
{
    PlainLayout();
    struct {
        const char* id;
        uint32_t c1, r1, c2, r2;
        bool columns, rows, corner;
    } cases[] = {
        {"A1:C65536", 0, 0, 2, 65535, true, false, false},
        {"rows 3 to 4", 0, 2, 255, 3, false, true, false},
        {"the whole sheet", 0, 0, 255, 65535, true, true, true},
        {"a block", 1, 1, 4, 9, false, false, false},
    };
    for (const auto& c : cases) {
        SHTableMoveHighlight(table_, 0, c.c1, c.r1, c.c2, c.r2);
        uint32_t a = 0, b = 0, d = 0, e = 0;
        EXPECT_EQ(columns_->GetSelectionRange(0, &a, &b, &d, &e), c.columns) << c.id;
        // The range is read only when one was reported, and before the calls below, which reuse
        // the same four variables.
        if (c.columns) {
            EXPECT_EQ((Rect{int32_t(a), int32_t(b), int32_t(d), int32_t(e)}),
                      (Rect{0, 0, int32_t(c.c2), 65535}))
                << "across the band: " << c.id;
        }
        EXPECT_EQ(rows_->GetSelectionRange(0, &a, &b, &d, &e), c.rows) << c.id;
        EXPECT_EQ(corner_->GetSelectionRange(0, &a, &b, &d, &e), c.corner) << c.id;
        EXPECT_FALSE(columns_->GetSelectionRange(1, &a, &b, &d, &e)) << "one range only";
    }
    // Columns A to C are selected, so column 1 lies inside and column 3 just outside.
    SHTableMoveHighlight(table_, 0, 0, 0, 2, 65535);
    EXPECT_EQ(SHPaneInSelection(columns_, 1, 0), 1u);
    EXPECT_EQ(SHPaneInSelection(columns_, 3, 0), 0u);
    columns_->invalidated.clear();
    rows_->invalidated.clear();
    // Of these three calls only the first should leave a rectangle: the second stops at row index
    // 5 and so is not a whole column, and the third gives a whole column to the row headings.
    SHPaneInvalidateRange(columns_, 1, 0, 1, 65535);
    SHPaneInvalidateRange(columns_, 1, 0, 1, 5);
    SHPaneInvalidateRange(rows_, 1, 0, 1, 65535);
    WGLBBOX b{};
    SHPaneCellRect(columns_, 1, 0, &b);
    EXPECT_EQ(columns_->invalidated, std::vector<Rect>{(Rect{b.x, 0, b.x + b.width, headingHeight_})})
        << "the whole column B only";
    EXPECT_TRUE(rows_->invalidated.empty());
}

TEST_F(Headings, FrameLinesAndTheColourNoticeRestyle)
{
    PlainLayout();
    columns_->invalidated.clear();
    SHPaneSetRightLine(columns_, 1);
    SHPaneSetBottomLine(columns_, 1);
    int32_t w = columns_->width, h = columns_->height;
    // Each line invalidates just its own strip, one pixel wide, along the full side of the pane.
    EXPECT_EQ(columns_->invalidated, (std::vector<Rect>{{w - 1, 0, w, h}, {0, h - 1, w, h}}));
    EXPECT_EQ(
        (Rect{columns_->cellArea.x1, columns_->cellArea.y1, columns_->cellArea.x2, columns_->cellArea.y2}),
        (Rect{0, 0, w - 1, h - 1}));
    // Taking the right line away gives its pixel column back to the cells. The bottom line stays,
    // so only the right side is checked.
    SHPaneSetRightLine(columns_, 0);
    EXPECT_EQ(columns_->cellArea.x2, w);
    uint16_t cell = columns_->cellStyle, text = columns_->textStyle;
    EXPECT_EQ(WSMElemQuery(WGLGetStyleMgr(columns_->context), cell, kWsmFillColor), 240);
    EXPECT_EQ(WSMElemQuery(WGLGetStyleMgr(columns_->context), text, kWsmAlign), 3);
    // The style numbers are wiped so that the notice has to put them back. Getting the same
    // numbers again shows that the existing styles were reused.
    columns_->cellStyle = columns_->textStyle = 0;
    TKNoticeHub()->PostNotice(kTKNoticeSystemColors, 0);
    EXPECT_EQ(columns_->cellStyle, cell) << "restyled, not recreated";
    EXPECT_EQ(columns_->textStyle, text);
}

TEST_F(Headings, PaintedWithFrozenTitlesAndASelectedColumn)
{
    // Column A and rows 1 to 2 frozen: headings of their own over the title panes.
    int32_t x = rowHeadingWidth_, y = headingHeight_;
    // The frozen sizes come from the worksheet: the width of column 0 and the height of rows 0 to
    // 1 together. The panes beside and below them get what is left of the 500 by 300 table.
    int32_t titleWidth = SHColumnWidth(ws_, table_->context, 0);
    int32_t titleHeight = SHRowsHeight(ws_, table_->context, 0, 1);
    int32_t right = 500 - x - titleWidth, below = 300 - y - titleHeight;
    corner_ = Add<Heading>(7, 0, 0, 0, x, y, 0, 0, 255, 65535, kSHHeadingCorner);
    // Its limit is column 0 and columns_ starts at column 1, so no column has two headings. The
    // row headings divide in the same way between rows 1 and 2.
    auto* titleColumns =
        Add<Heading>(8, kSHShowsColumns, x, 0, titleWidth, y, 0, 0, 0, 65535, kSHHeadingColumns);
    columns_ = Add<Heading>(6, kSHFollowX | kSHShowsColumns, x + titleWidth, 0, right, y, 1, 0, 255, 65535,
                            kSHHeadingColumns);
    auto* titleRows = Add<Heading>(9, kSHShowsRows, 0, y, x, titleHeight, 0, 0, 255, 1, kSHHeadingRows);
    rows_ = Add<Heading>(5, kSHFollowY | kSHShowsRows, 0, y + titleHeight, x, below, 0, 2, 255, 65535,
                         kSHHeadingRows);
    Add<AddressPane>(4, kSHShowsColumns | kSHShowsRows, x, y, titleWidth, titleHeight, 0, 0, 0, 1);
    Add<AddressPane>(3, kSHFollowX | kSHShowsRows, x + titleWidth, y, right, titleHeight, 1, 0, 255, 1);
    Add<AddressPane>(2, kSHFollowY | kSHShowsColumns, x, y + titleHeight, titleWidth, below, 0, 2, 0, 65535);
    main_ = Add<AddressPane>(1, kSHFollowX | kSHFollowY, x + titleWidth, y + titleHeight, right, below, 1, 2,
                             255, 65535);
    // The lines on the title headings mark the border between the frozen part and the part that
    // scrolls.
    SHPaneSetRightLine(titleColumns, 1);
    SHPaneSetBottomLine(titleRows, 1);
    SetPrimary(main_);
    main_->pointerColumn = 2;
    main_->pointerRow = 3;
    for (Heading* h : {columns_, rows_}) {
        h->pointerColumn = 2;
        // The column headings have a single band, so their pointer is at row 0, while the row
        // headings use the real row.
        h->pointerRow = h == rows_ ? 3 : 0;
        h->pointerShown = 1;
    }
    // Taken after the pointer is set, so the mark on column C is in both pictures and does not
    // count as a change.
    ViewsPicture plain = Fresh();
    SHTableMoveHighlight(table_, 0, 2, 0, 4, 65535);  // columns C to E
    ViewsPicture selected = Fresh();
    EXPECT_EQ(ViewsCompareReference(selected, "heading_frozen"), "");
    // Along the headings only D and E changed (inverted as the cells are, inside the top line and
    // up to the divider after E): C holds the cell-pointer mark instead.
    auto changedIn = [&](int y1, int y2, int x1, int x2) {
        // Starts inside out, with the minimums at the picture's size and the maximums at -1. The
        // first differing pixel replaces all four, and a right side still at -1 means that nothing
        // changed.
        Rect r{plain.width, plain.height, -1, -1};
        for (int py = y1; py < y2; ++py)
            for (int px = x1; px < x2; ++px) {
                size_t at = size_t(py * plain.width + px);
                if (plain.pixels[at] != selected.pixels[at])
                    r = {std::min(r.x1, px), std::min(r.y1, py), std::max(r.x2, px + 1),
                         std::max(r.y2, py + 1)};
            }
        return r;
    };
    WGLBBOX d{}, e{};
    SHPaneCalcLayout(columns_);
    SHPaneCellRect(columns_, 3, 0, &d);
    SHPaneCellRect(columns_, 4, 0, &e);
    // Cell rectangles are relative to their pane, so the pane's offset in the table and the
    // table's offset in the picture are added.
    int32_t origin = kLeft + columns_->bounds.x1 - table_->bounds.x1;
    EXPECT_EQ(changedIn(kTop, kTop + y, kLeft, kLeft + 500),
              (Rect{origin + d.x, kTop + 1, origin + e.x + e.width, kTop + y}));
    EXPECT_EQ(changedIn(kTop + y, kTop + 300, kLeft, kLeft + x).x2, -1) << "no row heading";
    EXPECT_EQ(titleColumns->labelled, (std::set<Cell>{{0, 0}}));
    EXPECT_EQ(Rows(titleRows->labelled), (std::set<uint32_t>{0, 1}));
    EXPECT_EQ(*Rows(rows_->labelled).begin(), 2u) << "the row headings start below the titles";
}

TEST_F(Headings, FollowAScrollOfTheCellPanesRepaintingOnlyWhatCameIn)
{
    PlainLayout();
    // Everything is painted once and the records are cleared, so what is labelled from here on
    // comes from the scroll alone.
    Fresh();
    ClearLabelled();
    // The last column before the scroll is needed as the limit below, so the layout must be
    // current when it is read.
    SHPaneCalcLayout(main_);
    uint32_t last = main_->lastColumn;
    SHPaneScrollStep(main_, kSHDirRight, 1);
    ViewsPicture scrolled = Capture();
    EXPECT_EQ(columns_->firstColumn, 1u) << "the column headings follow";
    EXPECT_EQ(rows_->firstColumn, 0u);
    std::set<uint32_t> painted = Columns(columns_->labelled);
    ASSERT_FALSE(painted.empty());
    // The first shown column is painted along the line of pixels at the panes' left edge.
    painted.erase(1);
    ASSERT_FALSE(painted.empty());
    // A last column that was only partly visible is completed by the scroll and labelled again, so
    // the limit lies a little before the columns that are wholly new.
    EXPECT_GE(*painted.begin(), last - 1) << "only the columns that came in are labelled";
    EXPECT_TRUE(rows_->labelled.empty()) << "the row headings do not move";
    EXPECT_TRUE(corner_->labelled.empty());
    EXPECT_TRUE(scrolled.pixels == Fresh().pixels) << "the scrolled headings are the ones painted anew";
    ClearLabelled();
    SHPaneCalcLayout(main_);
    uint32_t lastRow = main_->lastRow;
    SHPaneScrollStep(main_, kSHDirDown, 2);
    ViewsPicture down = Capture();
    EXPECT_EQ(rows_->firstRow, 2u);
    std::set<uint32_t> rows = Rows(rows_->labelled);
    ASSERT_FALSE(rows.empty());
    // As with the first column above, the first shown row is left out because it is painted along
    // the panes' top edge.
    rows.erase(2);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(*rows.begin(), lastRow - 1) << "only the rows that came in are labelled";
    EXPECT_TRUE(columns_->labelled.empty());
    EXPECT_TRUE(down.pixels == Fresh().pixels);
    ClearLabelled();
    SHScrollRequest to{kSHScrollTo, 30, 100, 0, 0};
    // Sent through the view data and not to a pane, so this also checks that one request moves
    // both headings: the columns to 30 and the rows to 100.
    data_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&to));
    Capture();
    EXPECT_EQ(columns_->firstColumn, 30u);
    EXPECT_EQ(rows_->firstRow, 100u);
    EXPECT_EQ(*Columns(columns_->labelled).begin(), 30u) << "a scroll to a cell labels them anew";
    EXPECT_EQ(*Rows(rows_->labelled).begin(), 100u);
}

}  // namespace

namespace {

TEST_F(Headings, MovingTheHighlightShowsOnlyWholeBandsAndLeavesThePictureOfAFreshPaint)
{
    PlainLayout();
    // The highlight starts as the single cell A1, which no heading shows, so this picture holds
    // the plain headings for the last check.
    SHTableMoveHighlight(table_, 0, 0, 0, 0, 0);
    ViewsPicture plain = Fresh();
    struct {
        const char* id;
        uint32_t c1, r1, c2, r2;
    } moves[] = {
        {"a cell to column C", 2, 0, 2, 65535},
        {"column C to C:E", 2, 0, 4, 65535},
        {"to rows 2 to 3", 0, 1, 255, 2},
        {"to the whole sheet", 0, 0, 255, 65535},
        {"to a block", 1, 1, 3, 3},
    };
    // Each move starts from the highlight the previous one left, so the order matters. Going from
    // column C to C:E, for example, must add D and E and leave C alone.
    for (const auto& m : moves) {
        SHTableMoveHighlight(table_, 1, m.c1, m.r1, m.c2, m.r2);
        ViewsPicture moved = Capture();
        // The moved picture is captured before Fresh repaints the frame, and that repaint is also
        // the starting point of the next move.
        EXPECT_TRUE(AlikeButTheCellPanesEdges(moved, Fresh())) << m.id;
    }
    ViewsPicture last = Capture();
    // Only the top strip is compared, the corner included, because the cells below do show the
    // block's highlight.
    for (int y = kTop; y < kTop + headingHeight_; ++y)
        for (int x = kLeft; x < kLeft + 500; ++x)
            if (plain.pixels[size_t(y * plain.width + x)] != last.pixels[size_t(y * plain.width + x)]) {
                ADD_FAILURE() << "a block leaves the column headings plain: " << x << ", " << y;
                // One differing pixel is enough; going on could report a failure for every pixel
                // of the strip.
                return;
            }
}

}  // namespace
