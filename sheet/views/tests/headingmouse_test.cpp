// The mouse in the heading panes: borders found within their reach with the resize cursors,
// a column or row border dragged to a new size (capped, hidden at zero, shown again from an
// unhide border) with the size tip, whole columns selected by pressing and dragging.
#include "core/formula/tests/english_texts.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shsizing.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shheadingmouse.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shtool.h"
#include "sheet/views/tests/sheetview_fixture.h"

#include <string>

namespace {

class HeadingMouse : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        // The size tip's words are the tool's texts.
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
        SHFillCursorTable();
        ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
        columns_ = static_cast<SHcHeadingPane*>(sheetView_->FindPane(kSHPaneColumnHeadings));
        rows_ = static_cast<SHcHeadingPane*>(sheetView_->FindPane(kSHPaneRowHeadings));
        ASSERT_NE(columns_, nullptr);
        ASSERT_NE(rows_, nullptr);
        unit_ = SHMapStdUnit(ws_, sheetView_->context);
        SHPaneCalcLayout(columns_);
        SHPaneCalcLayout(rows_);
    }
    void TearDown() override
    {
        TKSetActiveView(nullptr);
        if (sheetView_) TKWindowDestroy(sheetView_, 0);
        sheetView_ = nullptr;
        TKSetMainModule(previousMain_);
        SheetView::TearDown();
    }
    static uint32_t Mouse(SHcPane* pane, uint32_t kind, int32_t x, int32_t y, uint16_t mods = 0)
    {
        TKEventRecord e(kind);
        e.target = pane;
        e.modifiers = mods;
        e.mouse.buttons = kind == kTKEventMouseUp ? 0 : kTKButtonLeft | (kind == kTKEventMouseDown ? 1 : 0);
        e.mouse.x = x;
        e.mouse.y = y;
        switch (kind) {
        case kTKEventMouseDown:
            return pane->OnMouseDown(&e);
        case kTKEventMouseUp:
            return pane->OnMouseUp(&e);
        case kTKEventDoubleClick:
            return pane->OnDoubleClick(&e);
        default:
            return pane->OnMouseMove(&e);
        }
    }
    // Where column c's right border lies in the column headings, and row r's bottom one.
    int32_t RightOf(uint32_t column)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(columns_, column, columns_->firstRow, &box));
        return box.x + box.width;
    }
    int32_t BottomOf(uint32_t row)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(rows_, rows_->firstColumn, row, &box));
        return box.y + box.height;
    }
    // A border dragged from one point to another along the pane's axis.
    void DragColumnBorder(int32_t from, int32_t to)
    {
        Mouse(columns_, kTKEventMouseDown, from, 5);
        Mouse(columns_, kTKEventMouseMove, to, 5);
        Mouse(columns_, kTKEventMouseUp, to, 5);
    }
    void DragRowBorder(int32_t from, int32_t to)
    {
        Mouse(rows_, kTKEventMouseDown, 5, from);
        Mouse(rows_, kTKEventMouseMove, 5, to);
        Mouse(rows_, kTKEventMouseUp, 5, to);
    }
    SHcHeadingMachine* MachineOf(SHcPane* pane) { return static_cast<SHcHeadingMachine*>(pane->machine); }

    SHcHeadingPane* columns_ = nullptr;
    SHcHeadingPane* rows_ = nullptr;
    int32_t unit_ = 0;
    uint32_t texts_ = 0, previousMain_ = 0;
};

TEST_F(HeadingMouse, DraggingAColumnHeadingsEdgeResizesTheColumn)
{
    const int32_t before = SHColumnWidthChars(ws_, 1);
    const int32_t border = RightOf(1);
    Mouse(columns_, kTKEventMouseDown, border - 1, 5);
    EXPECT_EQ(columns_->machine->current, kSHHeadArmed);
    EXPECT_EQ(sheetView_->tracking, 1u);
    Mouse(columns_, kTKEventMouseMove, border + 3 * unit_, 5);
    EXPECT_EQ(columns_->machine->current, kSHHeadResizing);
    EXPECT_EQ(SHSizeTipText(sheetView_), std::to_string(before + 3) + " characters");
    Mouse(columns_, kTKEventMouseUp, border + 3 * unit_, 5);
    EXPECT_EQ(columns_->machine->current, kSHHeadIdle);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), before + 3);
    EXPECT_EQ(SHColumnWidthChars(ws_, 2), before) << "the next column keeps its width";
    EXPECT_EQ(sheetView_->tracking, 0u);
    // The view lays its panes out with the new width.
    SHPaneCalcLayout(columns_);
    EXPECT_EQ(RightOf(1), border + 3 * unit_);
}

TEST_F(HeadingMouse, DraggedSizesStopAt240CharactersAnd255Points)
{
    DragColumnBorder(RightOf(1), RightOf(1) + 300 * unit_);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), kSHMaxDragWidth);
    DragRowBorder(BottomOf(2), BottomOf(2) + 2000);
    EXPECT_EQ(SHRowHeightChars(ws_, 2), kSHMaxDragHeight);
}

