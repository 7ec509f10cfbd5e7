// Walking compiled code: element lengths, the depth check and the release walk.
#include "testsupport/formula/formula_fixture.h"

#include <cstring>

namespace {

// Checks the functions that step through compiled code element by element: the length of one
// element, the count of pending values, the search for an end and the release of range records.
// The code is partly built by hand and partly compiled, then altered in place to imitate what
// happens to a stored formula.
class CodeTest : public FormulaTest {};

TEST_F(CodeTest, ElementLengths)
{
    struct Case {
        std::vector<uint8_t> element;
        uint32_t length;
    };
    // Elements of fixed size are given by opcode alone, so their length must come from the opcode
    // without reading operands. A string is measured to its zero: opcode, two letters and zero
    // make 4.
    const Case cases[] = {
        {{kFMOpNumber}, 9},
        {{kFMOpReserved}, 9},
        {{kFMOpCell}, 6},
        {{kFMOpDeadCell}, 6},
        {{kFMOpString, 'a', 'b', 0}, 4},
        {{kFMOpEnd}, 1},
        {{kFMOpParen}, 1},
        {{kFMOpAdd}, 1},
        {{kFMOpConcat}, 1},
        {{kFMOpRef}, 5},
        {{kFMOpPacked}, 5},
        {{kFMOpDeadRef}, 5},
        {{kFMOpHeldCell}, 5},
        {{kFMOpHidden}, 5},
        {{kFMOpAddIn, 1, 7, 0}, 11},
        {{80, 2}, 2},
        {{38}, 1},
        {{kFMOpExtended, 3}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(CMCodeElemLength(c.element.data()), c.length) << int(c.element[0]);
    // Opcode 80 has no fixed count, its count being the byte after it in the code; 59 takes 3
    // values.
    EXPECT_EQ(FMOpArgCount(80), -1);
    EXPECT_EQ(FMOpArgCount(59), 3);
    EXPECT_EQ(FMOpArgCount(290), -2);
}

TEST_F(CodeTest, DepthCheckCountsPendingValues)
{
    // n packed operands, then a variable call that takes them all.
    auto code = [](int n) {
        std::vector<uint8_t> c;
        for (int i = 0; i < n; ++i) c.insert(c.end(), {kFMOpPacked, 0x40, 0, 0, 0});
        c.insert(c.end(), {80, uint8_t(n), kFMOpEnd});
        return c;
    };
    FMFormulaFlags flags = 0;
    EXPECT_EQ(FMCodeCheckDepth(code(49).data(), &flags), 0u);
    // Values count as pending until the call takes them, so the fiftieth operand fails although
    // the call would leave a single result.
    EXPECT_EQ(FMCodeCheckDepth(code(50).data(), &flags), uint32_t(kFMErrTooDeep));
    EXPECT_EQ(flags, 0u);
    std::vector<uint8_t> number = {kFMOpPacked, 0x40, 0, 0, 0, kFMOpEnd};
    EXPECT_EQ(FMCodeCheckDepth(number.data(), &flags), 0u);
    std::vector<uint8_t> dsum = {kFMOpPacked, 0x40,        0, 0, 0, kFMOpPacked, 0,  0, 0,
                                 0,           kFMOpPacked, 0, 0, 0, 0,           91, 3, kFMOpEnd};
    EXPECT_EQ(FMCodeCheckDepth(dsum.data(), &flags), 0u);
    EXPECT_EQ(flags, kFMFlagVolatile);
}

TEST_F(CodeTest, DestroyedReferencesKeepTheWalksWhole)
{
    // The cell takes bytes 0 to 5, the range 6 to 10 with its handle at 7, "+" is at 11 and the
    // end opcode at 12. Passing false keeps the range record held.
    Compiled c = Compile("A1+A1..B2", false);
    ASSERT_EQ(c.result, 0u);
    CMRefHandle handle = FMGet32(&c.code[7]);
    // The search also stops at a cell or range element, so from 0 and 6 it returns its own start;
    // from the "+" it reaches 12.
    EXPECT_EQ(FMFormulaEnd(c.code.data()), c.code.data());
    EXPECT_EQ(FMFormulaEnd(c.code.data() + 6), c.code.data() + 6);
    EXPECT_EQ(FMFormulaEnd(c.code.data() + 11), c.code.data() + 12);
    // The store rewrites 1 as 10 and 2 as 9 in place; the walks still reach the end.
    c.code[0] = kFMOpDeadCell;
    c.code[6] = kFMOpDeadRef;
    EXPECT_EQ(FMFormulaReleaseRefs(kCell, c.code.data()), c.code.size() - 1);
    EXPECT_EQ(CMRefUseCount(handle), 1u);  // a dead reference is no longer released
    // Restoring the opcode lets the second walk give back the use still held.
    c.code[6] = kFMOpRef;
    FMFormulaReleaseRefs(kCell, c.code.data());
    EXPECT_EQ(CMRefUseCount(handle), 0u);
}

TEST_F(CodeTest, ReleaseWalkGivesUpWithoutAnEndOpcode)
{
    // The vector must stay longer than kFMWalkLimit, or the walks would read past its end before
    // giving up.
    std::vector<uint8_t> code(2000, kFMOpParen);
    EXPECT_EQ(FMFormulaReleaseRefs(kCell, code.data()), kFMWalkLimit + 1);
    EXPECT_EQ(FMFormulaEnd(code.data()), nullptr);
}

}  // namespace
