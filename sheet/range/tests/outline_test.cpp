// The %RangeOutline trait of a range by id: levels promoted and demoted (a demote shows the
// outline bar), refused over several sheets and under a locked layout, the marks of the first
// column and row, collapse and expand with the cell pointer kept visible, and the outline
// tidied before rows or columns are deleted.
#include "framework/kernel/tkdispatch.h"
#include "testsupport/range/format_fixture.h"

#include <string>

namespace {

class RangeOutline : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        SHRangeRegisterMembers();
    }
    void TearDown() override
    {
        SHRangeUnregisterMembers();
        FormatTest::TearDown();
    }
    SHDimensionList* List(bool rows) { return rows ? ws_->rowList : ws_->columnList; }
    // Levels of indexes base..base+n-1 of sheet 0, a letter after each: h folded away, c collapsed.
    std::string Levels(bool rows, uint32_t n = 8, uint32_t base = 0)
    {
        std::string out;
        for (uint32_t i = base; i < base + n; ++i) {
            uint32_t f = List(rows)->EntryAt(0, i)->flags;
            out += std::to_string(SHOutlineLevel(List(rows), 0, i));
            if (f & kSHDimOutlineHidden) out += 'h';
            if (f & kSHDimCollapsed) out += 'c';
            out += ' ';
        }
        return out;
    }
    // Sets the levels of indexes base.. of sheet 0 from a list of digits.
    void SetLevels(bool rows, const std::string& digits, uint32_t base = 0)
    {
        Command([&] {
            for (uint32_t i = 0; i < digits.size(); ++i) {
                uint32_t level = uint32_t(digits[i] - '0');
                List(rows)->BandApply(0, base + i, 0, base + i, {0x8FFFF, level ? 0x80000 | level : 0u, 0, 0},
                                      false);
            }
        });
    }
    // A method by id: the request's state word, or the code raised (with kRaised).
    static constexpr uint64_t kRaised = 1ull << 32;
    uint64_t Run(SHcRange* range, uint32_t id, int32_t step = 0, bool withStep = false,
                 TKValue* out = nullptr)
    {
        TKValue request, argument;
        TKValueInitRecord(&request);
        TKValueInitRecord(&argument);
        TKValueSet(&argument, uint32_t(step), kTKValLong);
        uint32_t code = Try([&] {
            TKExecuteCommand(range, &request, id, withStep ? &argument : nullptr, withStep ? 1 : 0, 0, 0);
        });
        if (out) *out = request;
        return code ? kRaised | code : request.extra;
    }
    uint32_t Read(SHcRange* range, uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKInvokeById(range, 0, id, &v, 0);
        return uint32_t(v.payload);
    }
};

TEST_F(RangeOutline, DemoteAndPromoteStepByOneOrByTheirArgument)
{
    SHcRange* columns = Range({1, 0, 0, 3, 0, 0});
    ASSERT_EQ(SHCurSheetOpt10(ws_), 0u);
    EXPECT_EQ(Run(columns, kSHMethodDemoteColumn), 0u);
    EXPECT_EQ(Levels(false, 5), "0 1 1 1 0 ");
    EXPECT_EQ(SHCurSheetOpt10(ws_), 1u) << "a demote shows the column outline";
    EXPECT_EQ(Run(columns, kSHMethodPromoteColumn), 0u);
    EXPECT_EQ(Levels(false, 5), "0 0 0 0 0 ");

    // Rows two levels deep next to a summary of level 0 take a step of three either way.
    SetLevels(true, "0220");
    SHcRange* rows = Range({0, 1, 0, 0, 2, 0});
    EXPECT_EQ(Run(rows, kSHMethodDemoteRow, 3, true), 0u);
    EXPECT_EQ(Levels(true, 4), "0 5 5 0 ");
    EXPECT_EQ(SHCurSheetOpt20(ws_), 1u);
    EXPECT_EQ(Run(rows, kSHMethodPromoteRow, 3, true), 0u);
    EXPECT_EQ(Levels(true, 4), "0 2 2 0 ");

    // A promote never shows or hides the bar.
    Command([&] { SHSetRowOutlineFrame(ws_, 0); });
    EXPECT_EQ(Run(rows, kSHMethodPromoteRow), 0u);
    EXPECT_EQ(Levels(true, 4), "0 1 1 0 ");
    EXPECT_EQ(SHCurSheetOpt20(ws_), 0u);
}

