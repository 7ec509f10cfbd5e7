// The value stack on its own: conversions, the equality tolerance, string ownership, the
// temporaries of an evaluation and the refused push of a full stack.
#include "testsupport/formula/eval_fixture.h"

#include <cstring>

namespace {

TEST_F(EvalTest, PopConversions)
{
    struct {
        double x;
        int32_t popInt, popNumber, popRounded;
    } cases[] = {
        {40000, -32768, 40000, 40000},
        {-2.7, -2, -2, -3},
        {2.5, 2, 2, 2},
        {-32768, -32768, -32768, -32768},
        {32767.9, 32767, 32767, 32768},
        {3e9, -32768, INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        NStackPushReal(c.x);
        EXPECT_EQ(NStackPopInt(), c.popInt);
        NStackPushReal(c.x);
        EXPECT_EQ(FMNStackPopNumber(), c.popNumber);
        NStackPushReal(c.x);
        EXPECT_EQ(FMNStackPopInt(), c.popRounded);
    }
    FMNStackPushNA();
    EXPECT_EQ(FMNStackPopNumber(), INT32_MIN);
}

TEST_F(EvalTest, PopValueKinds)
{
    double x;
    FMNStackPushErr();
    EXPECT_EQ(FMNStackPopValue(&x), 192u);
    FMNStackPushNA();
    EXPECT_EQ(FMNStackPopValue(&x), 208u);
    FMNStackPushBlank();
    EXPECT_EQ(FMNStackPopValue(&x), 0u);
    FMNStackPushString("t");
    EXPECT_EQ(FMNStackPopValue(&x), 1u);
    EXPECT_EQ(x, 0.0);
    NStackPushReal(1e308);
    NStackPushReal(10);
    FMNStackMul();
    EXPECT_EQ(FMNStackPopValue(&x), 192u) << "an overflow is ERR once classified";
}

TEST_F(EvalTest, EqualityTolerance)
{
    struct {
        double second, top;
        int sign;
    } cases[] = {
        {1.0, std::nextafter(1.0, 2.0), 0},
        {1.0 + std::ldexp(1.0, -50), 1.0, -1},
        {0.0, 5e-324, 1},
        {-1.0, -std::nextafter(1.0, 2.0), 0},
        {1.0, -1.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        NStackPushReal(c.second);
        NStackPushReal(c.top);
        EXPECT_EQ(FMCompareNumbers(), c.sign);
        FMNStackDrop2();
    }
}

TEST_F(EvalTest, SortOrderOfKinds)
{
    // blank < string < NA < number < ERR
    auto pushers = {FMNStackPushBlank, +[] { FMNStackPushStringRef("z"); }, FMNStackPushNA,
                    +[] { NStackPushReal(-1e300); }, FMNStackPushErr};
    std::vector<void (*)()> order(pushers);
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = 0; j < order.size(); ++j) {
            order[i]();
            order[j]();
            int expected = j > i ? 1 : j < i ? -1 : 0;
            if (i == j && i == 0) expected = 0;
            EXPECT_EQ(FMNStackCompare(1), expected) << i << " below " << j;
            FMNStackDrop2();
        }
}

// The data sort's order: the kinds' order unless plain; blanks last or numbers first when asked.
TEST_F(EvalTest, SortCompareFlags)
{
    struct Case {
        const char* id;
        void (*second)();
        void (*top)();
        bool plain, blanksLast, numbersFirst;
        int expected;
    };
    auto blank = FMNStackPushBlank;
    auto text = +[] { FMNStackPushStringRef("a"); };
    auto textB = +[] { FMNStackPushStringRef("B"); };
    auto number = +[] { NStackPushReal(5); };
    auto na = FMNStackPushNA;
    const Case cases[] = {
        {"blank before a number", blank, number, false, false, false, 1},
        {"blanks last", blank, number, false, true, false, -1},
        {"blanks last, the blank on top", number, blank, false, true, false, 1},
        {"a string before a number", text, number, false, false, false, 1},
        {"numbers first", text, number, false, false, true, -1},
        {"numbers before NA", na, number, false, false, true, -1},
        {"plain keeps the kinds' order", blank, number, true, true, true, 1},
        {"texts by collation", text, textB, false, false, false, 1},
        {"two NA are equal", na, na, false, false, false, 0},
    };
    for (const Case& c : cases) {
        c.second();
        c.top();
        EXPECT_EQ(FMNStackSortCompare(c.plain, c.blanksLast, c.numbersFirst), c.expected) << c.id;
        FMNStackDrop2();
    }
}

TEST_F(EvalTest, SwapExchangesTheTwoTopEntries)
{
    NStackPushReal(1);
    FMNStackPushStringRef("x");
    NStackSwap();
    EXPECT_EQ(Describe(), "1");
    FMNStackDrop();
    EXPECT_EQ(Describe(), "\"x\"");
    FMNStackDrop();
}

TEST_F(EvalTest, OwnedCopiesAreSeparate)
{
    FMNStackPushString("text");
    EXPECT_EQ(FMNStackPushCopy(0), kFMTagOwned);
    EXPECT_NE(FMNStackStringAt(0), FMNStackStringAt(1));
    char* popped = FMNStackPopString();
    ASSERT_NE(popped, nullptr);
    EXPECT_STREQ(popped, "text");
    CMStrPoolFreeString(popped);
    FMNStackDrop();
    // A borrowed text is copied when it is popped.
    const char literal[] = "lit";
    FMNStackPushStringRef(literal);
    popped = FMNStackPopString();
    EXPECT_NE(popped, literal);
    EXPECT_STREQ(popped, "lit");
    CMStrPoolFreeString(popped);
}

TEST_F(EvalTest, PackedForms)
{
    NStackPushReal(1);
    EXPECT_EQ(packNumber(), 0x40u);
    NStackPushReal(0.5);
    EXPECT_EQ(packNumber(), (5u << 6) | 0x11);
    NStackPushReal(1e30);
    EXPECT_EQ(packNumber(), 0u);
    EXPECT_EQ(FMNStackDepth(), 1u) << "a number without a packed form stays";
    FMNStackDrop();
    FMNStackPushPackedShort(0xFFFE);
    EXPECT_EQ(FMNStackAt(0)->number, -1);
    FMNStackDrop();
    struct {
        double x, y;
        const char* result;
    } remainders[] = {{10, 3, "1"}, {-10, 3, "-1"}, {1, 0, "ERR"}, {0.3, 0.1, "0"}};
    for (const auto& c : remainders) {
        NStackPushReal(c.x);
        NStackPushReal(c.y);
        FMNStackRemainder();
        EXPECT_EQ(Describe(), c.result) << c.x << " mod " << c.y;
        FMNStackDrop();
    }
}

TEST_F(EvalTest, FullStackRefusesPushes)
{
    uint32_t overflows = FMNStackOverflows();
    for (uint32_t i = 0; i < kFMStackCapacity + 3; ++i) FMNStackPushOne();
    EXPECT_EQ(FMNStackDepth(), kFMStackCapacity);
    EXPECT_EQ(FMNStackOverflows(), overflows + 3);
    // A formula evaluated on a full stack cannot run; nothing is written past the end.
    FMNStackDropN(4);
    EXPECT_EQ(Eval("1+2+3"), "ERR");
    FMNStackDropN(FMNStackDepth());
}

// A label read through a temporary range stays readable after the temporaries go.
TEST_F(EvalTest, LabelResultOutlivesTemporaries)
{
    static const FMEvalHooks hooks = {.fieldCell = [](uint32_t, CMCellAddr* out) {
        *out = kLabel;
        return true;
    }};
    FMSetEvalHooks(&hooks);
    const FMCode code[] = {215, 1, 0, 0, 0, kFMOpEnd};
    uint32_t live = CMRefLiveCount();
    FMEvalFormula(code);
    FMSetEvalHooks(nullptr);
    EXPECT_EQ(CMRefLiveCount(), live) << "the temporary range was released";
    ASSERT_EQ(FMNStackClassifyTop(), kFMTagOwned);
    EXPECT_STREQ(FMNStackStringAt(0), "abc");
    FMNStackDrop();
}

}  // namespace

namespace {

TEST_F(EvalTest, FixedPointWords)
{
    FMNStackPushFixed16(0x00018000);
    EXPECT_DOUBLE_EQ(FMNStackAt(0)->number, 1 + 32768 / 65535.0);
    FMNStackDrop();
    FMNStackPushFixed16(0xFFFF8000);
    EXPECT_DOUBLE_EQ(FMNStackAt(0)->number, -32768 / 65535.0);
    uint32_t word;
    FMNStackPopFixed16(&word);
    EXPECT_EQ(word, 0xFFFF8000u) << "the round trip";
    NStackPushReal(-0.5);
    FMNStackPopFixed16(&word);
    EXPECT_EQ(word, 0xFFFF8000u);
    NStackPushReal(0.29 * 100);
    FMNStackPopFixed16(&word);
    EXPECT_EQ(word >> 16, 29u) << "the integer part is truncated after the nudge";
}

TEST_F(EvalTest, ResultsPoppedForCells)
{
    double x;
    char* text;
    CMRefHandle ref;
    NStackPushReal(2);
    EXPECT_EQ(FMNStackPopToCell(&x, &text, &ref), 1u);
    EXPECT_EQ(x, 2);
    FMNStackPushString("s");
    ASSERT_EQ(FMNStackPopToCell(&x, &text, &ref), 224u);
    EXPECT_STREQ(text, "s");
    CMStrPoolFreeString(text);
    FMNStackPushNA();
    EXPECT_EQ(FMNStackPopToCell(&x, &text, &ref), 208u);
    NStackPushReal(INFINITY);
    EXPECT_EQ(FMNStackPopToCell(&x, &text, &ref), 192u);
    FMNStackPushRange(7, FMErrValue());
    EXPECT_EQ(FMNStackPopToCell(&x, &text, &ref), 0u);
    EXPECT_EQ(ref, 7u);
}

TEST_F(EvalTest, PatternChecks)
{
    // NStackCheckPatJ takes three or four arguments, the first a range.
    FMNStackPushRange(0, 0.0);
    FMNStackPushOne();
    FMNStackPushStringRef("a");
    EXPECT_EQ(NStackCheckPatJ(3), 1u);
    EXPECT_EQ(NStackCheckPatJ(2), 0u);
    EXPECT_EQ(Describe(), "ERR") << "a count it does not take";
    FMNStackDropN(FMNStackDepth());
    FMNStackPushNA();
    FMNStackPushOne();
    FMNStackPushOne();
    EXPECT_EQ(NStackCheckPatJ(3), 0u);
    EXPECT_EQ(FMNStackDepth(), 1u);
    EXPECT_EQ(Describe(), "NA") << "every misfit was NA";
    FMNStackDrop();
}

}  // namespace
