// A sealed workbook in the application: its sheets refuse changes of their layout until it is
// unsealed with the seal's password; a wrong password leaves the seal. The File menu reserves
// the workbook's file and lets it go again.
#include "road_fixture.h"

#include "book/bkpageview.h"
#include "book/bkselection.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32path.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shinsertdelete.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shsheetview.h"
#include "shell/vrddocclose.h"
#include "shell/vrdmenus.h"
#include "shell/vrdmenustates.h"
#include "shell/vrdprotection.h"

#include <unistd.h>
#include <array>

namespace {

// A row inserted above A1 of the worksheet the workbook's first pane shows: 0 or the code
// raised.
uint32_t InsertRow(BKcMViewDSet* book)
{
    BKcPage* page = book && book->currentView ? BookGetCurrentSheet(book->currentView) : nullptr;
    BKcPageViewData* shown = page ? BKPaneFindPageView(book->currentView, page, 0) : nullptr;
    auto* view = shown ? dynamic_cast<SHWorksheetViewBase*>(shown->paneWindow) : nullptr;
    SHcMVDS* ws = view ? view->worksheet : nullptr;
    if (!ws) return uint32_t(-1);
    const uint16_t extent[6] = {0, 0, 0, 0, 0, 0};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    range->AddRef(0);
    const TKCaught caught = TKCatch([&] { SHRangeInsertRows(range, nullptr); });
    range->Release(0);
    return caught ? caught.code : 0;
}

uint32_t Seal(VRDcCNVardle* doc, uint32_t on, const char* password)
{
    const TKCaught caught = TKCatch([&] {
        VRDContainerFileSeal(doc, VRDSealRequest{on, 0, false, password});
    });
    return caught ? caught.code : 0;
}

TEST_F(RoadTest, SealedWorkbookRefusesChangesUntilUnsealed)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    ASSERT_EQ(Documents().size(), 1u);
    VRDcCNVardle* doc = Documents()[0];
    ASSERT_EQ(InsertRow(Workbook()), 0u);
    ASSERT_EQ(Seal(doc, 1, "Owl"), 0u);
    EXPECT_EQ(InsertRow(Workbook()), 0x8006C102u);
    EXPECT_EQ(Seal(doc, 0, "owl"), 0x4000C10Au);
    EXPECT_EQ(InsertRow(Workbook()), 0x8006C102u);
    EXPECT_EQ(Seal(doc, 0, "Owl"), 0u);
    EXPECT_EQ(InsertRow(Workbook()), 0u);
    W32TakeMessageBoxCalls();
}

// The Sheet menu's sheet commands as the bar sets them when the Sheet menu opens, 1 greyed:
// Insert, Delete, Hide, Show Hidden and Rename Sheets.
std::array<uint16_t, 5> SheetCommandStates(RoadApp& t)
{
    SendMessageA(t.MainWindow(), WM_INITMENU, WPARAM(GetMenu(t.MainWindow())), 0);
    SendMessageA(t.MainWindow(), WM_INITMENUPOPUP, WPARAM(GetSubMenu(GetMenu(t.MainWindow()), 2)), 2);
    t.Turn();
    const std::array<uint32_t, 5> ids = {kVRDItemInsertSheet, kBKItemDeleteSheet, kBKItemHideSheet,
                                         kBKItemShowSheets, kBKItemRenameSheet};
    std::array<uint16_t, 5> states{};
    for (size_t i = 0; i < ids.size(); ++i) states[i] = VRDMenuItemState(ids[i]) & 1;
    return states;
}

// The delete command of a page, or of the selected pages, run by id: 0 or the code raised.
uint32_t DeleteByCommand(TKcObject* target)
{
    const TKCaught caught =
        TKCatch([&] { TKExecuteCommand(target, nullptr, kBKCmdPageDelete, nullptr, 0, 0, 0); });
    return caught ? caught.code : 0;
}

