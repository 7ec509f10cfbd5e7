// Keyboard tracking and drag feedback of the worksheet view: a tracking undone by Escape or
// Enter, kept by a typed key, and the inverted frames and lines drags draw.
#include "framework/windows/tkwfocus.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shtracking.h"
#include "testsupport/views/sheetview_fixture.h"

namespace {

class Tracking : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        ASSERT_NE(Open(), nullptr);
        pane_ = sheetView_->FindPane(kSHPaneMain);
        ASSERT_NE(pane_, nullptr);
        SHSetCursorCell(ws_, 1, 1);
    }
    void TearDown() override
    {
        TKSetCaptureWindow(nullptr);
        SheetView::TearDown();
    }
    // Tracking from B2 with the panes at A1, then the cell pointer and the panes moved on.
    void BeginAndMove()
    {
        SHViewBeginTracking(sheetView_, tracked_, nullptr, 1, Callback, 1);
        ASSERT_EQ(sheetView_->keyboard->current, kSHKeyStateTracking);
        ASSERT_EQ(sheetView_->trackingMode, 1u);
        ASSERT_EQ(TKGetCaptureWindow(), sheetView_);
        SHSetCursorCell(ws_, 40, 200);
        SHPaneSetCellPointer(pane_, 40, 200, false);
        sheetView_->ScrollPanesTo(30, 150, true);
        ASSERT_EQ(pane_->firstColumn, 30u);
    }
    uint32_t Character(char c)
    {
        TKEventRecord e(kTKEventChar);
        e.key.flags = kTKKeyHasChar;
        e.key.character = uint8_t(c);
        return sheetView_->OnKey(&e);
    }
    static void Callback(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d)
    {
        ++calls;
        EXPECT_EQ(a | b | c | d, 0u);
    }
    // The pixels of the view's window.
    ViewsPicture Picture()
    {
        ViewsPicture p = Capture();
        return p;
    }
    static size_t Differences(const ViewsPicture& a, const ViewsPicture& b)
    {
        size_t n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
        return n;
    }

    static inline int calls = 0;
    TKcSafeObj* tracked_ = nullptr;
    SHcPane* pane_ = nullptr;
};

TEST_F(Tracking, EscapeAndEnterReturnTheCellPointerAndTheScrollPosition)
{
    for (uint16_t key : {uint16_t(27), uint16_t(13)}) {
        SCOPED_TRACE(key);
        calls = 0;
        BeginAndMove();
        EXPECT_EQ(Key(key), 1u);
        EXPECT_EQ(ws_->cellPointer.firstColumn, 1u);
        EXPECT_EQ(ws_->cellPointer.firstRow, 1u);
        EXPECT_EQ(pane_->firstColumn, 0u);
        EXPECT_EQ(pane_->firstRow, 0u);
        EXPECT_EQ(sheetView_->trackingMode, 0u);
        EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
        EXPECT_EQ(sheetView_->pointTracking, 0u);
        EXPECT_EQ(sheetView_->tracked.object, nullptr);
        EXPECT_EQ(TKGetCaptureWindow(), nullptr);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(Tracking, ATypedKeyKeepsTheNewCellWithTheTrackedObject)
{
    calls = 0;
    const uint16_t extent[6] = {1, 1, 0, 1, 1, 0};
    SHcRange* selection = SHRangeOver(ws_->doc, extent, 0);
    selection->AddRef(0);
    TKSetActiveView(selection);  // a typed key starts an edit only with a selection on the sheet
    tracked_ = selection;
    BeginAndMove();
    Character('x');
    EXPECT_EQ(ws_->cellPointer.firstColumn, 40u);
    EXPECT_EQ(ws_->cellPointer.firstRow, 200u);
    EXPECT_EQ(pane_->firstColumn, 30u);
    EXPECT_EQ(sheetView_->trackingMode, 0u);
    EXPECT_EQ(sheetView_->pointTracking, 1u);
    EXPECT_EQ(sheetView_->tracked.object, tracked_);
    EXPECT_EQ(sheetView_->savedCell.column, 40u);
    EXPECT_EQ(sheetView_->savedCell.row, 200u);
    EXPECT_NE(sheetView_->keyboard->current, kSHKeyStateTracking);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(calls, 0);
    TKPtrClear(&sheetView_->tracked);
    TKSetActiveView(nullptr);
    selection->Release(0);
}

TEST_F(Tracking, AStartCellMovesTheCellPointerAndEscapeKeepsIt)
{
    const SHTrackCell start{3, 4};
    SHViewBeginTracking(sheetView_, tracked_, &start, 0, nullptr, 0);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 3u);
    EXPECT_EQ(ws_->cellPointer.firstRow, 4u);
    sheetView_->ScrollPanesTo(10, 10, true);
    // Nothing was kept to go back to: the panes stay where they are.
    EXPECT_EQ(Key(27), 1u);
    EXPECT_EQ(pane_->firstColumn, 10u);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 3u);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
}

