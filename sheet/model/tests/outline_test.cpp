// Outline groups of rows and columns: the levels that grouping and ungrouping give on either
// summary side, collapsing and expanding with nested collapsed groups, showing levels, the
// searches, the outline settings and properties with the question before a side change that
// removes an outline, and undo.
#include "cellengine/cedoc.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkframe.h"
#include "platform/win32/w32msgbox.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/sheets_fixture.h"
#include "shell/vrdframeworktool.h"

#include <string>
#include <vector>

namespace {

class Outline : public SheetsTest {
protected:
    Outline() : SheetsTest(2, 1, true) {}
    void SetUp() override
    {
        SheetsTest::SetUp();
        rows_ = cadb_->rowList;
        columns_ = cadb_->columnList;
    }
    void TearDown() override
    {
        W32TakeMessageBoxCalls();
        SheetsTest::TearDown();
    }
    // Levels of indexes 0..7, a letter after each: h hidden by a collapsed group, c collapsed.
    static std::string Levels(SHDimensionList* list)
    {
        std::string out;
        for (uint32_t i = 0; i < 8; ++i) {
            uint32_t f = list->EntryAt(0, i)->flags;
            out += std::to_string(SHOutlineLevel(list, 0, i));
            if (f & kSHDimOutlineHidden) out += 'h';
            if (f & kSHDimCollapsed) out += 'c';
            out += ' ';
        }
        return out;
    }
    void Group(SHDimensionList* list, uint32_t first, uint32_t last, uint32_t side, int32_t step = -1)
    {
        Command([&] { SHOutlineChangeLevel(list, 0, first, last, side, step); });
    }
    TKValue Get(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        SHOutlineRequest(ws_, &v, id, kSHRequestRead);
        return v;
    }
    void Set(uint32_t id, uint32_t number)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, number, kTKValLong);
        Command([&] { SHOutlineRequest(ws_, &v, id, kSHRequestSet); });
    }

    SHDimensionList* rows_ = nullptr;
    SHDimensionList* columns_ = nullptr;
};

