/*
 * Checks how the compiler and the loader of compiled modules answer bad input. Sources with one
 * mistake must give the right error number and place. For the stream tests a small module is
 * compiled and saved to bytes, which are then loaded unchanged, with another version, cut,
 * lengthened or with one instruction altered. The unchanged stream must load and run; the others
 * must be refused with the matching SELoad result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/semodule_internal.h"
#include "script/engine/lang/tests/fakehost.h"

namespace {

// Lines and columns count from 1.
struct SyntaxCase {
    const char* source;
    uint32_t number, line, column;
};

// Something missing is reported where it was expected: "x = (1 + 2" has ten characters, so the
// parenthesis is missed at column 11. An unclosed block is reported where it opens, and a wrong
// closing word at that word.
const SyntaxCase kSyntax[] = {
    {"Sub A()\nx = (1 + 2\nEnd Sub", kSESynParenthesis, 2, 11},
    {"Sub A()\nIf x Then\nEnd Sub", kSESynUnclosedBlock, 2, 1},
    {"Sub A()\nSelect Case x\nCase 1\nEnd Sub", kSESynUnclosedBlock, 2, 1},
    {"Sub A()\nFor i = 1 To 2\nLoop\nEnd Sub", kSESynUnopenedBlock, 3, 1},
    {"Option Explicit\nSub A()\n  y = 1\nEnd Sub", kSESynUndefinedVariable, 3, 3},
    {"Sub A()\nGoTo nowhere\nEnd Sub", kSESynUndefinedLabel, 2, 6},
    {"Sub A()\nx = \"open\nEnd Sub", kSESynLiteral, 2, 5},
    {"Sub A()\nx = #13/45/2000#\nEnd Sub", kSESynLiteral, 2, 5},
    {"Sub A()\nx = 1 ~ 2\nEnd Sub", kSESynCharacter, 2, 7},
    {"Sub A()\nDim a, a\nEnd Sub", kSESynDuplicate, 2, 8},
    {"Sub A()\nx = 1 2\nEnd Sub", kSESynEndOfStatement, 2, 7},
    {"Sub A()\nSub B()\nEnd Sub", kSESynInvalidHere, 2, 1},
    {"Sub A()\nExit Function\nEnd Sub", kSESynInvalidHere, 2, 6},
    {"Sub A()\nA = 1\nEnd Sub", kSESynAssignConstant, 2, 1},
    {"Sub A(\nEnd Sub", kSESynName, 1, 7},
    {"Const C = 1 + x\n", kSESynConstant, 1, 15},
    {"Sub A()\nConst C = Len(\"ab\")\nEnd Sub", kSESynConstant, 2, 11},
    {"Const C = [A1]\n", kSESynConstant, 1, 11},
    // lines counted across CR LF, blank lines and continuations
    {"Sub A()\r\n\r\nx = )\r\nEnd Sub", kSESynExpression, 3, 5},
    {"Sub A()\nx = 1 + _\n  * 2\nEnd Sub", kSESynExpression, 3, 3},
};

TEST(ScriptBadInput, ASyntaxErrorGivesItsNumberLineAndColumn)
{
    for (const SyntaxCase& c : kSyntax) {
        // Made anew for each case, so a compile that reports nothing cannot pass on the values of
        // the case before.
        SESyntaxError error;
        EXPECT_FALSE(SECompile(U(c.source), &error)) << c.source;
        EXPECT_EQ(error.number, c.number) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_EQ(error.column, c.column) << c.source;
    }
}

// n gets its 3 from module-level code, so Twice gives the expected product only after RunMain.
const char kModule[] =
    "Dim n\nn = 3\nFunction Twice(x)\nFor i = 1 To 2: Twice = Twice + x * n: Next\nEnd Function\n";

// Gives an empty vector when the source does not compile, so no null module is dereferenced.
std::vector<uint8_t> Saved()
{
    auto module = SECompile(U(kModule), nullptr);
    return module ? SESaveCompiled(*module) : std::vector<uint8_t>{};
}

TEST(ScriptBadInput, ACompiledStreamRunsOnItsOwn)
{
    std::vector<uint8_t> bytes = Saved();
    std::shared_ptr<const SEModule> module;
    ASSERT_EQ(SELoadCompiled(bytes.data(), bytes.size(), &module), SELoad::Loaded);
    ASSERT_TRUE(module);
    // Saving the loaded module must give the same bytes, which shows that loading loses and
    // reorders nothing that is saved.
    EXPECT_EQ(SESaveCompiled(*module), bytes);
    FakeHost host;
    SEMachine machine(module, &host);
    // Has to come before Call, because it runs the statement that sets n.
    ASSERT_EQ(machine.RunMain(nullptr), 0u);
    std::vector<SEValue> args(1);
    args[0].type = SEType::Long;
    args[0].integer = 7;
    SEValue result;
    // The lower-case name must find Twice. Its loop adds 7 * 3 two times, which makes 42.
    EXPECT_EQ(machine.Call(u"twice", args, &result, nullptr), 0u);
    EXPECT_EQ(TextOf(result), "42");
}

TEST(ScriptBadInput, AStreamOfAnotherVersionIsNotRead)
{
    std::vector<uint8_t> bytes = Saved();
    // The loop below overwrites the first four bytes, so they must exist.
    ASSERT_GE(bytes.size(), 4u);
    for (uint32_t version : {0u, kSECompiledVersion + 1, 0xFFFFFFFFu}) {
        // The version is stored in the first four bytes, lowest byte first. The rest stays intact,
        // so nothing but the version can cause the refusal.
        for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(version >> (8 * i));
        std::shared_ptr<const SEModule> module;
        EXPECT_EQ(SELoadCompiled(bytes.data(), bytes.size(), &module), SELoad::UnknownVersion) << version;
        EXPECT_FALSE(module);
    }
}

TEST(ScriptBadInput, ACutOrLengthenedStreamIsRefusedWhole)
{
    std::vector<uint8_t> bytes = Saved();
    // Tries each shorter length from 0 up to one byte less than the whole. Even a stream too short
    // to hold a version counts as Damaged, not as UnknownVersion.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::shared_ptr<const SEModule> module;
        EXPECT_EQ(SELoadCompiled(bytes.data(), size, &module), SELoad::Damaged) << size;
        EXPECT_FALSE(module) << size;
    }
    // One byte too many must be refused as well, so the loader has to account for the whole
    // length.
    bytes.push_back(0);
    std::shared_ptr<const SEModule> module;
    EXPECT_EQ(SELoadCompiled(bytes.data(), bytes.size(), &module), SELoad::Damaged);
    EXPECT_EQ(SELoadCompiled(nullptr, 0, &module), SELoad::Damaged);
}

// change gets the instruction and its index in the code, which is needed to aim a jump relative to
// it.
struct Damage {
    const char* name;
    SEOp op;  // the first instruction of this kind is changed
    void (*change)(SEInstr& in, uint32_t at);
};

// 4000 and 1 << 20 lie far beyond the few locals, constants and instructions of the small function
// used below.
const Damage kDamages[] = {
    {"a loop's exit before it", SEOp::ForPrep,
     [](SEInstr& in, uint32_t at) { in.a = static_cast<int32_t>(at) - 3; }},  // to its bounds
    {"a jump out of the code", SEOp::Jump, [](SEInstr& in, uint32_t) { in.a = 1 << 20; }},
    {"a local past the frame", SEOp::LoadLocal, [](SEInstr& in, uint32_t) { in.a = 4000; }},
    {"a constant past the table", SEOp::Const, [](SEInstr& in, uint32_t) { in.a = 4000; }},
    {"an operator of no kind", SEOp::Binary, [](SEInstr& in, uint32_t) { in.x = 200; }},
};

// The source is chosen to contain each kind of instruction in kDamages: the While loop, the For
// loop, the use of x and the numbers supply them.
TEST(ScriptBadInput, AStreamWhoseCodeCouldGoWrongIsRefused)
{
    auto module =
        SECompile(U("Function F(x)\nDo While x < 3\nx = x + 1\nLoop\nFor i = 1 To 2\nNext\nF = x\nEnd "
                    "Function\n"),
                  nullptr);
    ASSERT_TRUE(module);
    for (const Damage& d : kDamages) {
        // Each damage goes into a fresh copy, so a refusal can be traced to that one change.
        SEModule copy = *module;
        auto it = std::find_if(copy.code.begin(), copy.code.end(),
                               [&](const SEInstr& in) { return in.op == d.op; });
        ASSERT_NE(it, copy.code.end()) << d.name;
        d.change(*it, static_cast<uint32_t>(it - copy.code.begin()));
        // The altered copy goes through the normal saving, so the bytes keep their usual layout
        // and just the content of one instruction is wrong.
        std::vector<uint8_t> bytes = SESaveCompiled(copy);
        std::shared_ptr<const SEModule> loaded;
        EXPECT_EQ(SELoadCompiled(bytes.data(), bytes.size(), &loaded), SELoad::Damaged) << d.name;
    }
}

}  // namespace
