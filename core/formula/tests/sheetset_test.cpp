// The changed-sheet sets: marks set, tested, cleared, and moved with their sheets.
#include "core/formula/fmsheetset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SheetSetTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAll(); }
    void TearDown() override { ClearAll(); }
    static void ClearAll()
    {
        CMSheetClearMarks(0, 256);
        CMSheetClearMarks2(0, 256);
    }
    // The sheets marked in the first set, checking that the second set agrees.
    static std::vector<uint32_t> Marked()
    {
        std::vector<uint32_t> out;
        for (uint32_t s = 0; s < 256; ++s) {
            EXPECT_EQ(CMSheetAnyChanged(s, 1), CMSheetAnyChanged2(s, 1)) << "sheet " << s;
            if (CMSheetAnyChanged(s, 1)) out.push_back(s);
        }
        return out;
    }
    static void Mark(std::initializer_list<uint32_t> sheets)
    {
        for (uint32_t s : sheets) CMSheetMarkChanged(s);
    }
};

TEST_F(SheetSetTest, AMarkSetsBothSetsAndEachClearsApart)
{
    Mark({0, 17, 255, 256});
    EXPECT_EQ(Marked(), (std::vector<uint32_t>{0, 17, 255}));
    EXPECT_EQ(CMSheetClearMarks2(17, 1), 0u);
    EXPECT_EQ(CMSheetAnyChanged(17, 1), 1u);
    EXPECT_EQ(CMSheetAnyChanged2(17, 1), 0u);
    EXPECT_EQ(CMSheetAnyChanged2(1, 17), 0u);
    EXPECT_EQ(CMSheetClearMarks(10, 8), 0u);
    EXPECT_EQ(CMSheetAnyChanged(0, 256), 1u);
    EXPECT_EQ(CMSheetAnyChanged(1, 254), 0u);
}

TEST_F(SheetSetTest, ClearingReportsWhatLayPastTheLastSheet)
{
    struct Case {
        uint32_t first, count, result;
        bool cleared250;  // whether sheet 250's mark went
    };
    const Case cases[] = {
        {250, 6, 0, true},  {250, 7, 1, true},  {250, 0, 0, false},          {256, 3, 1, false},
        {300, 0, 0, false}, {0, 250, 0, false}, {251, 0xFFFFFFFF, 1, false},
    };
    for (const Case& c : cases) {
        Mark({250});
        EXPECT_EQ(CMSheetClearMarks2(c.first, c.count), c.result) << c.first << "+" << c.count;
        EXPECT_EQ(CMSheetAnyChanged2(250, 1), c.cleared250 ? 0u : 1u) << c.first << "+" << c.count;
        ClearAll();
    }
}

TEST_F(SheetSetTest, AnyChangedLooksNoFurtherThanSheet255)
{
    Mark({249});
    EXPECT_EQ(CMSheetAnyChanged2(250, 10), 0u);
    Mark({255});
    EXPECT_EQ(CMSheetAnyChanged2(250, 10), 1u);
    EXPECT_EQ(CMSheetAnyChanged2(250, 0), 0u);
    EXPECT_EQ(CMSheetAnyChanged(256, 10), 0u);
}

TEST_F(SheetSetTest, MarksFollowTheirSheets)
{
    struct Case {
        const char* id;
        std::vector<uint32_t> before;
        uint32_t sheet;
        int32_t count;
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
        {"insert 1 at 0", {0, 254, 255}, 0, 1, {1, 255}},
        {"insert 3 at 5", {4, 5, 6, 252, 253}, 5, 3, {4, 8, 9, 255}},
        {"delete 2 at 3", {2, 3, 4, 5, 255}, 3, -2, {2, 3, 253}},
        {"delete past the end", {0, 200, 255}, 100, -300, {0}},
        {"insert everything away", {0, 7}, 0, 256, {}},
        {"nothing", {3}, 3, 0, {3}},
    };
    for (const Case& c : cases) {
        for (uint32_t s : c.before) CMSheetMarkChanged(s);
        CMSheetMarksShift(c.sheet, c.count);
        EXPECT_EQ(Marked(), c.after) << c.id;
        ClearAll();
    }
}

}  // namespace