TEST_F(RangeOutline, OneUndoTakesBackADemoteWithTheBarItShowed)
{
    SHcRange* columns = Range({1, 0, 0, 3, 0, 0});
    TKUndoStep* step = nullptr;
    ASSERT_EQ(
        Try([&] { TKExecuteCommand(columns, nullptr, kSHMethodDemoteColumn, nullptr, 0, 0, 0); }, &step), 0u);
    ASSERT_EQ(Levels(false, 5), "0 1 1 1 0 ");
    TKUndoPerform(step);
    EXPECT_EQ(Levels(false, 5), "0 0 0 0 0 ");
    EXPECT_EQ(SHCurSheetOpt10(ws_), 0u);
}

TEST_F(RangeOutline, WhatTheOutlineRefusesIsMarkedAndChangesNothing)
{
    const uint64_t kNotDone = kSHRequestNotDone;
    // Over two sheets.
    EXPECT_EQ(Run(Range({1, 0, 0, 3, 0, 1}), kSHMethodDemoteColumn), kNotDone);
    EXPECT_EQ(Levels(false, 5), "0 0 0 0 0 ");
    EXPECT_EQ(SHCurSheetOpt10(ws_), 0u);
    // Nothing to promote.
    EXPECT_EQ(Run(Range({0, 1, 0, 0, 2, 0}), kSHMethodPromoteRow), kNotDone);
    // Nothing collapsed to expand, no detail to collapse.
    TKValue answer;
    EXPECT_EQ(Run(Range({0, 1, 0, 0, 1, 0}), kSHMethodExpandRow, 0, false, &answer), kNotDone);
    EXPECT_EQ(answer.payload, 0u);
    EXPECT_EQ(Run(Range({0, 1, 0, 0, 1, 0}), kSHMethodCollapseRow), kNotDone);
    EXPECT_EQ(Levels(true, 4), "0 0 0 0 ");
    // A locked layout.
    book_->flags |= 0x100;
    EXPECT_EQ(Run(Range({0, 1, 0, 0, 2, 0}), kSHMethodDemoteRow), kRaised | kSHErrReadOnly);
    book_->flags &= ~0x100u;
    EXPECT_EQ(Levels(true, 4), "0 0 0 0 ");
}

TEST_F(RangeOutline, CollapseAndExpandTheGroupAtTheFirstRowAndKeepThePointerVisible)
{
    // Summaries after their detail: row 4 sums rows 1 to 3.
    SetLevels(true, "01110");
    Command([&] { SHSetCursorCell(ws_, 0, 2); });
    EXPECT_EQ(Run(Range({0, 4, 0, 3, 4, 0}), kSHMethodCollapseRow), 0u);
    EXPECT_EQ(Levels(true, 5), "0 1h 1h 1h 0c ");
    EXPECT_EQ(ws_->cellPointer.firstRow, 4u) << "the pointer left the folded rows";
    SHcRange* summary = Range({0, 4, 0, 0, 4, 0});
    EXPECT_EQ(Read(summary, kSHPropIsRowCollapsed), 1u);
    EXPECT_EQ(Read(Range({0, 2, 0, 0, 4, 0}), kSHPropIsRowInvisible), 1u) << "the first row answers";
    EXPECT_EQ(Read(Range({0, 2, 0, 0, 4, 0}), kSHPropIsRowCollapsed), 0u);

    TKValue answer;
    EXPECT_EQ(Run(summary, kSHMethodExpandRow, 0, false, &answer), 0u);
    EXPECT_EQ(answer.payload, 1u);
    EXPECT_EQ(Levels(true, 5), "0 1 1 1 0 ");
}

