// List statistics over stretches of stored numbers, which the walks hand over in one piece, and
// sums of products read down the columns' blocks: the results are those of the cells one by
// one, to the last bit, in the cells' order of adding.
#include "testsupport/atfunc/atfunc_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class StatRunsTest : public AtFuncTest {
protected:
    // The numbers into column c from row 501 on, across a block boundary.
    static void Column(uint32_t c, const std::vector<double>& numbers)
    {
        for (uint32_t i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(CMPutNumber(CMAddrMake(c, 500 + i, 0), &numbers[i]), 0u) << c << " " << i;
    }
    static std::string Range(uint32_t c, size_t n)
    {
        std::string letter(1, char('A' + c));
        return letter + "501.." + letter + std::to_string(500 + n);
    }
    static std::string List(uint32_t c, size_t n)
    {
        std::string list;
        for (size_t i = 0; i < n; ++i)
            list += (i ? ";" : "") + std::string(1, char('A' + c)) + std::to_string(501 + i);
        return list;
    }
    // A formula's number with every bit shown, or its ERR, NA or text.
    static std::string Exact(const std::string& formula)
    {
        Compiled code = Compile(formula, false);
        if (code.result) return "compile " + std::to_string(code.result);
        FMEvalFormula(code.code.data());
        std::string value = Describe();
        if (FMNStackClassifyTop() == kFMTagNumber) {
            char bits[40];
            std::snprintf(bits, sizeof bits, "%a", FMNStackAt(0)->number);
            value = bits;
        }
        FMNStackDrop();
        FMFormulaReleaseRefs(kCell, code.code.data());
        return value;
    }
};

std::vector<double> Repeated(std::vector<double> pattern, size_t n)
{
    std::vector<double> out;
    while (out.size() < n) out.push_back(pattern[out.size() % pattern.size()]);
    return out;
}

struct NamedColumn {
    const char* name;
    std::vector<double> numbers;
};

// Columns whose sums come out otherwise when added in another order or in doubles.
const NamedColumn kColumns[] = {
    {"integers", Repeated({3, -7000, 12345, 40, -1, 0, 250001}, 30)},
    {"fractions", Repeated({0.1, 1.0 / 3, -2.5, 1e-9}, 30)},
    {"past 2^53", Repeated({9007199254740992.0, 1, -9007199254740992.0, 1}, 30)},
    {"half of 2^52 each", {2251799813685248.0, -2251799813685248.0}},
    {"below 2^53", Repeated({4503599627370497.0, 4503599627370497.0, -4503599627370496.0}, 30)},
    {"lost in extended precision", Repeated({1e20, 1, -1e20}, 30)},
    {"squares past the largest double", Repeated({1e200, -1e200, 3e199, -7e180}, 30)},
    {"lost in doubles", {1, 0, 0, 0, 0x1p-60, 0, 0, 0, -1}},
    {"lost in doubles after the last four",
     [] {
         std::vector<double> v = Repeated({2, -2}, 28);
         v.insert(v.end(), {1, 0x1p-60, -1});
         return v;
     }()},
};

// Infinities stay numbers in the store (a NaN becomes an ERR cell), and stand for ERR.
const NamedColumn kNotFinite[] = {
    {"infinities", {1, HUGE_VAL, 2, -HUGE_VAL, 3}},
    {"an infinity among integers", Repeated({1, 2, 3, HUGE_VAL, 5}, 10)},
};

TEST_F(StatRunsTest, SumsAddInTheCellsOrder)
{
    for (uint32_t c = 0; c < std::size(kColumns); ++c) {
        const auto& numbers = kColumns[c].numbers;
        Column(12 + c, numbers);
        // From a running sum of 0, ones with bits below the integers' reach, and one too large
        // for exact lanes; the base is taken away again at the end (L1 and L2).
        for (long double base : {0.0L, 1.0L / 3, 0.5L + 0x1p-13L, 1e20L}) {
            double first = double(base), last = -first;
            ASSERT_EQ(CMPutNumber(CMAddrMake(11, 0, 0), &first), 0u);
            ASSERT_EQ(CMPutNumber(CMAddrMake(11, 1, 0), &last), 0u);
            long double sum = first;
            for (double x : numbers) sum += x;
            sum += last;
            char expected[40];
            std::snprintf(expected, sizeof expected, "%a", double(sum));
            EXPECT_EQ(Exact("@SUM(L1;" + Range(12 + c, numbers.size()) + ";L2)"), expected)
                << kColumns[c].name << " from " << first;
        }
    }
}

