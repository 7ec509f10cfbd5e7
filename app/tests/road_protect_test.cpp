// A sealed workbook in the application: its sheets refuse changes of their layout until it is
// unsealed with the seal's password; a wrong password leaves the seal. The File menu reserves
// the workbook's file and lets it go again.
#include "road_fixture.h"

#include "book/bkpageview.h"
#include "framework/kernel/tkframe.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32path.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shinsertdelete.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shsheetview.h"
#include "shell/vrddocclose.h"
#include "shell/vrdprotection.h"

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