TEST_F(Tracking, TrackFramesAreTwoUnitsUnlessTheRangeIsNarrowAndDrawnTwiceTheyAreGone)
{
    const ViewsPicture before = Picture();
    // The pixels of one outline: its right and bottom sides lie one pixel inside.
    auto outline = [](int32_t w, int32_t h) {
        return size_t(w == 2 || h == 2 ? (w - 1) * (h - 1) : 2 * (w - 1) + 2 * (h - 1) - 4);
    };
    struct Case {
        WGLRECT rect;
        size_t changed;  // pixels inverted: one outline, or two nested ones
    } cases[] = {
        {{100, 100, 102, 140}, outline(2, 40)},
        {{100, 100, 140, 102}, outline(40, 2)},
        {{100, 100, 140, 130}, outline(40, 30) + outline(38, 28)},
    };
    for (const Case& c : cases) {
        SHViewDrawTrackFrame(sheetView_, &c.rect, 0);
        const ViewsPicture framed = Picture();
        EXPECT_EQ(Differences(before, framed), c.changed)
            << c.rect.x2 - c.rect.x1 << "x" << c.rect.y2 - c.rect.y1;
        SHViewDrawTrackFrame(sheetView_, &c.rect, 0);
        EXPECT_EQ(Differences(before, Picture()), 0u);
    }
}

TEST_F(Tracking, ResizeLinesInsideTheViewAreDrawnAndRemovedOutsideNothing)
{
    const ViewsPicture before = Picture();
    for (int32_t position : {-1, 501}) {
        SHViewDrawResizeLine(sheetView_, position, kSHResizeColumn);
        EXPECT_EQ(Differences(before, Picture()), 0u) << position;
    }
    SHViewDrawResizeLine(sheetView_, 301, kSHResizeRow);
    EXPECT_EQ(Differences(before, Picture()), 0u);
    SHViewDrawResizeLine(sheetView_, 120, kSHResizeColumn);
    EXPECT_GT(Differences(before, Picture()), 0u);
    SHViewDrawResizeLine(sheetView_, 120, kSHResizeColumn);
    EXPECT_EQ(Differences(before, Picture()), 0u);
    SHViewDrawResizeLine(sheetView_, 50, kSHResizeRow);
    EXPECT_GT(Differences(before, Picture()), 0u);
    SHViewDrawResizeLine(sheetView_, 50, kSHResizeRow);
    EXPECT_EQ(Differences(before, Picture()), 0u);
}

TEST_F(Tracking, ASpanOfCellsCoversBothCornersClampedIntoThePane)
{
    SHPaneCalcLayout(pane_);
    WGLRECT r{};
    WGLBBOX b1{}, b2{};
    ASSERT_TRUE(SHPaneCellRect(pane_, 1, 1, &b1));
    ASSERT_TRUE(SHPaneCellRect(pane_, 2, 3, &b2));
    ASSERT_TRUE(SHViewCellSpanRect(sheetView_, &r, 1, 1, 2, 3));
    EXPECT_EQ(r.x1, b1.x + pane_->x);
    EXPECT_EQ(r.y1, b1.y + pane_->y);
    EXPECT_EQ(r.x2, b2.x + b2.width + pane_->x);
    EXPECT_EQ(r.y2, b2.y + b2.height + pane_->y);
    // A far corner that no cell pane shows leaves the span invisible.
    EXPECT_FALSE(SHViewCellSpanRect(sheetView_, &r, 1, 1, 200, 3000));
    // A first corner out of sight is found through the mixed corners and clamped into its pane.
    ASSERT_TRUE(SHViewCellSpanRect(sheetView_, &r, 1, 3000, 2, 3));
    WGLBBOX last{};
    ASSERT_TRUE(SHPaneCellRect(pane_, 1, pane_->lastRow, &last));
    EXPECT_EQ(r.y1, b2.y + pane_->y);
    EXPECT_EQ(r.y2, last.y + last.height + pane_->y);
    // A span wholly out of sight is not visible.
    EXPECT_FALSE(SHViewCellSpanRect(sheetView_, &r, 200, 3000, 210, 3010));
    EXPECT_EQ(r.x2 - r.x1, 0);
}

TEST_F(Tracking, SizesConvertBetweenLogicalUnitsAndCharacters)
{
    const int32_t nine = SHViewSizeInUnits(sheetView_, 9, 1);
    EXPECT_GT(nine, 0);
    EXPECT_EQ(SHViewSizeInUnits(sheetView_, nine, kSHSizeToChars), 9);
    EXPECT_GT(SHViewStdUnit(sheetView_), 0);
}

}  // namespace
