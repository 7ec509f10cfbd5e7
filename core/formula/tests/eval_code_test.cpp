// Code as the interpreter meets it, compiled or not: code that cannot run whole gives ERR and
// touches nothing of the stack below it; long code runs in full on either path (code order, or
// linked nodes where a conditional is).
#include "testsupport/formula/eval_fixture.h"

#include <vector>

namespace {

constexpr uint8_t kIf = 59;

// A packed whole number, as the compiler writes small literals.
std::vector<FMCode> Packed(uint32_t n)
{
    uint32_t w = n << 6;
    return {kFMOpPacked, uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}

// 1 + 1 + ... (terms ones).
std::vector<FMCode> Ones(int terms)
{
    std::vector<FMCode> code = Packed(1);
    for (int i = 1; i < terms; ++i) {
        auto one = Packed(1);
        code.insert(code.end(), one.begin(), one.end());
        code.push_back(kFMOpAdd);
    }
    return code;
}

std::vector<FMCode> Join(std::initializer_list<std::vector<FMCode>> parts)
{
    std::vector<FMCode> code;
    for (const auto& p : parts) code.insert(code.end(), p.begin(), p.end());
    return code;
}

struct CodeCase {
    const char* id;
    std::vector<FMCode> code;
    const char* expected;
};

TEST_F(EvalTest, RawCode)
{
    const CodeCase cases[] = {
        {"sum", Join({Packed(2), Packed(3), {kFMOpAdd, kFMOpEnd}}), "5"},
        {"markers ignored", Join({Packed(2), {kFMOpParen}, Packed(3), {kFMOpAdd, kFMOpPlus, kFMOpEnd}}), "5"},
        {"negation without an operand", Join({{kFMOpNegate}, Packed(3), {kFMOpEnd}}), "ERR"},
        {"operator without operands", Join({Packed(1), {kFMOpAdd, kFMOpEnd}}), "ERR"},
        {"two values left", Join({Packed(1), Packed(2), {kFMOpEnd}}), "ERR"},
        {"nothing left", {kFMOpEnd}, "ERR"},
        {"not code", Join({Packed(1), {230, kFMOpEnd}}), "ERR"},
        {"conditional without arguments", Join({Packed(1), {kIf, kFMOpEnd}}), "ERR"},
        {"long straight code", Join({Ones(600), {kFMOpEnd}}), "600"},
        {"long branch, linked", Join({Packed(1), Ones(600), Packed(2), {kIf, kFMOpEnd}}), "600"},
        {"long branch not taken", Join({Packed(0), Ones(600), Packed(2), {kIf, kFMOpEnd}}), "2"},
        // A hidden operand lives only inside a decompilation; met in code it is no number.
        {"hidden operand", {kFMOpHidden, 0xC0, 0x01, 0, 0, kFMOpEnd}, "ERR"},
        {"hidden operand in a sum", Join({Packed(1), {kFMOpHidden, 0x40, 0, 0, 0}, {kFMOpAdd, kFMOpEnd}}),
         "ERR"},
        // A cell held back while the store relinks is no operand that evaluation can use.
        {"held-back cell", {kFMOpHeldCell, 0, 0, 0, 0, kFMOpEnd}, "ERR"},
    };
    for (const CodeCase& c : cases) {
        FMNStackPushNA();  // an operand of an enclosing evaluation, never touched
        FMEvalFormula(c.code.data());
        EXPECT_EQ(FMNStackDepth(), 2u) << c.id;
        EXPECT_EQ(Describe(), c.expected) << c.id;
        FMNStackDrop();
        EXPECT_EQ(Describe(), "NA") << c.id;
        FMNStackDrop();
    }
    std::vector<FMCode> unterminated = Ones(1000);
    FMNStackPushNA();
    FMEvalFormula(unterminated.data());
    EXPECT_EQ(Describe(), "ERR") << "no end within the longest code";
    FMNStackDropN(2);
}

}  // namespace
