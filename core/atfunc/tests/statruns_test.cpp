// List statistics over stretches of stored numbers, which the walks hand over in one piece, and
// sums of products read down the columns' blocks: sums come out as the exact sum of the terms
// rounded once, ranges give what their cells one by one give, and ERR and NA come out as the
// stack makes them.
#include "core/cellmgr/cmevalcell.h"
#include "testsupport/atfunc/atfunc_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// The exact sum of doubles in fixed point (bit 0 weighs 2^-1100, two's complement in 64-bit
// words), rounded once to the nearest double, ties to even.
class ExactSum {
public:
    void Add(double x)
    {
        if (x == 0) return;
        int e;
        double m = std::frexp(std::fabs(x), &e);
        uint64_t digits = uint64_t(std::ldexp(m, 53));
        int at = e - 53 + kLow;
        if (at < 0) {
            // A subnormal: its digits end in as many zeros.
            digits >>= -at;
            at = 0;
        }
        uint64_t part[kWords] = {};
        part[at / 64] = digits << (at % 64);
        if (at % 64) part[at / 64 + 1] = digits >> (64 - at % 64);
        if (x < 0) Negate(part);
        uint64_t carry = 0;
        for (int i = 0; i < kWords; ++i) {
            uint64_t w = words_[i] + part[i];
            uint64_t c = w < part[i];
            words_[i] = w + carry;
            carry = c | (words_[i] < w);
        }
    }
    double Rounded() const
    {
        uint64_t w[kWords];
        std::memcpy(w, words_, sizeof w);
        bool negative = w[kWords - 1] >> 63;
        if (negative) Negate(w);
        int top = -1;
        for (int i = kWords * 64 - 1; i >= 0 && top < 0; --i)
            if (Bit(w, i)) top = i;
        if (top < 0) return 0;
        // The lowest bit a double keeps: 53 below the top, or that of the smallest subnormal.
        int low = std::max(top - 52, kLow - 1074);
        uint64_t q = 0;
        for (int i = top; i >= low; --i) q = q << 1 | Bit(w, i);
        bool half = low > 0 && Bit(w, low - 1), below = false;
        for (int i = 0; i + 1 < low; ++i) below |= Bit(w, i);
        if (half && (below || (q & 1))) ++q;
        double r = std::ldexp(double(q), low - kLow);
        return negative ? -r : r;
    }

private:
    static constexpr int kLow = 1100, kWords = 36;
    static bool Bit(const uint64_t* w, int i) { return w[i / 64] >> (i % 64) & 1; }
    static void Negate(uint64_t* w)
    {
        uint64_t carry = 1;
        for (int i = 0; i < kWords; ++i) {
            w[i] = ~w[i] + carry;
            carry = carry && w[i] == 0;
        }
    }
    uint64_t words_[kWords] = {};
};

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

// Zeros up to the first block's end, then a block whose first terms are unlike the rest.
std::vector<double> AfterZeros(std::vector<double> first, std::vector<double> rest)
{
    std::vector<double> out(12, 0.0);
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::vector<double> Growing(size_t n)
{
    std::vector<double> out;
    for (size_t i = 1; i <= n; ++i) out.push_back((i % 2 ? 1.0 : -1.1) * double(i) * double(i) * double(i));
    return out;
}

// Sums that cancel, mix huge and tiny values or run long.
struct HardSum {
    const char* name;
    std::vector<double> numbers;
};
const HardSum kHardSums[] = {
    {"large integers cancelling", Repeated({1e20, 1, -1e20}, 300)},
    {"past 2^53", Repeated({9007199254740992.0, 1, -9007199254740992.0, 1}, 300)},
    {"fractions", Repeated({0.1, 1.0 / 3, -2.5, 1e-9}, 300)},
    {"a bit lost in doubles", {1, 0, 0, 0, 0x1p-60, 0, 0, 0, -1}},
    {"huge and tiny", Repeated({1e300, 1e-300, -1e300, 3e-300}, 300)},
    {"tiny ones between huge ones cancelling", Repeated({1e300, -1e300, 1e-300}, 300)},
    {"past the largest double on the way", Repeated({1.5e308, 1.5e308, -1.4e308, -1.5e308}, 40)},
    {"subnormals", Repeated({4.9e-324, 1e-310, -0.7e-310, 2.5e-323}, 300)},
    {"many terms", Repeated({0.1, 1.0 / 3, 1e-7, 2.0 / 3}, 20000)},
    {"magnitudes growing block by block", Growing(3000)},
    {"cancelling to nothing", Repeated({0.1, -0.1, 1e10, -1e10}, 400)},
    {"first terms of a block far below the rest",
     AfterZeros(Repeated({1e-3, 3e-3}, 40), Repeated({1e9, 0.1, -1e9 + 1, 1.0 / 3}, 600))},
    {"first terms of a block far above the rest",
     AfterZeros(Repeated({1e12, -1e12 + 1e-3}, 32), Repeated({1e-3, 1.0 / 3, -2e-3}, 600))},
};

// The exact sum of the terms rounded once, as "%a" prints it.
std::string ExactlyRounded(const std::vector<double>& terms)
{
    ExactSum exact;
    for (double x : terms) exact.Add(x);
    char text[40];
    std::snprintf(text, sizeof text, "%a", exact.Rounded());
    return text;
}

TEST_F(StatRunsTest, SumsAreTheExactSumRounded)
{
    for (const HardSum& c : kHardSums) {
        uint32_t n = uint32_t(c.numbers.size());
        // Scaled by partners that make the products round.
        std::vector<double> partners = Repeated({1, 3, 0.1, -7, 1.0 / 3}, n);
        Column(12, c.numbers);
        Column(13, partners);
        std::vector<double> products, squares;
        for (uint32_t i = 0; i < n; ++i) {
            products.push_back(partners[i] * c.numbers[i]);
            squares.push_back(c.numbers[i] * c.numbers[i]);
        }
        struct {
            std::string formula;
            const std::vector<double>& terms;
        } sums[] = {
            {"@SUM(" + Range(12, n) + ")", c.numbers},
            {"@SUMPRODUCT(" + Range(12, n) + ";" + Range(13, n) + ")", products},
            {"@SUMSQ(" + Range(12, n) + ")", squares},
        };
        for (const auto& sum : sums) {
            // Squares past the largest double are ERR.
            bool finite =
                std::all_of(sum.terms.begin(), sum.terms.end(), [](double x) { return std::isfinite(x); });
            EXPECT_EQ(Exact(sum.formula), finite ? ExactlyRounded(sum.terms) : "ERR")
                << c.name << ": " << sum.formula;
        }
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t column : {12u, 13u}) ASSERT_EQ(CMCellErase(CMAddrMake(column, 500 + i, 0), 1), 0u);
    }
}

