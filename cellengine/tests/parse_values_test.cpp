// The typed texts of parse_cases.txt parsed as values.
#include "cellengine/tests/format_fixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct Case {
    int line;
    std::string setting, text, used, value;
    uint32_t word = 0;
};

std::vector<Case> ReadCases()
{
    std::ifstream in(std::string(VYN_TEST_DATA) + "/parse_cases.txt");
    std::vector<Case> cases;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        Case c;
        c.line = n;
        if (line.rfind("set ", 0) == 0) {
            c.setting = line.substr(4);
        } else {
            size_t close = line.find('"', 1);
            c.text = line.substr(1, close - 1);
            std::istringstream fields(line.substr(close + 1));
            std::string word;
            fields >> c.used >> c.value >> word;
            if (!word.empty()) c.word = uint32_t(std::stoul(word, nullptr, 0));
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
        uint32_t word = 0xDEAD;
        uint16_t used =
            CEParseValue(c.text.data(), uint32_t(c.text.size()), &v, &word, false, nullptr, nullptr);
        uint32_t expected = c.used == "all" ? uint32_t(c.text.size()) : uint32_t(std::stoul(c.used));
        EXPECT_EQ(used, expected);
        if (c.value.empty()) continue;
        EXPECT_EQ(word, c.word);
        if (c.value == "ERR") {
            EXPECT_EQ(v.kind, kCEValueErr);
            continue;
        }
        ASSERT_EQ(v.kind, kCEValueNumber);
        double x = std::strtod(c.value.c_str(), nullptr);
        EXPECT_NEAR(v.payload.number, x, std::fabs(x) * 1e-14);
    }
}

}  // namespace
