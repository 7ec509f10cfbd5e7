// Database statistics @functions over worksheet tables selected by the database engine: the case
// table with criteria ranges and criteria formulas, and the engine's memory and state given back
// after every selection, nested ones and refused ones included.
#include "testsupport/atfunc/sheet_fixture.h"

#include "cellengine/ceconvert.h"
#include "core/dbase/dbase.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmvalueconv.h"
#include "framework/kernel/tkmemory.h"

namespace {

class DbStatTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        FMSetValueConvHooks(CEValueConvHooks());
        FMSetEvalHooks(&kHooks);
        Put({
            "B10 'Name",   "C10 'Region",  "D10 'Amount", "E10 'Units",  "B11 'apple",   "C11 'east",
            "D11 5",       "E11 1",        "B12 'pear",   "C12 'west",   "D12 'text",    "E12 2",
            "B13 'plum",   "C13 'east",    "D13 7",       "E13 3",       "B14 'fig",     "C14 'north",
            "E14 4",       "B15 'Apricot", "C15 'east",   "D15 10",      "E15 5",        "B16 'kiwi",
            "C16 'west",   "D16 4",        "E16 6",       "R10 'Region", "S10 'Manager", "R11 'east",
            "S11 'Ann",    "R12 'west",    "S12 'Bob",    "R13 'north",  "S13 'Cy",      "G10 'Region",
            "G11 'east",   "H10 'Name",    "H11 'a*",     "I10 'Amount", "I11 '>6",      "J10 'Region",
            "K10 'Amount", "J11 'east",    "K11 '<8",     "L10 'Region", "L11 'east",    "L12 'west",
            "M10 'Test",   "N10 'Nope",    "N11 'x",      "O10 'Units",  "O11 3",        "P10 'Units",
            "P11 '<=3",    "Q10 'Units",   "Q11 '>=4",    "T10 'Units",  "U10 'Region",  "U11 '~east",
        });
        Put({"M11 =+D11>6"});
    }
    void TearDown() override
    {
        FMSetEvalHooks(nullptr);
        FMSetValueConvHooks(nullptr);
        SheetTest::TearDown();
    }

    static constexpr FMEvalHooks kHooks{.fieldCell = DBFieldCell,
                                        .recordOffset = DBCurrentRecordOffset,
                                        .criteriaArgs = DBCriteriaArgs,
                                        .forEachFieldValue = DBForEachFieldValue};
};

TEST_F(DbStatTest, DbStatCases) { RunCases("dbstat_cases.txt"); }

// Every selection's memory goes when the outermost one ends, whatever became of it; none stays
// open and no record is being tested afterwards.
TEST_F(DbStatTest, SelectionsGiveTheirMemoryBack)
{
    const char* formulas[] = {
        "@DSUM(B10..E16;\"Amount\";G10..G11)",
        "@DVARS(B10..E16;\"Amount\";D11>@DAVG(B10..E16;\"Amount\";C11=\"east\"))",
        "@DCOUNT(B10..E16;R10..S13;\"Manager\";C11=R11)",
        "@DSUM(B10..E16;\"Nope\";G10..G11)",
        "@DSUM(B10..E16;\"Amount\";T10..T10)",
        "@DGET(B10..E16;\"Name\";G10..G11)",
    };
    for (const char* formula : formulas) {
        Compiled code = Compile(formula, false);
        ASSERT_EQ(code.result, 0u) << formula;
        size_t general = TKPoolBytesInUse(kTKGeneralPool);
        FMEvalFormula(code.code.data());
        FMNStackDrop();
        FMFormulaReleaseRefs(kCell, code.code.data());
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), general) << formula;
        EXPECT_EQ(DBCurrentRecordOffset(), 0) << formula;
        // A walk of entries that are no open selection is refused.
        FMNStackPushStringRef("not a selection");
        EXPECT_EQ(DBForEachFieldValue(FMNStackDrop), 1u) << formula;
        EXPECT_EQ(Describe(), "ERR");
        FMNStackDrop();
    }
}

// A criteria formula reads the record being tested through its field operands: the record
// offset counts from 1.
TEST_F(DbStatTest, CriteriaFormulasReadTheRecordBeingTested)
{
    static int16_t offsets[8];
    static uint32_t seen;
    seen = 0;
    static const FMEvalHooks watching{
        .fieldCell =
            [](uint32_t operand, CMCellAddr* out) {
                if (seen < 8) offsets[seen++] = DBCurrentRecordOffset();
                return DBFieldCell(operand, out);
            },
        .recordOffset = DBCurrentRecordOffset,
        .criteriaArgs = DBCriteriaArgs,
        .forEachFieldValue = DBForEachFieldValue,
    };
    FMSetEvalHooks(&watching);
    EXPECT_EQ(Eval("@DCOUNT(B10..E16;\"Name\";E11>0)"), "6");
    FMSetEvalHooks(&kHooks);
    ASSERT_EQ(seen, 6u);
    for (int16_t i = 0; i < 6; ++i) EXPECT_EQ(offsets[i], i + 1);
}

}  // namespace
