// Criteria matching and the range-driven @functions: the case table with the cell engine's value
// text lent (criteria read numbers as the text-to-number @function does), patterns over
// double-byte text, installed database hooks, value tables of more than one chunk and the general
// pool's figures around every body.
#include "testsupport/atfunc/sheet_fixture.h"

#include "cellengine/ceconvert.h"
#include "core/formula/fmvalueconv.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

class CriteriaTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        FMSetValueConvHooks(CEValueConvHooks());
        Put({
            "B1 3",   "B2 5",    "B3 7",  "C2 'x",  "C3 'apple",   "C4 '",      "D1 'Apple", "D2 'a",
            "D3 'ab", "D4 'b",   "D5 '*", "D6 'bz", "E1 'abxabcd", "E2 'xabcd", "F1 'a",     "F2 'bz",
            "F3 'c",  "G1 1",    "G2 2",  "G3 3",   "G4 4",        "H1 'x",     "H2 'y",     "H3 'x",
            "H4 'z",  "I1 '>=5", "J1 '5", "J2 5",   "J3 'five",    "L1 1",      "L2 #ERR",   "L3 #NA",
            "M1 1",   "M2 2",    "M3 3",  "M4 'x",  "N1 4",        "N2 5",      "N3 6",      "N4 7",
            "Q1 1",   "R1 2",    "Q2 3",  "R2 4",   "S1 0.1",      "S2 0.2",    "S3 0.3",    "S4 0.4",
            "T1 1",   "T2 2",    "T3 3",  "T4 4",   "U1 0.1",      "U2 0.2",    "U3 0.3",    "U4 0.39",
            "V1 1",   "V2 2",    "V3 3",  "V4 4",   "V5 5",        "V6 6",      "V7 7",      "V8 8",
            "V9 9",   "V10 10",  "W1 1",  "W2 2",   "W3 3",        "W4 4",      "W5 100",    "X1 7",
            "X2 7",
        });
    }
    void TearDown() override
    {
        FMSetValueConvHooks(nullptr);
        SheetTest::TearDown();
    }
};

TEST_F(CriteriaTest, CriteriaCases) { RunCases("criteria_cases.txt"); }

// A question mark stands for one character, also a double-byte one; wildcards inside a
// double-byte character are none.
TEST_F(CriteriaTest, PatternsTakeWholeCharacters)
{
    const std::string kanji = "\x10\x88\x9F";  // one character of three bytes in code page 1
    ATCriterion c;
    AtCritParseText("?b", &c);
    char folded[kATCritTextRoom];
    AtCritFoldText((kanji + "b").c_str(), folded, sizeof folded);
    EXPECT_EQ(AtWildcardCompare(c.kind, folded, c.pattern), 1u);
    AtCritParseText("??b", &c);
    EXPECT_EQ(AtWildcardCompare(c.kind, folded, c.pattern), 0u);
    AtCritParseText((kanji + "*").c_str(), &c);
    AtCritFoldText((kanji + "xyz").c_str(), folded, sizeof folded);
    EXPECT_EQ(AtWildcardCompare(c.kind, folded, c.pattern), 1u);
    AtCritFoldText("xyz", folded, sizeof folded);
    EXPECT_EQ(AtWildcardCompare(c.kind, folded, c.pattern), 0u);
}