TEST_F(Outline, GroupingAndUngroupingGiveTheLevelsOfTheSummarySide)
{
    const struct {
        const char* id;
        uint32_t side;
        struct {
            uint32_t first, last;
            int32_t step;
        } changes[4];
        const char* levels;
    } cases[] = {
        {"rows 1-3, summary below", 0, {{1, 3, -1}}, "0 1 1 1 0 0 0 0 "},
        // Grouping the same rows again puts them all one level deeper.
        {"grouped twice, summary below", 0, {{1, 3, -1}, {1, 3, -1}}, "0 2 2 2 0 0 0 0 "},
        {"grouped twice, summary above", 1, {{1, 3, -1}, {1, 3, -1}}, "0 2 2 2 0 0 0 0 "},
        // A step of two needs a neighbour that far from the span's end: flat rows stay as they are.
        {"two levels at once over flat rows", 0, {{2, 4, -2}}, "0 0 0 0 0 0 0 0 "},
        // With the summary before the detail the first row has no room for it.
        {"from row 0, summary above", 1, {{0, 2, -1}}, "0 1 1 0 0 0 0 0 "},
        {"ungrouped again", 0, {{1, 3, -1}, {1, 3, 1}}, "0 0 0 0 0 0 0 0 "},
        {"part of a group ungrouped", 0, {{1, 5, -1}, {4, 5, 1}}, "0 1 1 1 0 0 0 0 "},
        {"nothing to ungroup", 0, {{1, 3, 1}}, "0 0 0 0 0 0 0 0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        for (const auto& ch : c.changes)
            if (ch.step) Group(rows_, ch.first, ch.last, c.side, ch.step);
        EXPECT_EQ(Levels(rows_), c.levels);
        rows_->BandApply(0, 0, 0, rows_->lastIndex, {kSHDimOutlineMarks, 0, 0, 0}, false);
    }
    // Groups inside groups stop at level 7.
    for (int i = 0; i < 8; ++i) Group(rows_, 1, 3, 0);
    EXPECT_EQ(Levels(rows_), "0 7 7 7 0 0 0 0 ");
    rows_->BandApply(0, 0, 0, rows_->lastIndex, {kSHDimOutlineMarks, 0, 0, 0}, false);
    for (uint32_t last = 9; last >= 1; --last) Group(rows_, 1, last, 0);
    EXPECT_EQ(Levels(rows_), "0 7 7 7 6 5 4 3 ");
    EXPECT_EQ(SHOutlineChangeLevel(rows_, 0, 1, 2, 0, -1), 0u);
}

TEST_F(Outline, CollapsingHidesTheDetailAndExpandingKeepsANestedCollapsedGroup)
{
    // Rows 1-5 in a group whose summary is row 6, rows 2-3 in one inside it (summary row 4).
    Group(rows_, 1, 5, 0);
    Group(rows_, 2, 3, 0);
    ASSERT_EQ(Levels(rows_), "0 1 2 2 1 1 0 0 ");
    EXPECT_EQ(SHOutlineCollapse(rows_, 0, 5, 0), 0u);  // its neighbour has its level: no detail
    EXPECT_EQ(SHOutlineCollapse(rows_, 0, 4, 0), 1u);
    EXPECT_EQ(Levels(rows_), "0 1 2h 2h 1c 1 0 0 ");
    EXPECT_EQ(SHOutlineCollapse(rows_, 0, 4, 0), 0u);  // collapsed already
    EXPECT_EQ(SHOutlineCollapse(rows_, 0, 6, 0), 1u);
    EXPECT_EQ(Levels(rows_), "0 1h 2h 2h 1hc 1h 0c 0 ");
    EXPECT_EQ(rows_->Size(0, 2), 0);
    EXPECT_EQ(SHOutlineExpand(rows_, 0, 5, 0), 0u);  // not a collapsed summary
    EXPECT_EQ(SHOutlineExpand(rows_, 0, 6, 0), 1u);
    EXPECT_EQ(Levels(rows_), "0 1 2h 2h 1c 1 0 0 ");
    uint32_t at = 0;
    EXPECT_EQ(SHOutlineFindCollapsed(rows_, 0, 0, 7, &at), 1u);
    EXPECT_EQ(at, 4u);
    EXPECT_EQ(SHOutlineFindLevel(rows_, 0, 7, 0, 2, &at), 1u);
    EXPECT_EQ(at, 3u);
    EXPECT_EQ(SHOutlineFindLevel(rows_, 0, 0, 7, 3, &at), 0u);

    // Ungrouping the inner rows by one level leaves them under their collapsed summary, which
    // still expands; ungrouped to level 0 they come back by themselves.
    Group(rows_, 2, 3, 0, 1);
    EXPECT_EQ(Levels(rows_), "0 1 1h 1h 1c 1 0 0 ");
    EXPECT_EQ(SHOutlineExpand(rows_, 0, 4, 0), 1u);
    EXPECT_EQ(Levels(rows_), "0 1 1 1 1 1 0 0 ");
    EXPECT_EQ(SHOutlineCollapse(rows_, 0, 6, 0), 1u);
    Group(rows_, 1, 5, 0, 1);
    EXPECT_EQ(Levels(rows_), "0 0 0 0 0 0 0 0 ");
}

TEST_F(Outline, ColumnsWithTheSummaryBeforeTheDetail)
{
    Group(columns_, 2, 4, 1);
    ASSERT_EQ(Levels(columns_), "0 0 1 1 1 0 0 0 ");
    EXPECT_EQ(SHOutlineCollapse(columns_, 0, 1, 1), 1u);
    EXPECT_EQ(Levels(columns_), "0 0c 1h 1h 1h 0 0 0 ");
    EXPECT_EQ(columns_->Size(0, 3), 0);
    // Grouping the summary's neighbours with it expands the collapsed group first.
    Group(columns_, 0, 1, 1);
    EXPECT_EQ(Levels(columns_), "0 1 1 1 1 0 0 0 ");
}

TEST_F(Outline, ShowingLevelsCollapsesDeeperGroupsAndExpandsTheOthers)
{
    Group(rows_, 1, 5, 0);
    Group(rows_, 2, 3, 0);
    ws_->SetCellPointer(nullptr, 0);
    SHCellRange at{0, 2, 0, 0, 2, 0};
    ws_->SetCellPointer(&at, 0);
    Command([&] { SHShowRowLevels(ws_, 0); });
    EXPECT_EQ(Levels(rows_), "0 1h 2h 2h 1h 1h 0c 0 ");
    EXPECT_EQ(ws_->cellPointer.firstRow, 6u);  // moved off the hidden rows
    Command([&] { SHShowRowLevels(ws_, 1); });
    EXPECT_EQ(Levels(rows_), "0 1 2h 2h 1c 1 0 0 ");
    Command([&] { SHShowRowLevels(ws_, 7); });
    EXPECT_EQ(Levels(rows_), "0 1 2 2 1 1 0 0 ");
    // Undo puts the collapsed state back.
    TKUndoStep* step = Command([&] { SHShowRowLevels(ws_, 0); });
    TKUndoPerform(step);
    EXPECT_EQ(Levels(rows_), "0 1 2 2 1 1 0 0 ");
    // Refused while the document is read-only.
    book_->flags |= 0x100;
    TKCaught refused = TKCatch([&] { SHShowRowLevels(ws_, 0); });
    EXPECT_EQ(refused.code, uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Levels(rows_), "0 1 2 2 1 1 0 0 ");
    book_->flags &= ~0x100u;
}

TEST_F(Outline, TheSettingsAndThePropertiesThatChangeThem)
{
    EXPECT_EQ(uint32_t(Get(kSHPropRowSummarySide).payload), kSHSummaryAfter);
    // Without levels the side changes without a question.
    Set(kSHPropColumnSummarySide, kSHSummaryBefore);
    EXPECT_EQ(SHColumnSummaryBefore(ws_), 1u);
    EXPECT_TRUE(W32TakeMessageBoxCalls().empty());

    // With row levels the user is asked: No keeps the outline and the side.
    Group(rows_, 1, 3, 0);
    W32QueueMessageBoxAnswer(IDNO);
    Set(kSHPropRowSummarySide, kSHSummaryBefore);
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
    EXPECT_EQ(SHRowSummaryBefore(ws_), 0u);
    EXPECT_EQ(Levels(rows_), "0 1 1 1 0 0 0 0 ");
    // Yes clears the rows' outline and changes the side.
    W32QueueMessageBoxAnswer(IDYES);
    Set(kSHPropRowSummarySide, kSHSummaryBefore);
    EXPECT_EQ(SHRowSummaryBefore(ws_), 1u);
    EXPECT_EQ(uint32_t(Get(kSHPropRowSummarySide).payload), kSHSummaryBefore);
    EXPECT_EQ(Levels(rows_), "0 0 0 0 0 0 0 0 ");

    // The frames follow into the display option flags.
    Set(kSHPropRowOutlineFrame, 1);
    EXPECT_EQ(uint32_t(Get(kSHPropRowOutlineFrame).payload), 1u);
    EXPECT_EQ(SHCurSheetOpt20(ws_), 1u);
    EXPECT_EQ(SHCurSheetFlags(ws_) & kSHOptRowOutline, uint32_t(kSHOptRowOutline));
    Set(kSHPropColumnOutlineFrame, 1);
    EXPECT_EQ(SHCurSheetOpt10(ws_), 1u);
    Group(columns_, 1, 2, 1);
    Command([&] { SHClearOutline(ws_); });
    EXPECT_EQ(SHCurSheetFlags(ws_) & (kSHOptRowOutline | kSHOptColumnOutline), 0u);
    EXPECT_EQ(Levels(columns_), "0 0 0 0 0 0 0 0 ");

    book_->flags |= 0x100;
    EXPECT_EQ(Get(kSHPropRowOutlineFrame).flags & 0x0C, 0x08);
    TKCaught refused = TKCatch([&] { Set(kSHPropRowOutlineFrame, 1); });
    EXPECT_EQ(refused.code, uint32_t(kSHErrReadOnly));
    book_->flags &= ~0x100u;
}

}  // namespace