TEST_F(HeadingMouse, ABorderDraggedOntoItsFixedEdgeHidesAndAnUnhideBorderShowsFirst)
{
    const int32_t before = SHColumnWidthChars(ws_, 1);
    WGLBBOX box{};
    ASSERT_TRUE(SHPaneCellRect(columns_, 1, columns_->firstRow, &box));
    DragColumnBorder(RightOf(1), box.x - 2 * unit_);
    EXPECT_EQ(SHColumnWidth(ws_, sheetView_->context, 1), 0) << "column B hidden";
    SHPaneCalcLayout(columns_);
    // B is hidden: the border just right of A's border belongs to B and shows it again.
    const int32_t border = RightOf(0);
    Mouse(columns_, kTKEventMouseMove, border + 2, 5);
    EXPECT_EQ(MachineOf(columns_)->unhide, 1u);
    EXPECT_EQ(MachineOf(columns_)->hitColumn, 1u);
    DragColumnBorder(border + 2, border + 4 * unit_);
    EXPECT_GT(SHColumnWidth(ws_, sheetView_->context, 1), 0);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), 4);
    EXPECT_NE(SHColumnWidthChars(ws_, 1), before);
}

TEST_F(HeadingMouse, APressWithinFourUnitsOfAColumnBorderOrTwoOfARowArmsTheResize)
{
    const int32_t right = RightOf(1), bottom = BottomOf(1);
    const struct {
        SHcPane* pane;
        int32_t x, y;
        uint16_t state;  // after the press
    } cases[] = {
        {columns_, right - 4, 5, kSHHeadArmed}, {columns_, right - 5, 5, kSHHeadPressed},
        {columns_, right + 4, 5, kSHHeadArmed}, {rows_, 5, bottom - 2, kSHHeadArmed},
        {rows_, 5, bottom - 3, kSHHeadPressed}, {rows_, 5, bottom + 2, kSHHeadArmed},
    };
    for (const auto& c : cases) {
        Mouse(c.pane, kTKEventMouseDown, c.x, c.y);
        EXPECT_EQ(c.pane->machine->current, c.state) << c.x << "," << c.y;
        Mouse(c.pane, kTKEventMouseUp, c.x, c.y);
        EXPECT_EQ(c.pane->machine->current, kSHHeadIdle);
    }
}

TEST_F(HeadingMouse, PressingAndDraggingSelectsWholeColumns)
{
    WGLBBOX b{}, d{};
    ASSERT_TRUE(SHPaneCellRect(columns_, 1, columns_->firstRow, &b));
    ASSERT_TRUE(SHPaneCellRect(columns_, 3, columns_->firstRow, &d));
    Mouse(columns_, kTKEventMouseDown, b.x + b.width / 2, 5);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 1u);
    EXPECT_EQ(ws_->cellPointer.firstRow, 0u);
    Mouse(columns_, kTKEventMouseMove, d.x + d.width / 2, 5);
    Mouse(columns_, kTKEventMouseUp, d.x + d.width / 2, 5);
    uint32_t first = 0, last = 0;
    EXPECT_TRUE(SHHeadingSelectedBand(columns_, 2, &first, &last));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 3u);
    EXPECT_EQ(sheetView_->tracking, 0u);
    // A border dragged inside the selected columns sizes all of them.
    DragColumnBorder(RightOf(2), RightOf(2) + 2 * unit_);
    const int32_t width = SHColumnWidthChars(ws_, 2);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), width);
    EXPECT_EQ(SHColumnWidthChars(ws_, 3), width);
    EXPECT_NE(SHColumnWidthChars(ws_, 4), width);
}

TEST_F(HeadingMouse, AReleaseWithoutMovementChangesNothing)
{
    const int32_t before = SHColumnWidthChars(ws_, 1);
    Mouse(columns_, kTKEventMouseDown, RightOf(1), 5);
    Mouse(columns_, kTKEventMouseUp, RightOf(1), 5);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), before);
    EXPECT_EQ(columns_->machine->current, kSHHeadIdle);
    EXPECT_EQ(sheetView_->tracking, 0u);
}

TEST_F(HeadingMouse, ADoubleClickOnABorderFitsTheColumnToItsWidestEntry)
{
    const uint16_t extent[6] = {1, 0, 0, 1, 0, 0};
    SHcRange* b1 = SHRangeOver(ws_->doc, extent, 0);
    b1->AddRef(0);
    ASSERT_EQ(SHRangeEnterData(b1, "a label much wider than its column", 0), 0u);
    b1->Release(0);
    const int32_t before = SHColumnWidthChars(ws_, 1), next = SHColumnWidthChars(ws_, 2);
    const int32_t border = RightOf(1);
    Mouse(columns_, kTKEventMouseDown, border, 5);
    Mouse(columns_, kTKEventMouseUp, border, 5);
    Mouse(columns_, kTKEventDoubleClick, border, 5);
    EXPECT_GT(SHColumnWidthChars(ws_, 1), before);
    EXPECT_EQ(SHColumnWidthChars(ws_, 2), next);
    EXPECT_EQ(columns_->machine->current, kSHHeadIdle);
}

}  // namespace