TEST_F(RangeOutline, ThePropertiesAnswerForTheFirstColumnAndRowOnly)
{
    SetLevels(false, "0123");
    SetLevels(true, "0021");
    SHcRange* r = Range({2, 3, 0, 3, 1, 0});  // C2:D4, stored back to front
    EXPECT_EQ(Read(r, kSHPropColumnLevel), 2u);
    EXPECT_EQ(Read(r, kSHPropRowLevel), 0u);
    EXPECT_EQ(Read(Range({3, 2, 0, 3, 3, 0}), kSHPropRowLevel), 2u);
    EXPECT_EQ(Read(r, kSHPropIsColumnCollapsed), 0u);
    EXPECT_EQ(Read(r, kSHPropIsColumnInvisible), 0u);
    // Any mode but a read does nothing.
    TKValue v;
    TKValueInitRecord(&v);
    SHRangeOutlineProperty(r, &v, kSHPropColumnLevel, kSHModeSet);
    EXPECT_TRUE(v.flags & kTKValEmpty);
}

struct TidyCase {
    const char* name;
    bool rows;
    bool before;  // summaries before their detail
    bool shown;  // the bar of the kind is shown
    uint16_t base;  // the first index shown
    const char* levels;
    uint16_t first, last;  // the band to be deleted
    const char* expected;
};

TEST_F(RangeOutline, TheOutlineIsTidiedBeforeItsLinesAreDeleted)
{
    const TidyCase cases[] = {
        {"neighbours a level apart", true, false, true, 0, "01221100", 3, 3, "0 1 2 2 1 1 0 0 "},
        // The rows after the band lose the levels no summary before them holds any more.
        {"first rows, summaries before", true, true, true, 0, "02210000", 0, 1, "0 0 0 1 0 0 0 0 "},
        {"last columns, summaries after", false, false, true, 248, "00012233", 254, 255, "0 0 0 1 0 0 0 0 "},
        {"bar hidden", true, true, false, 0, "02210000", 0, 1, "0 2 2 1 0 0 0 0 "},
        // The band takes the level before it; the rows after it keep theirs, as the outline
        // refuses a step of three where the levels beside differ by one.
        {"levels 3 and 1 beside the band", true, true, true, 0, "00003221", 5, 6, "0 0 0 0 3 3 3 1 "},
    };
    for (const TidyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevels(c.rows, c.levels, c.base);
        Command([&] {
            c.rows ? SHSetRowSummarySide(ws_, c.before) : SHSetColumnSummarySide(ws_, c.before);
            c.rows ? SHSetRowOutlineFrame(ws_, c.shown) : SHSetColumnOutlineFrame(ws_, c.shown);
        });
        SHcRange* band =
            c.rows ? Range({0, c.first, 0, 255, c.last, 0}) : Range({c.first, 0, 0, c.last, 65535, 0});
        Command([&] { SHTidyOutline(band, c.rows); });
        EXPECT_EQ(Levels(c.rows, 8, c.base), c.expected);
    }
}

TEST_F(RangeOutline, AGroupFoldedAwayBesideTheBandIsExpandedFirst)
{
    // Summaries before: row 2 heads rows 3 and 4, collapsed; rows 1 to 2 are to go.
    SetLevels(true, "01122000");
    Command([&] {
        SHSetRowSummarySide(ws_, 1);
        SHSetRowOutlineFrame(ws_, 1);
        SHOutlineCollapse(ws_->rowList, 0, 2, 1);
    });
    ASSERT_EQ(Levels(true), "0 1 1c 2h 2h 0 0 0 ");
    Command([&] { SHTidyOutline(Range({0, 1, 0, 255, 2, 0}), 1); });
    // Then the band takes the level before it and the shown rows come one level up to it.
    EXPECT_EQ(Levels(true), "0 0 0 1 1 0 0 0 ");
}

}  // namespace
