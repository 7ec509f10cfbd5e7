// Columns and rows inserted and deleted over a worksheet range: the protection checks before
// anything moves, and the cell engine's operation with the argument as its flag.
#include "framework/kernel/tkerror.h"
#include "sheet/range/shinsertdelete.h"
#include "testsupport/range/range_fixture.h"

#include <string>
#include <vector>

namespace {

class InsertDelete : public RangeTest {
protected:
    std::string Text(uint16_t column, uint16_t row)
    {
        char text[kSHDisplayTextRoom] = "";
        SHCellDisplayTextAt(Range({0, 0, 0, 0, 0, 0}), 0, column, row, text, sizeof text);
        return text;
    }
    // The operation over the range as one command: 0, or the code it raised.
    uint32_t Run(void (*operation)(TDcRange*, const TKValue*), SHcRange* range,
                 const TKValue* argument = nullptr)
    {
        uint32_t code = 0;
        Command([&] { code = TKCatch([&] { operation(range, argument); }).code; });
        return code;
    }
};

TEST_F(InsertDelete, EachOperationMovesTheCellsAndTheFormulasThatReferToThem)
{
    const struct {
        const char* id;
        void (*operation)(TDcRange*, const TKValue*);
        std::initializer_list<uint16_t> block;
        uint16_t column, row;  // where the label "x" of B2 goes
        const char* formula;  // C3's entry "+B2" afterwards, wherever C3 went
        uint16_t formulaColumn, formulaRow;
    } cases[] = {
        {"columns inserted at A", SHRangeInsertColumns, {0, 0, 0, 0, 0, 0}, 2, 1, "+C2", 3, 2},
        {"rows inserted at 1", SHRangeInsertRows, {0, 0, 0, 0, 0, 0}, 1, 2, "+B3", 2, 3},
        {"column A deleted", SHRangeDeleteColumns, {0, 0, 0, 0, 0, 0}, 0, 1, "+A2", 1, 2},
        {"row 1 deleted", SHRangeDeleteRows, {0, 0, 0, 0, 0, 0}, 1, 0, "+B1", 2, 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Enter(1, 1, "'x"), 0u);
        ASSERT_EQ(Enter(2, 2, "+B2"), 0u);
        ASSERT_EQ(Run(c.operation, Range(c.block)), 0u) << c.id;
        EXPECT_EQ(Text(c.column, c.row), "x") << c.id;
        char entry[64] = {};
        const uint16_t cell[3] = {c.formulaColumn, c.formulaRow, 0};
        SHCellEntryText(Range({0, 0, 0, 0, 0, 0}), cell, entry, sizeof entry);
        EXPECT_STREQ(entry, c.formula) << c.id;
        ASSERT_EQ(Enter(c.column, c.row, ""), 0u);
        ASSERT_EQ(Enter(c.formulaColumn, c.formulaRow, ""), 0u);
    }
}

TEST_F(InsertDelete, AProtectedSheetAllowsItOverUnprotectedCellsOnly)
{
    ASSERT_EQ(Enter(1, 0, "'b"), 0u);
    // Every cell unprotected but C1, so that the engine may shift them.
    SHFormatChange open{0x80, 0, 0, 0};
    cadb_->formatLayer->SetSheets(0, 0, 0, 0, 255, 65535, &open, false, false, false, false);
    ProtectSheet(0);
    EXPECT_EQ(Run(SHRangeInsertColumns, Range({0, 0, 0, 0, 0, 0})), 0u);
    EXPECT_EQ(Text(2, 0), "b");
    SetFormat(2, 0, 0x80, 0x80);
    EXPECT_EQ(Run(SHRangeDeleteColumns, Range({2, 0, 0, 2, 0, 0})), uint32_t(kSHErrCellProtected));
    EXPECT_EQ(Text(2, 0), "b") << "nothing moved";
}

TEST_F(InsertDelete, ALockedDocumentRefusesIt)
{
    ASSERT_EQ(Enter(0, 1, "'a"), 0u);
    book_->flags |= 0x100;
    EXPECT_EQ(Run(SHRangeInsertRows, Range({0, 0, 0, 0, 0, 0})), uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Text(0, 1), "a");
    book_->flags &= ~0x100u;
}

TEST_F(InsertDelete, TheArgumentIsTheEnginesFlag)
{
    // A non-zero flag moves only the range's own cells: B1 stays where it was.
    ASSERT_EQ(Enter(0, 1, "'a"), 0u);
    ASSERT_EQ(Enter(1, 1, "'b"), 0u);
    TKValue one{};
    TKValueInitRecord(&one);
    TKValueSet(&one, 1, kTKValLong);
    one.flags = 0;
    EXPECT_EQ(Run(SHRangeInsertRows, Range({0, 0, 0, 0, 0, 0}), &one), 0u);
    EXPECT_EQ(Text(0, 2), "a");
    EXPECT_EQ(Text(1, 1), "b");
    // Left out, the whole rows move.
    TKValue missing{};
    TKValueInitRecord(&missing);
    missing.flags = kTKValMissing;
    EXPECT_EQ(Run(SHRangeDeleteRows, Range({0, 0, 0, 0, 0, 0}), &missing), 0u);
    EXPECT_EQ(Text(0, 1), "a");
    EXPECT_EQ(Text(1, 0), "b");
}

TEST_F(InsertDelete, DeletingWholeRowsTidiesTheirOutlineFirst)
{
    auto levels = [&] {
        std::string out;
        for (uint32_t i = 0; i < 6; ++i) out += std::to_string(SHOutlineLevel(ws_->rowList, 0, i));
        return out;
    };
    for (const bool whole : {true, false}) {
        // Summaries before their detail: rows 2 and 3 at level 2, row 4 at 1, under rows 1 and 2.
        Command([&] {
            const uint32_t set[] = {0, 2, 2, 1, 0, 0};
            for (uint32_t i = 0; i < 6; ++i)
                ws_->rowList->BandApply(0, i, 0, i, {0x8FFFF, set[i] ? 0x80000 | set[i] : 0u, 0, 0}, false);
            SHSetRowSummarySide(ws_, 1);
            SHSetRowOutlineFrame(ws_, 1);
        });
        TKValue flag{};
        TKValueInitRecord(&flag);
        TKValueSet(&flag, whole ? 0 : 1, kTKValLong);
        flag.flags = 0;
        EXPECT_EQ(Run(SHRangeDeleteRows, Range({0, 0, 0, 3, 1, 0}), &flag), 0u);
        // Tidied, rows 3 and 4 come up as a group of their own; left alone with a flag.
        EXPECT_EQ(levels(), whole ? "010000" : "022100") << (whole ? "whole rows" : "cells only");
    }
}

}  // namespace