// A sum gives the same bits again after sums of other magnitudes, and a list of cells what
// the range gives.
TEST_F(StatRunsTest, SumsAreTheSameOnEveryEvaluation)
{
    Column(12, kHardSums[2].numbers);
    Column(13, kHardSums[4].numbers);
    std::string fractions = "@SUM(" + Range(12, 1200) + ")",
                products = "@SUMPRODUCT(" + Range(12, 1200) + ";" + Range(13, 1200) + ")";
    std::string first = Exact(fractions), firstProducts = Exact(products);
    EXPECT_NE(Exact("@SUM(" + Range(13, 1200) + ")"), first);
    EXPECT_EQ(Exact(fractions), first);
    EXPECT_EQ(Exact(products), firstProducts);
    EXPECT_EQ(Exact("@SUM(" + List(12, 40) + ")"), Exact("@SUM(" + Range(12, 40) + ")"));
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

// The exact sum of the cells' products rounded once, the products rounded as the stack rounds
// them; ERR, NA and a sum past the largest double as the stack makes them of the cells position
// by position, here written out as one expression.
TEST_F(StatRunsTest, SumsOfProductsAreExactWithTheStacksErrors)
{
    constexpr size_t kRows = 24;
    std::vector<const NamedColumn*> columns;
    for (const auto& c : kColumns) columns.push_back(&c);
    for (const auto& c : kNotFinite) columns.push_back(&c);
    for (uint32_t c = 0; c < columns.size(); ++c) {
        // Partners whose products lose digits unless added exactly.
        std::vector<double> numbers = Repeated(columns[c]->numbers, kRows);
        std::vector<double> partners = Repeated({1e16, 1, 1, -1e16, 3, 0.1}, kRows);
        Column(12, numbers);
        Column(13, partners);
        std::string expression = "0";
        std::vector<double> products;
        bool finite = true;
        for (size_t i = 0; i < kRows; ++i) {
            expression += "+N" + std::to_string(501 + i) + "*M" + std::to_string(501 + i);
            products.push_back(partners[i] * numbers[i]);
            finite &= std::isfinite(products.back());
        }
        std::string got = Exact("@SUMPRODUCT(" + Range(12, kRows) + ";" + Range(13, kRows) + ")");
        EXPECT_EQ(got, finite ? ExactlyRounded(products) : Exact("+" + expression)) << columns[c]->name;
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
    // Numbers, a label and no cells: the label and the absent cells count as 0.
    std::vector<double> products;
    for (const char* pair : {"MO", "NP"})
        for (uint32_t i = 0; i < kRows; ++i) {
            double x = 0, y = 0;
            CMCellNumberAt(CMAddrMake(uint32_t(pair[0] - 'A'), 500 + i, 0), &x);
            CMCellNumberAt(CMAddrMake(uint32_t(pair[1] - 'A'), 500 + i, 0), &y);
            products.push_back(y * x);
        }
    EXPECT_EQ(Exact("@SUMPRODUCT(M501..N524;O501..P524)"), ExactlyRounded(products));
}

}  // namespace