TEST_F(RoadTest, ASealedWorkbookGreysItsSheetCommandsAndRefusesToDeleteASheet)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    VRDcCNVardle* doc = Documents()[0];
    Click(MainWindow(), 300, 300);
    for (int i = 0; i < 2; ++i) PickFromMenu('S', 'I');
    ASSERT_EQ(book->pageCount, 3u);
    EXPECT_EQ(SheetCommandStates(*this), (std::array<uint16_t, 5>{0, 0, 0, 1, 0}));
    ASSERT_EQ(Seal(doc, 1, "Owl"), 0u);
    EXPECT_TRUE(book->IsProtected());
    EXPECT_EQ(SheetCommandStates(*this), (std::array<uint16_t, 5>{1, 1, 1, 1, 1}));
    // The sheet's command, run by id, does not delete it either, and says why.
    W32TakeMessageBoxCalls();
    W32QueueMessageBoxAnswer(IDOK, "read-only");
    EXPECT_EQ(DeleteByCommand(BookGetCurrentSheet(book->currentView)), 0x8006C102u);
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
    ASSERT_EQ(Seal(doc, 0, "Owl"), 0u);
    EXPECT_EQ(SheetCommandStates(*this), (std::array<uint16_t, 5>{0, 0, 0, 1, 0}));

    // Nor does the command of sheets selected together.
    Stroke(VK_NEXT, false, true);
    Stroke(VK_NEXT, false, true);
    ASSERT_TRUE(ClickTab(book, 0));  // pressed again, the current sheet's tab anchors the run
    W32InputKey(VK_SHIFT, true);
    ASSERT_TRUE(ClickTab(book, 1));
    W32InputKey(VK_SHIFT, false);
    Turn();
    BKPageSelection* selection = BKActivePageSelection();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(Seal(doc, 1, "Owl"), 0u);
    W32QueueMessageBoxAnswer(IDOK, "read-only");
    EXPECT_EQ(DeleteByCommand(selection), 0x8006C102u);
    EXPECT_EQ(book->pageCount, 3u);
    // Unsealed, Delete Sheet takes the two.
    ASSERT_EQ(Seal(doc, 0, "Owl"), 0u);
    PickFromMenu('S', 'D');
    EXPECT_EQ(book->pageCount, 1u);
    W32TakeMessageBoxCalls();
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// A plain click on the current sheet's tab leaves sheets selected together for that one sheet,
// in a sealed workbook as in an open one: the seal guards the sheets' layout, not which of them
// is looked at. The click comes after the double-click time, so it is no request to rename.
TEST_F(RoadTest, APlainClickOnTheCurrentTabEndsASelectionOfSheetsSealedOrNot)
{
    for (const bool sealed : {false, true}) {
        SCOPED_TRACE(sealed ? "sealed" : "open");
        ASSERT_TRUE(Start());
        BKcMViewDSet* book = Workbook();
        ASSERT_NE(book, nullptr);
        Click(MainWindow(), 300, 300);
        for (int i = 0; i < 2; ++i) PickFromMenu('S', 'I');
        ASSERT_TRUE(ClickTab(book, 0));
        W32InputKey(VK_SHIFT, true);
        ASSERT_TRUE(ClickTab(book, 1));
        W32InputKey(VK_SHIFT, false);
        Turn();
        BKPageSelection* selection = BKActivePageSelection();
        ASSERT_NE(selection, nullptr);
        ASSERT_EQ(selection->MemberCount(), 2);
        if (sealed) {
            ASSERT_EQ(Seal(Documents()[0], 1, "Owl"), 0u);
        }
        usleep(useconds_t(GetDoubleClickTime()) * 1000 + 100000);
        ASSERT_TRUE(ClickTab(book, 1));
        EXPECT_EQ(BKActivePageSelection(), nullptr);
        EXPECT_EQ(BKPageIndex(book, BookGetCurrentSheet(book->currentView)), 1u);
        EXPECT_EQ(book->pageCount, 3u);
        for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
        Stop();
    }
}

// A template run that changes an item tells the application, so that the bars showing the
// items' states follow before the next message; a run that changes nothing does not.
TEST_F(RoadTest, ATemplateThatChangesAnItemMarksTheApplicationsBarsForUpdate)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    app->UpdateMenuStates();
    TKAppSetUpdatePending(app, 0);
    app->UpdateMenuStates();
    EXPECT_EQ(app->flags & kTKApplUpdatePending, 0u) << "nothing changed";
    ASSERT_EQ(Seal(Documents()[0], 1, "Owl"), 0u);
    app->UpdateMenuStates();
    EXPECT_NE(app->flags & kTKApplUpdatePending, 0u) << "the sheet commands greyed";
    W32TakeMessageBoxCalls();
}

TEST_F(RoadTest, TheFileMenuReservesTheWorkbooksFileAndLetsItGo)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("7");
    ASSERT_TRUE(SaveAs("reserved.vyn"));
    ASSERT_EQ(Documents().size(), 1u);
    VRDcCNVardle* doc = Documents()[0];
    EXPECT_EQ(doc->reservation, nullptr);

    // The menu offers what the document can do: first to reserve its file, then to let it go.
    PickFromMenu('F', 'R');
    EXPECT_NE(doc->reservation, nullptr);
    // The native menu shows what it showed when it opened, before the command ran.
    EXPECT_TRUE(MenuShows(0, "&Reserve File"));
    EXPECT_FALSE(MenuShows(0, "Re&lease Reservation"));
    PickFromMenu('F', 'L');
    EXPECT_EQ(doc->reservation, nullptr);
    EXPECT_TRUE(doc->shared);
    EXPECT_FALSE(MenuShows(0, "&Reserve File"));
    EXPECT_TRUE(MenuShows(0, "Re&lease Reservation"));
    // Without the reservation the file is not saved; got again, it is.
    EXPECT_EQ(VRDDocSave(doc, 1), 0u);
    PickFromMenu('F', 'R');
    EXPECT_NE(doc->reservation, nullptr);
    EXPECT_EQ(VRDDocSave(doc, 1), 1u);
    W32TakeMessageBoxCalls();
    W32SetDrive('D', {});
}

}  // namespace
