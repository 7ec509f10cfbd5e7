// Lookup and reference @functions and the searches in ranges: the case tables, the index of
// lines against reading the cells, the scripting side's answers and the references that texts
// and names give.
#include "testsupport/atfunc/sheet_fixture.h"

#include "core/atfunc/atlookup_internal.h"
#include "core/formula/fminterp.h"
#include "core/string/cmstring.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

class LookupTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        Put({
            "B1 1",   "C1 'one",   "D1 10",      "B2 3",       "C2 'three", "D2 30",   "B3 7",    "C3 'seven",
            "D3 70",  "E1 'apple", "E2 'Banana", "E3 'cherry", "E4 'date",  "F1 1",    "F2 2",    "F3 3",
            "F4 4",   "G1 1",      "G2 'x",      "G3 5",       "G4 #NA",    "G5 9",    "H1 100",  "H2 200",
            "H3 300", "H4 400",    "H5 500",     "I1 1",       "I2 3",      "I3 #ERR", "I4 9",    "J1 10",
            "J2 30",  "J3 50",     "J4 90",      "K1 2",       "L1 4",      "M1 6",    "N1 8",    "K2 'b",
            "L2 'd",  "M2 'f",     "N2 'h",      "P1 1",       "P2 2",      "P3 3",    "P4 4",    "Q1 4",
            "Q2 3",   "Q3 2",      "Q4 1",       "X1 7",       "X2 7",      "B:A1 5",  "B:B2 'b",
        });
        // Header tables: R1..T3 with its twin on sheet B, U1..W3 with a column key twice,
        // AA1..AC3 with number keys.
        Put({
            "R1 'y1",  "S1 'q1",  "T1 'q2",   "R2 'east", "R3 'west", "S2 10",      "T2 20",
            "S3 30",   "T3 40",   "B:R1 'y2", "B:S1 'q1", "B:T1 'q2", "B:R2 'east", "B:R3 'west",
            "B:S2 11", "B:T2 21", "B:S3 31",  "B:T3 41",  "V1 'k",    "W1 'k",      "U2 'a",
            "U3 'b",   "V2 1",    "W2 2",     "V3 3",     "W3 4",     "AB1 1",      "AC1 2",
            "AA2 10",  "AA3 20",  "AB2 'p",   "AC2 'q",   "AB3 'r",   "AC3 's",
        });
    }
};

TEST_F(LookupTest, LookupCases) { RunCases("lookup_cases.txt"); }
TEST_F(LookupTest, SearchCases) { RunCases("search_cases.txt"); }

// The index of a line relies on this: printable ASCII texts are equal at the primary level of
// the collation exactly when they agree but for the case of letters, and equal with the
// secondary level on ties exactly when they agree byte for byte.
TEST_F(LookupTest, PlainTextsCompareAsTheIndexFoldsThem)
{
    for (int a = 0x20; a <= 0x7E; ++a) {
        for (int b = 0x20; b <= 0x7E; ++b) {
            const char x[] = {char(a), 'q', 0}, y[] = {char(b), 'q', 0};
            EXPECT_EQ(ATCompareTexts(x, y, 0) == 0, std::toupper(a) == std::toupper(b)) << x << " " << y;
            EXPECT_EQ(ATCompareTexts(x, y, 1) == 0, a == b) << x << " " << y;
        }
    }
}

// Inside a recalculation pass the second search of a line builds its index: every search then
// answers what reading the cells answers, here for every key against lines of every kind.
TEST_F(LookupTest, IndexedSearchesAnswerAsTheCellsDo)
{
    // A long line: numbers out of order with repeats, equal within 2^-52, texts in several
    // cases, one that is not plain ASCII and equals a plain one at the primary level, NA and ERR.
    std::vector<std::string> cells;
    const char* values[] = {"5",
                            "'Pear",
                            "3",
                            "-2",
                            "'pear",
                            "0",
                            "#NA",
                            "7",
                            "3",
                            "'PEAR",
                            "'plum",
                            "1e-320",
                            "4.000000000000001",
                            "'x y",
                            "2",
                            "'\xc3\xa9t\xc3\xa9",
                            "8",
                            "'ete",
                            "#ERR",
                            "9",
                            "'fig",
                            "11"};
    for (size_t i = 0; i < std::size(values); ++i)
        cells.push_back("AE" + std::to_string(i + 1) + " " + values[i]);
    const char* keys[] = {"0",
                          "-5",
                          "1",
                          "2.5",
                          "3",
                          "4",
                          "4.000000000000001",
                          "4.0000000000000018",
                          "7.5",
                          "8",
                          "10",
                          "12",
                          "1e-320",
                          "A3",
                          "\"pear\"",
                          "\"PEAR\"",
                          "\"Pear\"",
                          "\"plum\"",
                          "\"ETE\"",
                          "\"fig\"",
                          "\"x y\"",
                          "\"none\"",
                          "\"\xc3\xa9t\xc3\xa9\""};
    const char* lines[] = {"AE1..AE22", "AE1..AE18", "B1..B3", "E1..E4", "G1..G5", "I1..I4", "AE3..AE3"};
    std::vector<std::string> formulas;
    for (const char* line : lines) {
        for (const char* key : keys) {
            std::string k = std::string(key) + ";" + line;
            formulas.push_back("@VLOOKUP(" + k + ";0)");
            formulas.push_back("@MATCH(" + k + ";0)");
        }
    }
    formulas.push_back("@HLOOKUP(5;K1..N2;1)");
    formulas.push_back("@HLOOKUP(6;K1..N2;0)");
    for (const std::string& c : cells) Put({c.c_str()});
    std::vector<std::string> formulaCells;
    for (size_t i = 0; i < formulas.size(); ++i) {
        formulaCells.push_back("AG" + std::to_string(i + 1) + " =" + formulas[i]);
        Put({formulaCells.back().c_str()});
    }
    Recalculate();
    for (size_t i = 0; i < formulas.size(); ++i)
        EXPECT_EQ(Shown(At("AG" + std::to_string(i + 1))), Eval(formulas[i])) << formulas[i];
}

