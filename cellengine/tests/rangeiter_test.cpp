// The exported range iterator: the walk over a holder's target in its orders, blank cells
// skipped, the current cell counted from its file's first sheet, and the storage freed.
#include "cellengine/cerangeiter.h"
#include "framework/kernel/tkmemory.h"
#include "testsupport/engine/folder_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RangeIterTest : public FolderTest {
protected:
    // The cells the step visits from the first, as "column,row,sheet" joined by spaces.
    static std::string Walk(CMRangeIter* it, uint32_t (*step)(CMRangeIter*))
    {
        std::string out;
        for (bool more = step(it); more; more = step(it)) {
            uint16_t cell[3];
            CERangeIterCurrentCell(it, cell);
            out +=
                std::to_string(cell[0]) + "," + std::to_string(cell[1]) + "," + std::to_string(cell[2]) + " ";
        }
        return out;
    }
    static void Hold(CEcRefHolder* holder, std::initializer_list<uint16_t> words, CEDocument* doc)
    {
        std::vector<uint16_t> e(words);
        holder->SetFromExtent(e.data(), doc);
    }
};

TEST_F(RangeIterTest, TheWalkGoesDownColumnsThenAcrossColumnsThenSheets)
{
    CEcRefHolder holder;
    Hold(&holder, {1, 1, 0, 2, 2, 1}, doc_);
    CMRangeIter it;
    ASSERT_EQ(CERangeIterInit(&it, &holder, 0), 1u);
    EXPECT_EQ(Walk(&it, CERangeIterNext), "1,1,0 1,2,0 2,1,0 2,2,0 1,1,1 1,2,1 2,1,1 2,2,1 ");
}

TEST_F(RangeIterTest, BlankCellsAreSkippedAndSheetsCountFromTheirFile)
{
    Number(2, 5, 1, 1.0, second_);
    Number(0, 7, 1, 2.0, second_);
    CEcRefHolder holder;
    Hold(&holder, {0, 0, 0, 3, 9, 1}, second_);
    CMRangeIter it;
    ASSERT_EQ(CERangeIterInit(&it, &holder, kCEIterSkipBlanks | 0x2), 1u);
    EXPECT_EQ(Walk(&it, CERangeIterNext), "0,7,1 2,5,1 ");
}

TEST_F(RangeIterTest, RowAndSheetStepsGoBackToTheFirstColumnAndCell)
{
    CEcRefHolder holder;
    Hold(&holder, {0, 0, 0, 1, 1, 1}, doc_);
    CMRangeIter it;
    ASSERT_EQ(CERangeIterInit(&it, &holder, 0), 1u);
    EXPECT_EQ(Walk(&it, CERangeIterNextInRow), "0,0,0 1,0,0 ");
    ASSERT_EQ(CERangeIterStepRow(&it), 1u);
    EXPECT_EQ(Walk(&it, CERangeIterNextInRow), "0,1,0 1,1,0 ");
    ASSERT_EQ(CERangeIterStepSheet(&it), 1u);
    EXPECT_EQ(Walk(&it, CERangeIterNextInRow), "0,0,1 1,0,1 ");
    EXPECT_EQ(CERangeIterStepSheet(&it), 0u);
}

TEST_F(RangeIterTest, AnEmptyHolderStartsNoWalkAndHeapStorageIsFreed)
{
    auto* it = static_cast<CMRangeIter*>(TKMemAlloc(kTKGeneralPool, sizeof(CMRangeIter), 0, 0));
    ASSERT_NE(it, nullptr);
    CEcRefHolder empty;
    EXPECT_EQ(CERangeIterInit(it, &empty, 0), 0u);
    EXPECT_EQ(CERangeIterInit(it, nullptr, 0), 0u);
    CERangeIterDestroy(nullptr, 1);
    CERangeIterDestroy(it, 1);  // the leak check of the sanitizer sees it go
}

}  // namespace
