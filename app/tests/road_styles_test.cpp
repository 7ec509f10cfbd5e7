// What a workbook's cells and grid look like survives its file: a cell made bold and the grid
// lines' colour, saved by Ctrl+S and opened again, name styles of the document's own named-style
// pool, which travels with the file.
#include "road_fixture.h"

#include "cellengine/cefolder.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32path.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shtextprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"

namespace {

SHcCADB* DisplayData(BKcMViewDSet* book)
{
    auto* ws = static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId));
    return ws ? ws->cadb : nullptr;
}

// The face bits of a cell of the first sheet.
intptr_t Face(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    return SHCellStyleElement(DisplayData(book)->styleLayer, 0, column, row, kWsmFontStyle);
}

// The line colour of the first sheet's grid style.
intptr_t GridColour(BKcMViewDSet* book)
{
    SHcCADB* cadb = DisplayData(book);
    return WSMElemQuery(cadb->manager, SHGetSheetInfo(cadb->displayContext, 0)->gridStyle, kWsmLineColor);
}

// The document's named-style pool, or 0.
WSMHANDLE DocumentPool(VRDcCNVardle* doc)
{
    auto* pool = static_cast<SMcDSet*>(TKFindChildById(&doc->collection, kVRDSMcDSetId));
    return pool ? pool->styles : 0;
}

TEST_F(RoadTest, ABoldCellAndTheGridColourAreBackAfterTheFileIsOpenedAgain)
{
    ASSERT_TRUE(Start());
    W32TakeMessageBoxCalls();
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("12");
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    ASSERT_NE(DocumentPool(Documents()[0]), 0u);
    EXPECT_EQ(DisplayData(book)->manager, DocumentPool(Documents()[0]));
    // Bold as a script makes it: the range's TextBold, one command.
    const uint16_t a1[6] = {0, 0, 0, 0, 0, 0};
    SHcRange* range = SHRangeOver(book->folder->record, a1, 0);
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, 1, kTKValBool);
    TKUndoBeginStep(uintptr_t("bold"), kTKStepUndoable, true);
    EXPECT_FALSE(TKCatch([&] { TKSetById(range, 0, kSHPropTextBold, &v, 0); }));
    TKUndoEndStep();
    TKValueClear(&v);
    delete range;
    ASSERT_EQ(Face(book, 0, 0) & 1, 1);
    const intptr_t grid = GridColour(book);
    EXPECT_EQ(grid, 95) << "a new workbook's grid lines are light grey";

    W32SetDrive('D', root);
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Save;
    answer.files = {"D:\\styled.vyn"};
    W32QueueDialogAnswer(answer);
    Stroke('S', false, true);
    ASSERT_TRUE(std::filesystem::exists(root + "/styled.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/styled.vyn"));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(DisplayData(book)->manager, DocumentPool(Documents()[0]));
    EXPECT_EQ(Face(book, 0, 0) & 1, 1) << "A1 is no longer bold";
    EXPECT_EQ(Face(book, 1, 0), 0);
    EXPECT_EQ(GridColour(book), grid);
}

}  // namespace