// The wildcard comparison's orderings, where a text ends inside the pattern.
TEST_F(CriteriaTest, OrderingsWhereTheTextEnds)
{
    struct {
        const char* criterion;
        const char* text;
        uint32_t met;
    } cases[] = {
        {"<a?", "a", 1},   {"<=a?", "a", 1},  {">a?", "a", 0},   {">=a?", "a", 0},  {"<a?", "ab", 0},
        {"<=a?", "ab", 1}, {">a?", "ab", 0},  {">=a?", "ab", 1}, {"<>a?", "ab", 0}, {"<>a?", "a", 1},
        {"<a?c", "ab", 1}, {">a?c", "ab", 0}, {"<?", "", 1},     {">?", "", 0},     {"<>?", "", 1},
        {"=?", "", 0},     {"<*", "", 1},     {">*", "x", 1},    {"<b", "B", 0},    {"<=b", "B", 1},
    };
    for (const auto& c : cases) {
        ATCriterion criterion;
        AtCritParseText(c.criterion, &criterion);
        ASSERT_TRUE(criterion.text) << c.criterion;
        char folded[kATCritTextRoom];
        AtCritFoldText(c.text, folded, sizeof folded);
        EXPECT_EQ(AtWildcardCompare(criterion.kind, folded, criterion.pattern), c.met)
            << c.criterion << " " << c.text;
    }
}

int32_t gHookCount = -1;

// A hook body: takes its arguments, answers their number times ten.
void TenTimesCount(int32_t count)
{
    gHookCount = count;
    FMNStackDropN(uint32_t(count));
    NStackPushReal(10.0 * count);
}

TEST_F(CriteriaTest, InstalledHooksRunWithTheArguments)
{
    EXPECT_EQ(AtDbSetHook(TenTimesCount, 2), TenTimesCount);
    EXPECT_EQ(AtDbSetHook(TenTimesCount, 5), TenTimesCount) << "another index is ignored";
    EXPECT_EQ(Eval("@DBHOOKC(1;B1..B3;B1;2)"), "40");
    EXPECT_EQ(gHookCount, 4);
    EXPECT_EQ(Eval("@DBHOOKA(1;B1;2)"), "ERR");
    EXPECT_EQ(Eval("@DBHOOKB(B1)"), "ERR");
    EXPECT_EQ(Eval("@DBHOOKE(1)"), "ERR");
    AtDbSetHook(nullptr, 2);
    EXPECT_EQ(Eval("@DBHOOKC(1;B1..B3;B1;2)"), "ERR");
}

// More than 1000 distinct values are gathered in several chunks; the answers are those of the
// sorted values.
TEST_F(CriteriaTest, ValueTablesOfSeveralChunks)
{
    std::vector<double> values;
    for (uint32_t i = 0; i < 2600; ++i)
        values.push_back(double((i * 7919u) % 2503u) + (i % 3 == 0 ? 0.5 : 0.0));
    values.push_back(1234.5), values.push_back(1234.5), values.push_back(1234.5), values.push_back(1234.5);
    for (uint32_t i = 0; i < values.size(); ++i) {
        double x = values[i];
        ASSERT_EQ(CMPutNumber(CMAddrMake(30, i, 0), &x), 0u);
    }
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    size_t n = sorted.size(), k = size_t(double(n) * 0.3 / 2), m = n - 2 * k;
    double mean = std::accumulate(sorted.begin() + long(k), sorted.begin() + long(k + m), 0.0) / double(m);
    std::string range = "AE1..AE" + std::to_string(n);
    EXPECT_NEAR(std::stod(Eval("@TRIMMEDMEAN(" + range + ";0.3)")), mean, 1e-9);
    EXPECT_EQ(Eval("@MOSTFREQUENT(" + range + ")"), "1234.5");
}

// The value tables come from the general pool and go back on every path; without memory for
// them the result is ERR.
TEST_F(CriteriaTest, GeneralPoolReturnsToItsStart)
{
    const char* formulas[] = {
        "@TRIMMEDMEAN(V1..V10;0.2)", "@TRIMMEDMEAN(L1..L3;0.2)", "@TRIMMEDMEAN(V1..V10;2)",
        "@MOSTFREQUENT(1;2;2)",      "@MOSTFREQUENT(1;2)",       "@MOSTFREQUENT(L1..L3)",
    };
    SpendKernelReserve();
    for (const char* formula : formulas) ExpectPoolReturns(formula, "ERR");
}

}  // namespace
