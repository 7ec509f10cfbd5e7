// The compiler against the hand-built tables of compile_cases.txt and malformed_cases.txt.
#include "testsupport/casefile.h"
#include "testsupport/formula/formula_fixture.h"

#include <cstring>
#include <sstream>

namespace {

// Compiles formulas listed in two case files and compares the outcome with what each line expects.
// For valid text, the code is matched token by token, following range handles into their records;
// for malformed text, the result and the offset where reading stopped are compared. Records
// therefore have to stay held until the matching is done.
uint32_t Hex(const std::string& s) { return uint32_t(std::stoul(s, nullptr, 16)); }

// An empty part at the end is dropped: "a:" gives one part, while "a::b" gives three.
std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, c);) parts.push_back(part);
    return parts;
}

class CompileTableTest : public NamedCasesTest {
protected:
    // Checks code against the expected tokens; a failure names the token.
    static void Expect(const std::vector<uint8_t>& code, const std::string& expected)
    {
        size_t at = 0;
        // Tested before each read, so code shorter than its tokens fails the case instead of being
        // read past its end.
        auto need = [&](size_t n) { return at + n <= code.size(); };
        std::stringstream in(expected);
        for (std::string token; in >> token;) {
            SCOPED_TRACE("token " + token + " at byte " + std::to_string(at));
            // The "w:" and "d:" forms must be tested before the search for a colon, which would
            // take them for ranges.
            if (token.rfind("w:", 0) == 0) {
                ASSERT_TRUE(need(4));
                EXPECT_EQ(FMGet32(&code[at]), Hex(token.substr(2)));
                at += 4;
            } else if (token.rfind("d:", 0) == 0) {
                ASSERT_TRUE(need(8));
                double d;
                std::memcpy(&d, &code[at], 8);
                EXPECT_EQ(d, std::stod(token.substr(2)));
                at += 8;
            } else if (token.find(':') != std::string::npos) {
                ASSERT_TRUE(need(5));
                ASSERT_EQ(code[at], kFMOpRef);
                // The table cannot know a handle's value in advance, so the record behind it is
                // compared instead.
                const CMRefRecord* r = CMRefGet(FMGet32(&code[at + 1]));
                ASSERT_NE(r, nullptr);
                auto parts = Split(token, ':');
                if (parts[0] == "name") {
                    EXPECT_EQ(r->kind & 0x0F, kCMRefName);
                    EXPECT_STREQ(CMRefGetName(r), parts[1].c_str());
                } else if (parts[0] == "ext") {
                    int16_t link = 0;
                    EXPECT_EQ(r->kind & 0x0F, kCMRefCell);
                    // The token gives the file by name, and the lookup turns it into the link
                    // number that the record holds.
                    EXPECT_EQ(CMLinkFindOrAdd(parts[1].c_str(), &link), 0u);
                    EXPECT_EQ(r->fileId, link);
                    EXPECT_EQ(r->first, Hex(parts[2]));
                    EXPECT_EQ(r->last, Hex(parts[3]));
                } else {
                    // Here the first part merely selects the branch; first, last and flags follow
                    // it in hex.
                    EXPECT_EQ(r->first, Hex(parts[1]));
                    EXPECT_EQ(r->last, Hex(parts[2]));
                    EXPECT_EQ(r->flags, Hex(parts[3]));
                    EXPECT_EQ(r->fileId, 0);
                }
                at += 5;
            } else {
                ASSERT_TRUE(need(1));
                EXPECT_EQ(code[at], Hex(token));
                at += 1;
            }
        }
        // Catches bytes left over after the last token.
        EXPECT_EQ(at, code.size()) << "code is longer than expected";
    }
};

TEST_F(CompileTableTest, TextsCompileToTheirCode)
{
    auto cases = ReadCasePairs("compile_cases.txt", "text", {"code"});
    // Without a minimum, a case file that yielded no cases would pass with nothing compared.
    ASSERT_GT(cases.size(), 50u);
    for (const CasePair& t : cases) {
        SCOPED_TRACE("formula " + t.first);
        Compiled c = Compile(t.first, false);
        ASSERT_EQ(c.result, 0u) << "offset " << c.offset;
        EXPECT_EQ(c.length, c.code.size());
        // A failed ASSERT inside Expect returns from Expect alone, so the release below still runs
        // for this formula.
        Expect(c.code, t.second);
        FMCode copy[kFMCodeBuffer] = {};
        std::memcpy(copy, c.code.data(), c.code.size());
        FMFormulaReleaseRefs(kCell, copy);
    }
}

TEST_F(CompileTableTest, MalformedTextsStopWhereReadingStopped)
{
    int count = 0;
    for (const CaseLine& line : ReadCaseLines("malformed_cases.txt")) {
        // The offset stands before the first bar, so the formula may contain bars itself. In "7 |
        // abc" the bar text is found at 1 and the formula starts at 1 + 3 = 4.
        size_t bar = line.text.find(" | ");
        if (bar == std::string::npos) {
            RefuseCaseLine("malformed_cases.txt", line, "no \" | \"");
            continue;
        }
        std::string text = line.text.substr(bar + 3);
        SCOPED_TRACE("formula " + text);
        Compiled c = Compile(text);
        EXPECT_EQ(c.result, kFMCompileSyntax);
        EXPECT_EQ(c.offset, uint32_t(std::stoul(line.text.substr(0, bar))));
        EXPECT_EQ(c.length, 0u);
        ++count;
    }
    // Refused lines are not counted, so a file of mostly badly formed lines fails here too.
    EXPECT_GT(count, 10);
}

}  // namespace
