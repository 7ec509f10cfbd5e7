// Renaming a sheet from the menus as a person does: Sheet > Rename Sheet and the Rename item of
// a tab's popup open the in-place editor over the sheet's tab with its name selected; the name
// typed and Enter rename the sheet, Escape leaves it, and the keys go back to the sheet.
#include "road_fixture.h"

#include "book/bkrename.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/win32/w32dialog.h"

#include <string>

namespace {

void ChooseInMenu(char key)
{
    W32QueueModalAction([key](HWND) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
}

std::string PageName(BKcMViewDSet* book, uint16_t page)
{
    char name[16] = {};
    if (BKcPage* p = BKGetPageEntry(book, page)) p->GetName(name, sizeof name);
    return name;
}

TEST_F(RoadTest, SheetRenameSheetAndTheTabPopupRenameTheSheetOnItsTab)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);  // the keys go to the sheet
    const std::string first = PageName(book, 0);

    // Sheet > Rename Sheet (Alt+S, N): the name shows selected, so typing replaces it.
    ChooseInMenu('N');
    Stroke('S', true);
    ASSERT_NE(book->renameHost, nullptr);
    EXPECT_TRUE(book->renameHost->Visible());
    Enter("Costs");
    EXPECT_EQ(PageName(book, 0), "Costs");
    EXPECT_FALSE(book->renameHost->Visible());
    // The keys go to the sheet again.
    Stroke(VK_HOME, false, true);
    Enter("5");
    EXPECT_EQ(CellNumber(book, 0, 0, 0), 5);

    // Escape leaves the name as it was.
    ChooseInMenu('N');
    Stroke('S', true);
    Type("Other");
    Stroke(VK_ESCAPE);
    EXPECT_EQ(PageName(book, 0), "Costs");

    // A second sheet; the right button released on the first one's tab makes it current and
    // its popup's Rename renames it.
    ChooseInMenu('I');
    Stroke('S', true);
    ASSERT_EQ(book->pageCount, 2u);
    BKViewWindow* window = BKViewWindowOf(book->currentView);
    TKcTabMgr* bar = window ? BKViewTabBar(window, 0) : nullptr;
    ASSERT_NE(bar, nullptr);
    POINT at{16, 38};
    ClientToScreen(MainWindow(), &at);
    ChooseInMenu('N');
    W32InputMouseButton(W32_BUTTON_RIGHT, true, at.x, at.y);
    Turn();
    W32InputMouseButton(W32_BUTTON_RIGHT, false, at.x, at.y);
    Turn();
    Enter("Sales");
    EXPECT_EQ(PageName(book, 0), "Sales");
    EXPECT_NE(PageName(book, 1), "Sales");
    EXPECT_NE(first, "Sales");
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
