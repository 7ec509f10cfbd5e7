// The outline bars of a worksheet view over the worksheet's own outline: shown and hidden with
// the sheet's outline options, a press on a group's button collapsing and expanding its rows,
// the bar growing with the levels, and the picture of the view with both bars.
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shoutline.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/shoutlinepane.h"
#include "sheet/views/shsheetoutline.h"
#include "testsupport/views/sheetview_fixture.h"

#include <climits>
#include <string>

#include <unistd.h>

namespace {

// Runs the bars against the sheet's real levels and commands, so a press is judged by which rows
// end up shown or hidden and not by a recorded call.
class OutlineBarsInView : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        SHViewsStartup();  // the worksheet's notices reach its views
        // The bars' collapse and expand commands run through the range's outline methods, so its
        // members have to be registered before a button is pressed.
        SHRangeRegisterMembers();
        char exe[PATH_MAX] = {};
        // readlink writes no terminator; the zeroed buffer, with one byte held back from the
        // length, keeps the path a valid string.
        ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
        std::string path = exe;
        path = path.substr(0, path.rfind('/')) + "/../../resources/en/tken.dll";
        module_ = W32RegisterModule("TKEN.DLL", nullptr, 0);
        ASSERT_TRUE(W32AttachModuleResources(module_, path)) << path;
        TKSetMainModule(module_);
    }
    void TearDown() override
    {
        // The base goes first, so the module's resources, the range members and the views' notices
        // are all still registered while it tears down.
        SheetView::TearDown();
        TKSetMainModule(0);
        TKResourceTerm();
        W32UnregisterModule(module_);
        SHRangeUnregisterMembers();
        SHViewsShutdown();
    }
    // Levels of the first lines of the current sheet, one digit a line.
    void SetLevels(bool rows, const std::string& digits)
    {
        SHDimensionList* list = rows ? ws_->rowList : ws_->columnList;
        Command([&] {
            for (uint32_t i = 0; i < digits.size(); ++i) {
                uint32_t level = uint32_t(digits[i] - '0');
                list->BandApply(0, i, 0, i, {0x8FFFF, level ? 0x80000 | level : 0u, 0, 0}, false);
            }
        });
    }
    // Returns null while the option is off. Ask again after the option changes, since the bar
    // leaves the view with it and an earlier pointer must not be reused.
    SHOutlineBarPane* RowBar()
    {
        return dynamic_cast<SHOutlineBarPane*>(sheetView_->FindPane(kSHPaneRowOutline));
    }
    // Presses the middle of a cell; for the row bar x is the level and y the row. The layout is
    // computed first because the cell's rectangle is read from it. The result is 1 even when the
    // press changes nothing, so callers also check the rows.
    uint32_t Press(SHcPane* pane, uint32_t x, uint32_t y)
    {
        SHPaneCalcLayout(pane);
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(pane, x, y, &box)) << x << "," << y;
        TKEventRecord e(kTKEventMouseDown);
        e.target = pane;
        e.mouse = {kTKButtonLeft | kTKButtonPress, box.x + box.width / 2, box.y + box.height / 2};
        return pane->OnMouseDown(&e);
    }
    HMODULE module_ = 0;
};

TEST_F(OutlineBarsInView, TheSheetsOptionShowsAndHidesTheRowBar)
{
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    EXPECT_EQ(RowBar(), nullptr);
    SetLevels(true, "01110");
    // The view is already open here, so the bar has to appear through the sheet's notice and not
    // through Open.
    Command([&] { SHSetRowOutlineFrame(ws_, 1); });
    SHOutlineBarPane* bar = RowBar();
    ASSERT_NE(bar, nullptr);
    int32_t size[2] = {};
    SHOutlineBarSize(ws_, sheetView_->context, size);
    EXPECT_EQ(bar->bounds.x2 - bar->bounds.x1, size[0]);
    SHcPane* headings = sheetView_->FindPane(kSHPaneRowHeadings);
    ASSERT_NE(headings, nullptr);
    EXPECT_EQ(headings->x, size[0]) << "the row headings moved right of the bar";
    Command([&] { SHSetRowOutlineFrame(ws_, 0); });
    EXPECT_EQ(RowBar(), nullptr);
    EXPECT_EQ(headings->x, 0);
    TKUndoPerform(nullptr);  // the bar comes back with the option
    ASSERT_NE(RowBar(), nullptr);
    EXPECT_EQ(headings->x, size[0]);
}

