// What a person meets on the road by the keyboard: keys typed after the save dialog reach the
// sheet, and Alt+F4 quits with an entry left open.
#include "road_fixture.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32path.h"

namespace {

double Number(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, column, row, 0, nullptr, &v, 0);
    return (v.kind & ~kCEValueFromFormula) == kCEValueNumber ? v.payload.number : -1;
}

void ExpectNoUnexpectedPrompts()
{
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, KeysTypedRightAfterTheSaveDialogReachTheSheet)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("12");
    W32SetDrive('D', root);
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Save;
    answer.files = {"D:\\FOCUS.VYN"};
    W32QueueDialogAnswer(answer);
    Stroke('S', false, true);
    ExpectNoUnexpectedPrompts();
    EXPECT_TRUE(std::filesystem::exists(root + "/FOCUS.VYN"));
    // No click: the sheet has the keyboard again.
    Enter("34");
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Number(book, 0, 0), 34);
    W32SetDrive('D', {});
}

TEST_F(RoadTest, AltF4WithARefusedFormulaLeftOpenQuits)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("+1+");  // refused: the entry stays open
    ExpectNoUnexpectedPrompts();
    ASSERT_EQ(Documents().size(), 1u);
    CECellValue v{};
    CEGetCellValue(Workbook()->folder->record, 0, 0, 0, &v);
    EXPECT_EQ(v.kind, 0) << "the formula was stored";
    Stroke(VK_F4, true);
    ExpectNoUnexpectedPrompts();
    EXPECT_TRUE(Documents().empty()) << "Alt+F4 closed nothing";
}

}  // namespace
