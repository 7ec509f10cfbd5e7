// The typed texts of parse_cases.txt parsed as values.
#include "testsupport/casefile.h"
#include "testsupport/engine/format_fixture.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// A line is either a setting or a case; a non-empty setting tells which. The word stays 0 where
// the line gives none.
struct Case {
    int line;
    std::string setting, text, used, value;
    uint32_t word = 0;
};

constexpr const char* kFile = "parse_cases.txt";

// Settings and cases stay in one list in file order, because a setting holds for the cases after
// it until the next one.
std::vector<Case> ReadCases()
{
    std::vector<Case> cases;
    for (const CaseLine& line : ReadCaseLines(kFile)) {
        Case c;
        c.line = line.number;
        if (line.text.rfind("set ", 0) == 0) {
            c.setting = line.text.substr(4);
            if (c.setting != "catalogue on" && c.setting != "catalogue off")
                RefuseCaseLine(kFile, line, "unknown setting");
            else
                cases.push_back(c);
            continue;
        }
        // The search starts past the opening quote and the next quote closes the text, so a typed
        // text cannot contain one.
        size_t close = line.text.find('"', 1);
        if (line.text[0] != '"' || close == std::string::npos) {
            RefuseCaseLine(kFile, line, "not a case");
            continue;
        }
        c.text = line.text.substr(1, close - 1);
        std::istringstream fields(line.text.substr(close + 1));
        std::string word, more;
        // Missing fields stay empty, and a fifth one lands in more and spoils the line. For
        // example, "12%" all 0.12 0x30 gives used "all", value "0.12" and word 0x30; base 0 lets
        // the word be hex or decimal.
        fields >> c.used >> c.value >> word >> more;
        char* end = nullptr;
        if (!word.empty()) c.word = uint32_t(std::strtoul(word.c_str(), &end, 0));
        bool used = c.used == "all" ||
                    (!c.used.empty() && c.used.find_first_not_of("0123456789") == std::string::npos);
        if (!used || (end && *end) || !more.empty()) {
            RefuseCaseLine(kFile, line, "not a case");
            continue;
        }
        cases.push_back(c);
    }
    return cases;
}

using ParseValuesTest = FormatTest;

TEST_F(ParseValuesTest, TableOfTypedTexts)
{
    std::vector<Case> cases = ReadCases();
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        if (!c.setting.empty()) {
            CESetNumberFormatTool(c.setting == "catalogue on" ? &catalogue_ : nullptr);
            continue;
        }
        SCOPED_TRACE("parse_cases.txt line " + std::to_string(c.line) + ": \"" + c.text + "\"");
        CECellValue v;
        // A start value that shows when the parser leaves the word unset.
        uint32_t word = 0xDEAD;
        uint16_t used =
            CEParseValue(c.text.data(), uint32_t(c.text.size()), &v, &word, false, nullptr, nullptr);
        uint32_t expected = c.used == "all" ? uint32_t(c.text.size()) : uint32_t(std::stoul(c.used));
        EXPECT_EQ(used, expected);
        // A case without a value checks the count alone.
        if (c.value.empty()) continue;
        EXPECT_EQ(word, c.word);
        if (c.value == "ERR") {
            EXPECT_EQ(v.kind, kCEValueErr);
            continue;
        }
        ASSERT_EQ(v.kind, kCEValueNumber);
        double x = std::strtod(c.value.c_str(), nullptr);
        // The tolerance is relative, so an expected 0 must be met exactly.
        EXPECT_NEAR(v.payload.number, x, std::fabs(x) * 1e-14);
    }
}

}  // namespace
