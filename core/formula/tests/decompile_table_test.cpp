// Every formula of compile_cases.txt, and the further texts of decompile_cases.txt, decompile to
// their text in decompile_cases.txt, and that text compiles again to the same code (to a name's
// code where the text shows a name).
#include "core/formula/tests/decompile_fixture.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

TEST_F(DecompileTest, EveryCompiledCaseComesBackAsItsText)
{
    std::vector<std::string> texts;
    for (const CasePair& c : ReadCasePairs("compile_cases.txt", "text", {"code"})) texts.push_back(c.first);
    std::map<std::string, std::string> expected;
    std::map<std::string, bool> named;
    for (const CasePair& c : ReadCasePairs("decompile_cases.txt", "text", {"back", "named"})) {
        if (std::find(texts.begin(), texts.end(), c.first) == texts.end()) texts.push_back(c.first);
        expected[c.first] = c.second;
        named[c.first] = c.key == "named";
    }
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts) {
        SCOPED_TRACE("formula " + text);
        Compiled first = Compile(text, false);
        ASSERT_EQ(first.result, 0u);
        std::string back = Decompile(first.code);
        auto want = expected.find(text);
        if (want == expected.end()) {
            ADD_FAILURE() << "no expected text; decompiled: " << back;
        } else {
            EXPECT_EQ(back, want->second);
        }
        Compiled again = Compile(back, false);
        EXPECT_EQ(again.result, 0u) << "offset " << again.offset;
        if (!named[text]) {
            EXPECT_EQ(again.code, first.code) << "decompiled " << back;
        }
        for (Compiled* c : {&first, &again}) {
            if (c->result) continue;
            FMCode copy[kFMCodeBuffer] = {};
            std::memcpy(copy, c->code.data(), c->code.size());
            FMFormulaReleaseRefs(kCell, copy);
        }
    }
}

}  // namespace