// A table changed between two passes is searched as it is now.
TEST_F(LookupTest, IndexesFollowChangesBetweenPasses)
{
    Put({"AK1 =@MATCH(8;P1..P4;0)", "AK2 =@MATCH(4;P1..P4;0)", "AK3 =@VLOOKUP(\"x\";G1..H5;1)"});
    EXPECT_EQ(Shown(At("AK1")), "ERR");
    EXPECT_EQ(Shown(At("AK2")), "3");
    Put({"P2 8", "G2 'y"});
    Recalculate();
    EXPECT_EQ(Shown(At("AK1")), "1");
    EXPECT_EQ(Shown(At("AK2")), "3");
    EXPECT_EQ(Shown(At("AK3")), "ERR");
}

// A line that holds a formula is read cell by cell in every search, so that the values the pass
// gives its formulas are seen as they change.
TEST_F(LookupTest, LinesWithFormulasAreNotIndexed)
{
    Put({"AI1 1", "AI2 =@SUM(AI1;1)", "AI3 3"});
    CMRecalcAll();
    FMEvalPassBegin();
    EXPECT_EQ(ATLineIndex(At("AI1"), At("AI3")), nullptr);
    EXPECT_EQ(ATLineIndex(At("AI1"), At("AI3")), nullptr);
    EXPECT_EQ(ATLineIndex(At("P1"), At("P4")), nullptr) << "the first search reads the cells";
    ATLine* indexed = ATLineIndex(At("P1"), At("P4"));
    ASSERT_NE(indexed, nullptr);
    EXPECT_EQ(ATLineFindNumber(indexed, 3), 2);
    FMEvalPassEnd();
    // A new epoch forgets it.
    EXPECT_EQ(ATLineIndex(At("P1"), At("P4")), nullptr);
}

// The scripting side answers through the evaluator's table of the cell engine.
TEST_F(LookupTest, ScriptTestsAskTheScriptingSide)
{
    static const FMEvalHooks hooks{
        .isAddInName = [](const char* name) { return uint32_t(std::string(name) == "DOUBLE"); },
        .runScriptText =
            [](const char* text) { return uint16_t(std::string(text) == "run" ? 0x10000 + 7 : 0x10000); },
    };
    FMSetEvalHooks(&hooks);
    EXPECT_EQ(Eval("@SCRIPTNAMETEST(\"DOUBLE\")"), "1");
    EXPECT_EQ(Eval("@SCRIPTNAMETEST(\"OTHER\")"), "0");
    EXPECT_EQ(Eval("@ISADDIN(\"DOUBLE\")"), "1");
    EXPECT_EQ(Eval("@ISADDIN(C1)"), "0");
    EXPECT_EQ(Eval("@SCRIPTCOMMANDTEST(\"run\")"), "1");
    EXPECT_EQ(Eval("@SCRIPTCOMMANDTEST(\"stop\")"), "0") << "only the low 16 bits of the answer count";
    FMSetEvalHooks(nullptr);
}

// A name read through a text holds no use of its record once the evaluation ends, whatever it
// names; a deleted name's text gives ERR.
TEST_F(LookupTest, NamesThroughTextsLeaveNoUses)
{
    CMRefRecord range;
    CMRefHandle table = 0, cell = 0;
    ASSERT_EQ(CMNameDefine("TBL", CMRefMakeRange(&range, At("B1"), At("D3")), 0, &table, 1), 0u);
    ASSERT_EQ(CMNameDefine("ONE", CMRefMakeRange(&range, At("B2"), At("B2")), 0, &cell, 1), 0u);
    uint32_t tableUses = CMRefUseCount(table), cellUses = CMRefUseCount(cell);
    EXPECT_EQ(Eval("@VLOOKUP(5;@INDIRECT(\"TBL\");2)"), "30");
    EXPECT_EQ(Eval("@ROWS(@INDIRECT(\"tbl\"))"), "3");
    EXPECT_EQ(Eval("@INDIRECT(\"ONE\")"), "3");
    EXPECT_EQ(CMRefUseCount(table), tableUses);
    EXPECT_EQ(CMRefUseCount(cell), cellUses);
    EXPECT_EQ(EvalWithNameGone("@INDIRECT(\"GONE\")"), "ERR");
    EXPECT_EQ(EvalWithNameGone("@VLOOKUP(1;GONE;0)"), "ERR");
    EXPECT_EQ(EvalWithNameGone("@ROWS(GONE)"), "ERR");
    EXPECT_EQ(EvalWithNameGone("@ISRANGE(GONE)"), "0");
    EXPECT_EQ(EvalWithNameGone("@MATCH(1;GONE;0)"), "ERR");
    EXPECT_EQ(EvalWithNameGone("@INDEX(GONE;0;0)"), "ERR");
}

}  // namespace
