// Grouping sheets as a person does: the first sheet's tab, Shift and a click on the third
// sheet's tab select the three, and Sheet > Group Sheets groups them; the grouped sheets show
// zeros as the first does, and Undo takes the group back.
#include "road_fixture.h"

#include "book/bkpageview.h"
#include "framework/windows/tkwtabbar.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shworksheet.h"

#include <algorithm>
#include <string>

namespace {

const SHSheetGroup* Group(BKcMViewDSet* book)
{
    SHcCADB* cadb = book->folder ? SHCadbOf(book->folder->displayDatabase) : nullptr;
    return cadb && cadb->displayContext ? &cadb->displayContext->group : nullptr;
}

TEST_F(RoadTest, SheetGroupSheetsGroupsTheSelectedSheetsAndUndoTakesTheGroupBack)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    for (int i = 0; i < 2; ++i) PickFromMenu('S', 'I');
    ASSERT_EQ(book->pageCount, 3u);
    // Back to the first sheet, whose tab, pressed again, makes the sheet the selection's anchor.
    Stroke(VK_NEXT, false, true);
    Stroke(VK_NEXT, false, true);
    ASSERT_TRUE(ClickTab(book, 0));
    SHcMVDS* first = SHWorksheetOfSheet(book->folder->record, 0);
    SHcMVDS* third = SHWorksheetOfSheet(book->folder->record, 2);
    ASSERT_TRUE(first && third && first->renderer && third->renderer);
    ASSERT_EQ(BKPageIndex(book, BookGetCurrentSheet(book->currentView)), 0u);
    // The first sheet shows its zeros as a dash.
    first->renderer->ZeroTextSet("-", false);
    ASSERT_STREQ(first->renderer->ZeroText(), "-");
    ASSERT_STRNE(third->renderer->ZeroText(), "-");

    W32InputKey(VK_SHIFT, true);
    ASSERT_TRUE(ClickTab(book, 2));
    W32InputKey(VK_SHIFT, false);
    Turn();
    PickFromMenu('S', 'G');

    const SHSheetGroup* group = Group(book);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->on, 1u);
    EXPECT_EQ(group->first, 0u);
    EXPECT_EQ(group->last, 2u);
    EXPECT_STREQ(third->renderer->ZeroText(), "-") << "a grouped sheet shows zeros as the template";

    Stroke('Z', false, true);
    EXPECT_EQ(Group(book)->on, 0u);
    EXPECT_STRNE(third->renderer->ZeroText(), "-");
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// A plain click on one tab and at once Shift with a click on another select the run between
// them, forwards and backwards, and Sheet > Group Sheets groups that run.
TEST_F(RoadTest, AShiftClickRightAfterAPlainClickOnAnotherTabGroupsTheRunBetween)
{
    struct Case {
        int32_t clicked, shiftClicked;
    };
    for (const Case c : {Case{0, 2}, Case{2, 0}, Case{1, 2}}) {
        ASSERT_TRUE(Start());
        BKcMViewDSet* book = Workbook();
        ASSERT_NE(book, nullptr);
        Click(MainWindow(), 300, 300);
        for (int i = 0; i < 2; ++i) PickFromMenu('S', 'I');
        ASSERT_EQ(book->pageCount, 3u);
        ASSERT_TRUE(ClickTab(book, 1 - (c.clicked == 1)));
        ASSERT_TRUE(ClickTab(book, c.clicked));
        ASSERT_EQ(BKPageIndex(book, BookGetCurrentSheet(book->currentView)), uint32_t(c.clicked));
        W32InputKey(VK_SHIFT, true);
        ASSERT_TRUE(ClickTab(book, c.shiftClicked));
        W32InputKey(VK_SHIFT, false);
        Turn();
        PickFromMenu('S', 'G');
        const SHSheetGroup* group = Group(book);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->on, 1u) << c.clicked << " then " << c.shiftClicked;
        EXPECT_EQ(group->first, uint32_t(std::min(c.clicked, c.shiftClicked)));
        EXPECT_EQ(group->last, uint32_t(std::max(c.clicked, c.shiftClicked)));
        for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
        Stop();
    }
}

}  // namespace
