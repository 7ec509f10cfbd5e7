// The opcode list against the layout of compiled code: every element's length and stack effect,
// and the store's walks of the database engine's criteria code, which only this list describes.
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcode.h"

namespace {

// Element lengths and stack effects as the layout of compiled code gives them; length -1 is
// a text with its NUL.
struct Row {
    uint8_t op;
    int length, taken, left;
};
constexpr Row kLayout[] = {
    {0, 9, 0, 1},  {1, 6, 0, 1},   {2, 5, 0, 1},   {3, 1, 0, 0},   {4, 1, 1, 1},   {5, 5, 0, 1},
    {6, -1, 0, 1}, {7, 5, 0, 1},   {8, 5, 0, 1},   {9, 5, 0, 1},   {10, 6, 0, 1},  {11, 9, 0, 1},
    {12, 5, 0, 1}, {13, 5, 0, 1},  {14, 1, 1, 1},  {15, 1, 2, 1},  {16, 1, 2, 1},  {17, 1, 2, 1},
    {18, 1, 2, 1}, {19, 1, 2, 1},  {20, 1, 2, 1},  {21, 1, 2, 1},  {22, 1, 2, 1},  {23, 1, 2, 1},
    {24, 1, 2, 1}, {25, 1, 2, 1},  {26, 1, 2, 1},  {27, 1, 2, 1},  {28, 1, 1, 1},  {29, 1, 1, 1},
    {30, 1, 2, 1}, {215, 5, 0, 1}, {216, 5, 0, 1}, {217, 1, 2, 1}, {218, 9, 0, 1}, {219, 1, 2, 1},
};

TEST(OpcodeListTest, EveryElementHasItsLayoutLengthAndStackEffect)
{
    for (const Row& r : kLayout) {
        const CMOpShape& s = kCMOpShapes[r.op];
        EXPECT_EQ(s.length, r.length < 0 ? kCMLengthText : r.length) << int(r.op);
        EXPECT_EQ(s.taken, r.taken) << int(r.op);
        EXPECT_EQ(s.left, r.left) << int(r.op);
    }
    // Parentheses and unary plus leave their operand as it is.
    for (uint32_t op = 0; op < 256; ++op)
        EXPECT_EQ((kCMOpShapes[op].what & kCMOpPassThrough) != 0, op == 4 || op == 29) << op;
    // 31 to 214 are @function numbers measured by their attribute bytes, but the add-in call,
    // which carries its name; 220 to 255 are no opcodes.
    for (uint32_t op = 31; op < 256; ++op) {
        const CMOpShape& s = kCMOpShapes[op];
        if (op == 122) {
            EXPECT_EQ(s.length, kCMLengthAddIn);
            EXPECT_EQ(s.taken, kCMTakesCountByte);
        } else if (op <= 214) {
            EXPECT_EQ(s.length, kCMLengthFunction) << op;
            EXPECT_EQ(s.taken, kCMTakesFunction) << op;
        }
        EXPECT_EQ(s.what, op <= 214 ? kCMOpFunction : op <= 219 ? kCMOpDatabase : 0) << op;
    }
    EXPECT_EQ(kCMOpIf, 59);
    EXPECT_EQ(kCMOpDays360, 214);
}

class OpcodeWalkTest : public FormulaTest {};

Code Date(double serial)
{
    Code c = Num(serial);
    c[0] = 218;
    return c;
}

TEST_F(OpcodeWalkTest, TheStoreWalksCriteriaCodeByTheList)
{
    // The database engine's codes have lengths of their own; the rest are the engine's to give.
    EXPECT_EQ(CMCodeElemLengthEx(Word5(215, 7).data()), 5u);
    EXPECT_EQ(CMCodeElemLengthEx(Word5(216, 7).data()), 5u);
    EXPECT_EQ(CMCodeElemLengthEx(Op(217).data()), 1u);
    EXPECT_EQ(CMCodeElemLengthEx(Date(2.5).data()), 9u);
    EXPECT_EQ(CMCodeElemLengthEx(Op(219).data()), 1u);

    struct Case {
        Code element;
        uint32_t arity;
        int32_t effect;
    };
    const Case cases[] = {
        {Word5(215, 7), 0, 1},
        {Word5(216, 7), 0, 1},
        {Op(217), 2, -1},
        {Date(2.5), 0, 1},
        {Op(219), 2, -1},
        {Num(2.5), 0, 1},
        {Op(4), 1, 0},
        {Op(14), 1, 0},
        {Op(15), 2, -1},
        {Op(28), 1, 0},
        {Op(29), 1, 0},
        {Op(30), 2, -1},
        {{122, 0, 2, 0, '@', 0}, 0, 1},  // an add-in without arguments is an operand
        {{122, 3, 2, 0, '@', 0}, 3, -2},
        {{166, 1}, 0, 1},
        {Op(40), 2, -1},  // the test engine's function of two arguments
        {{41, 4}, 4, -3},  // and its function of any count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMCodeArity(c.element.data()), c.arity) << int(c.element[0]);
        EXPECT_EQ(CMCodeEffect(c.element.data()), c.effect) << int(c.element[0]);
    }

    // A join of a field with a date: the field, the date, then the join taking both.
    Code code;
    Append(code, {Word5(215, 1), Date(30000), Op(217), End()});
    const uint8_t* field = code.data();
    const uint8_t* date = field + 5;
    const uint8_t* join = date + 9;
    const uint8_t* start = field;
    EXPECT_EQ(CMCodeSplitOperands(&start, join), date);
    EXPECT_EQ(start, field);
    EXPECT_EQ(CMCodeSubexprEnd(field), join);
    EXPECT_EQ(CMCodeSubexprEndOpcode(join), 3);
}

}  // namespace
