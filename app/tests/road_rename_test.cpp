// Renaming a sheet from the menus as a person does: Sheet > Rename Sheet and the Rename item of
// a tab's popup open the in-place editor over the sheet's tab with its name selected; the name
// typed and Enter rename the sheet, Escape leaves it, and the keys go back to the sheet. A name
// the store refuses says why, and every refusal code of the cells has its own message.
#include "road_fixture.h"

#include "book/bkids.h"
#include "book/bkrename.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmparse.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmsort.h"
#include "core/dbase/dbase.h"
#include "core/dbase/dxconnect.h"
#include "core/dbase/extdb/dxmanager.h"
#include "core/filter/cmfilestream.h"
#include "core/formula/fmcode.h"
#include "core/formula/fmsheetname.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/win32/w32dialog.h"
#include "sheet/model/sherror.h"
#include "sheet/range/shrangeerror.h"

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
    const POINT at = TabOnScreen(book, 0);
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

std::string MessageOf(uint32_t code)
{
    char text[600] = {};
    uint16_t length = sizeof text;
    TKFormatResMessage(code, text, &length, "X", "Y", nullptr, 0);
    return text;
}

TEST_F(RoadTest, ANameTheStoreRefusesSaysWhy)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    const std::string first = PageName(book, 0);
    // A cell address and column letters are no sheet names.
    for (const char* refused : {"Q1", "AB1"}) {
        W32TakeMessageBoxCalls();
        W32QueueMessageBoxAnswer(IDOK, "not a valid sheet name");
        ChooseInMenu('N');
        Stroke('S', true);
        Enter(refused);
        EXPECT_EQ(PageName(book, 0), first) << refused;
        const std::vector<W32MessageBoxCall> shown = W32TakeMessageBoxCalls();
        ASSERT_EQ(shown.size(), 1u) << refused << ": " << shown[0].text << " / " << shown.back().text;
        EXPECT_EQ(shown[0].text.find("folder"), std::string::npos) << shown[0].text;
        for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    }
    // The new sheet renamed to the name the first one has: the message names it, once.
    ChooseInMenu('I');
    Stroke('S', true);
    ASSERT_EQ(book->pageCount, 2u);
    W32QueueMessageBoxAnswer(IDOK, "The name " + first + " is already in use");
    ChooseInMenu('N');
    Stroke('S', true);
    Enter(first.c_str());
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, EveryRefusalCodeHasItsOwnMessage)
{
    ASSERT_TRUE(Start());
    struct Code {
        const char* name;
        uint32_t code;
    };
#define CODE_ROW(name, code) {#name, code},
    const Code codes[] = {
        TK_ERROR_CODES(CODE_ROW) CM_ERROR_CODES(CODE_ROW) CM_NAME_ERROR_CODES(CODE_ROW)
            CM_LINK_ERROR_CODES(CODE_ROW) CM_SORT_ERROR_CODES(CODE_ROW) CM_FILE_ERROR_CODES(CODE_ROW)
                CM_PARSE_ERROR_CODES(CODE_ROW) CM_REF_ERROR_CODES(CODE_ROW) FM_ERROR_CODES(CODE_ROW)
                    FM_SHEET_ERROR_CODES(CODE_ROW) CE_ERROR_CODES(CODE_ROW) SH_ERROR_CODES(CODE_ROW)
                        SH_RANGE_ERROR_CODES(CODE_ROW) BK_ERROR_CODES(CODE_ROW)
                            BK_FOREIGN_ERROR_CODES(CODE_ROW) DB_ERROR_CODES(CODE_ROW) DX_ERROR_CODES(CODE_ROW)
                                DX_STEP_ERROR_CODES(CODE_ROW)};
#undef CODE_ROW
    for (const Code& c : codes) {
        // Statuses of the file layer are no messages.
        if (c.code < 0x10000) continue;
        const std::string text = MessageOf(c.code);
        EXPECT_NE(text.rfind("0x", 0), 0u) << c.name << " has no message";
        // A code of another tool never borrows the framework's message of the same number.
        const uint32_t framework = 0x803F0000u | (c.code & 0xFFFF);
        if ((c.code & 0x00FF0000u) != 0x003F0000u && (c.code & 0xC000) == 0xC000) {
            EXPECT_NE(text, MessageOf(framework)) << c.name << " shows the framework's message";
        }
    }
}

}  // namespace
