// A workbook saved and opened again comes back as it was left: the cell pointer where it stood
// (typing goes on there) and its window maximised as it was.
#include "road_fixture.h"

#include "sheet/model/shworksheet.h"

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

TEST_F(RoadTest, TheCellPointerAndTheMaximisedWindowAreBackAfterTheFileIsOpenedAgain)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("5");
    for (int key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN}) Stroke(key);
    SHcMVDS* ws = FirstSheet(Workbook());
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->cellPointer.firstColumn, 2u);
    EXPECT_EQ(ws->cellPointer.firstRow, 2u);
    const HWND frame = DocumentFrame();
    EXPECT_TRUE(frame && IsZoomed(frame));
    ASSERT_TRUE(SaveAs("pointer.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/pointer.vyn"));
    BKcMViewDSet* book = Workbook();
    ws = FirstSheet(book);
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 5);
    EXPECT_EQ(ws->cellPointer.firstColumn, 2u) << "the cell pointer is not back";
    EXPECT_EQ(ws->cellPointer.firstRow, 2u) << "the cell pointer is not back";
    EXPECT_EQ(ws->cellPointer.firstSheet, 0u);
    const HWND back = DocumentFrame();
    EXPECT_TRUE(back && IsZoomed(back)) << "the document window is no longer maximised";
    // Typing at once goes on where the pointer stands.
    Enter("7");
    EXPECT_EQ(CellNumber(book, 2, 2), 7);
}

}  // namespace