TEST_F(OutlineBarsInView, APressOnTheButtonCollapsesAndExpandsTheGroupsRows)
{
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    SetLevels(true, "01110");  // the summary after its detail: row 4
    Command([&] { SHSetRowOutlineFrame(ws_, 1); });
    SHOutlineBarPane* bar = RowBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->outline->symbols[kSHSymbolRowExpanded], 0u);
    // Row 4 has level 0, so its button is in level column 0. The first press marks row 4
    // collapsed, which makes the same press below expand the group.
    EXPECT_EQ(Press(bar, 0, 4), 1u);
    for (uint32_t r = 1; r <= 3; ++r) EXPECT_FALSE(SHOutlineShown(ws_, true, r)) << r;
    EXPECT_TRUE(SHOutlineCollapsed(ws_, true, 4));
    EXPECT_EQ(Press(bar, 0, 4), 1u);
    for (uint32_t r = 1; r <= 3; ++r) EXPECT_TRUE(SHOutlineShown(ws_, true, r)) << r;
    // The line mark of a detail row does nothing.
    EXPECT_EQ(Press(bar, 1, 2), 1u);
    EXPECT_TRUE(SHOutlineShown(ws_, true, 2));
}

TEST_F(OutlineBarsInView, TheBarGrowsWithTheLevels)
{
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    SetLevels(true, "0110");
    Command([&] { SHSetRowOutlineFrame(ws_, 1); });
    SHOutlineBarPane* bar = RowBar();
    ASSERT_NE(bar, nullptr);
    const int32_t before = bar->bounds.x2 - bar->bounds.x1;
    EXPECT_EQ(SHWorksheetOutline(ws_)->SubtractRowLevels(2, 1, 1, nullptr), 1u);  // row 2 one level deeper
    // The levels go from 0110 to 0120. The bar has one column for each level from 0 to the
    // deepest, so two columns become three.
    EXPECT_EQ(bar->bounds.x2 - bar->bounds.x1, before * 3 / 2);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneRowHeadings)->x, before * 3 / 2);
}

TEST_F(OutlineBarsInView, ScrollingTheSheetMovesEachBarAlongItsOwnLines)
{
    // Levels and options are set before Open, so the view starts with both bars in place.
    SetLevels(true, "0110");
    SetLevels(false, "0110");
    Command([&] {
        SHSetRowOutlineFrame(ws_, 1);
        SHSetColumnOutlineFrame(ws_, 1);
    });
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    SHcPane* rows = RowBar();
    SHcPane* columns = sheetView_->FindPane(kSHPaneColumnOutline);
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(columns, nullptr);
    // The target is column 3, row 0. For the column bar firstColumn is a sheet column, but for the
    // row bar it is a level.
    sheetView_->ScrollPanesTo(3, 0, true);
    EXPECT_EQ(columns->firstColumn, 3u);
    EXPECT_EQ(rows->firstColumn, 0u) << "the row bar's levels stay";
    sheetView_->ScrollPanesTo(3, 5, true);
    EXPECT_EQ(rows->firstRow, 5u);
    EXPECT_EQ(columns->firstRow, 0u) << "the column bar's levels stay";
}

TEST_F(OutlineBarsInView, PictureOfAViewWithBothBars)
{
    SetLevels(true, "01112210");
    SetLevels(false, "01120");
    Command([&] {
        SHSetRowOutlineFrame(ws_, 1);
        SHSetColumnOutlineFrame(ws_, 1);
    });
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    ASSERT_NE(RowBar(), nullptr);
    ASSERT_NE(sheetView_->FindPane(kSHPaneColumnOutline), nullptr);
    // Row 6, at level 1, is the first row after the level 2 block, so its button is at level 1.
    EXPECT_EQ(Press(RowBar(), 1, 6), 1u);  // the inner group of rows 4 and 5 collapses
    EXPECT_FALSE(SHOutlineShown(ws_, true, 4));
    // Row 3 is at level 1 and belongs only to the outer group, which stays open.
    EXPECT_TRUE(SHOutlineShown(ws_, true, 3));
    EXPECT_EQ(ViewsCompareReference(Capture(), "sheetview_outline_bars"), "");
}

}  // namespace