TEST_F(StatRunsTest, BodiesGiveWhatTheCellsOneByOneGive)
{
    const char* bodies[] = {"@SUM", "@AVG",  "@PUREAVG", "@COUNT", "@PURECOUNT", "@MIN",    "@MAX",
                            "@VAR", "@VARS", "@STD",     "@STDS",  "@PUREVARS",  "@PUREMAX"};
    constexpr size_t kListed = 30;
    std::vector<const NamedColumn*> columns;
    for (const auto& c : kColumns) columns.push_back(&c);
    for (const auto& c : kNotFinite) columns.push_back(&c);
    for (uint32_t c = 0; c < columns.size(); ++c) {
        Column(12 + c, columns[c]->numbers);
        size_t n = std::min(kListed, columns[c]->numbers.size());
        // Alone and before the NA of A5, which an infinity (ERR) must outrank.
        for (const char* body : bodies)
            for (const char* after : {"", ";A5"}) {
                std::string range = body + ("(" + Range(12 + c, n) + after + ")");
                std::string list = body + ("(" + List(12 + c, n) + after + ")");
                EXPECT_EQ(Exact(range), Exact(list)) << columns[c]->name << ": " << range;
            }
    }
}

// The sum of products of two ranges is what the stack makes of their cells position by
// position: the products of the second range's cells by the first's, added in the walk's order
// from 0 in doubles, here written out as one expression.
TEST_F(StatRunsTest, SumsOfProductsAddTheCellsProductsInOrder)
{
    constexpr size_t kRows = 24;
    std::vector<const NamedColumn*> columns;
    for (const auto& c : kColumns) columns.push_back(&c);
    for (const auto& c : kNotFinite) columns.push_back(&c);
    for (uint32_t c = 0; c < columns.size(); ++c) {
        // Partners whose products lose digits unless added in order.
        std::vector<double> numbers = Repeated(columns[c]->numbers, kRows);
        std::vector<double> partners = Repeated({1e16, 1, 1, -1e16, 3, 0.1}, kRows);
        Column(12, numbers);
        Column(13, partners);
        std::string expression = "0";
        for (size_t i = 0; i < kRows; ++i)
            expression += "+N" + std::to_string(501 + i) + "*M" + std::to_string(501 + i);
        EXPECT_EQ(Exact("@SUMPRODUCT(" + Range(12, kRows) + ";" + Range(13, kRows) + ")"),
                  Exact("+" + expression))
            << columns[c]->name;
    }
    // Every kind of cell among the numbers, a row with no cell, and two columns of each range.
    double one = 1.5, big = 1e300;
    Column(12, Repeated({0.1, 1.0 / 3, -2.5, 1e-9}, kRows));
    Column(13, Repeated({1e20, 1, -1e20}, kRows));
    Column(14, Repeated({one, -2, 3}, kRows));
    Column(15, Repeated({0.1, 7}, kRows));
    ASSERT_EQ(CMPutLabel(CMAddrMake(12, 503, 0), "t", '\''), 0u);
    ASSERT_EQ(CMPutError(CMAddrMake(13, 506, 0), kCMValueNA), 0u);
    ASSERT_EQ(CMCellErase(CMAddrMake(12, 510, 0), 1), 0u);
    ASSERT_EQ(CMCellErase(CMAddrMake(13, 510, 0), 1), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(12, 512, 0), &big), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(13, 512, 0), &big), 0u);
    std::string expression = "0";
    for (const char* pair : {"MO", "NP"})
        for (size_t i = 0; i < kRows; ++i)
            expression += "+" + std::string(1, pair[1]) + std::to_string(501 + i) + "*" +
                          std::string(1, pair[0]) + std::to_string(501 + i);
    // Each change makes the result of another class: the NA cell, then an ERR cell that outranks
    // it, then the product past the largest double alone, then numbers only.
    auto same = [&](const char* what) {
        std::string expected = Exact("+" + expression);
        EXPECT_EQ(Exact("@SUMPRODUCT(M501..N524;O501..P524)"), expected) << what;
        return expected;
    };
    EXPECT_EQ(same("an NA cell"), "NA");
    ASSERT_EQ(CMPutError(CMAddrMake(15, 520, 0), kCMValueErr), 0u);
    EXPECT_EQ(same("an ERR cell"), "ERR");
    ASSERT_EQ(CMCellErase(CMAddrMake(13, 506, 0), 1), 0u);
    ASSERT_EQ(CMCellErase(CMAddrMake(15, 520, 0), 1), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(14, 512, 0), &big), 0u);
    EXPECT_EQ(same("a product past the largest double"), "ERR");
    ASSERT_EQ(CMCellErase(CMAddrMake(12, 512, 0), 1), 0u);
    EXPECT_NE(same("numbers, a label and no cells").find("0x"), std::string::npos);
}

}  // namespace
