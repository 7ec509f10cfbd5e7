// The values of format_cases.txt shown by their format words.
#include "testsupport/casefile.h"
#include "testsupport/engine/format_fixture.h"

#include <cstdlib>
#include <sstream>

namespace {

// A table of cases is read from a text file and each value is formatted and compared with the text
// expected for it. ReadCases turns a line into either a setting or a format word, a value, an
// optional width and a quoted text. Apply carries out a setting, which holds for the lines after
// it, so the order of the table matters. ValueOf builds the cell value, and the test formats it
// through CEFormatValueText and, for words outside the catalogue, through UFFormatByCode too.
struct Case {
    int line;
    std::string setting;  // a "set" line, else empty
    uint32_t word = 0, width = 20;
    std::string value, text;
};

constexpr const char* kFile = "format_cases.txt";

std::vector<Case> ReadCases()
{
    std::vector<Case> cases;
    for (const CaseLine& line : ReadCaseLines(kFile)) {
        Case c;
        c.line = line.number;
        if (line.text.rfind("set ", 0) == 0) {
            c.setting = line.text.substr(4);
            cases.push_back(c);
            continue;
        }
        // The first and the last quote mark bound the text, so the text may contain quote marks
        // itself.
        size_t quote = line.text.find('"'), close = line.text.rfind('"');
        std::istringstream fields(line.text.substr(0, quote));
        std::string word, extra, more;
        fields >> word >> c.value >> extra >> more;
        char* end = nullptr;
        // Base 0 accepts hexadecimal with 0x as well as decimal, and anything left at end makes
        // the line no case.
        c.word = uint32_t(std::strtoul(word.c_str(), &end, 0));
        // A lone w is not a width, so the stoul below never gets an empty string.
        bool width = extra.size() > 1 && extra[0] == 'w';
        // With no quote mark both positions are npos, with one they are equal; either way the line
        // is refused. Nothing may follow the closing quote.
        if (quote == std::string::npos || close == quote || word.empty() || *end || c.value.empty() ||
            !(extra.empty() || width) || !more.empty() || close + 1 != line.text.size()) {
            RefuseCaseLine(kFile, line, "not a case");
            continue;
        }
        if (width) c.width = uint32_t(std::stoul(extra.substr(1)));
        c.text = line.text.substr(quote + 1, close - quote - 1);
        cases.push_back(c);
    }
    return cases;
}

CECellValue ValueOf(const std::string& s)
{
    CECellValue v{};
    if (s == "blank")
        v.kind = kCEValueBlank;
    else if (s == "text") {
        v.kind = kCEValueString;
        // A text that looks like a number. The literal outlives this function, so the returned
        // value can keep pointing to it.
        v.payload.text = "12";
    } else if (s == "ERR")
        v.kind = kCEValueErr;
    else if (s == "NA")
        v.kind = kCEValueNA;
    else if (s.rfind("packed:", 0) == 0) {
        v.kind = kCEValuePacked;
        v.payload.packed = uint32_t(std::stoul(s.substr(7), nullptr, 16));
    } else if (s.rfind("formula:", 0) == 0) {  // a formula read raw
        // "formula-number:" doesn't match here, because its eighth character is a hyphen and not a
        // colon. The 8 skips the prefix.
        v.kind = kCEValueFormula;
        v.payload.number = std::strtod(s.c_str() + 8, nullptr);
    } else if (s.rfind("formula-number:", 0) == 0) {  // a number that a formula produced
        v.kind = kCEValueNumber | kCEValueFromFormula;
        v.payload.number = std::strtod(s.c_str() + 15, nullptr);
    } else {
        v.kind = kCEValueNumber;
        v.payload.number = std::strtod(s.c_str(), nullptr);
    }
    return v;
}

class FormatValuesTest : public FormatTest {
protected:
    void Apply(const std::string& setting)
    {
        std::istringstream in(setting);
        std::string key, value;
        in >> key >> value;
        if (key == "country")
            intl_.country = std::stoi(value);
        else if (key == "negative")
            intl_.negativeStyle = std::stoi(value);
        else if (key == "decimal")
            std::snprintf(intl_.decimal, sizeof intl_.decimal, "%s", value.c_str());
        else if (key == "thousands")
            std::snprintf(intl_.thousands, sizeof intl_.thousands, "%s", value.c_str());
        else if (key == "catalogue")
            CESetNumberFormatTool(value == "on" ? &catalogue_ : nullptr);
        else
            FAIL() << "unknown setting " << setting;
        // Both lengths are taken again after a setting, so they stay in step with the texts. A
        // thousands setting with no value leaves an empty separator of length 0.
        intl_.decimalLength = uint32_t(std::strlen(intl_.decimal));
        intl_.thousandsLength = uint32_t(std::strlen(intl_.thousands));
    }
};

TEST_F(FormatValuesTest, TableOfValues)
{
    std::vector<Case> cases = ReadCases();
    // Without this an empty table would pass with nothing checked.
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        if (!c.setting.empty()) {
            Apply(c.setting);
            continue;
        }
        CECellValue v = ValueOf(c.value);
        char buffer[kCETextRoom];
        std::memset(buffer, 'x', sizeof buffer);
        uint32_t n = CEFormatValueText(buffer, c.width, &v, c.word, nullptr);
        EXPECT_EQ(std::string(buffer), c.text) << kFile << " line " << c.line;
        EXPECT_EQ(n, c.text.size()) << kFile << " line " << c.line;
        // Words with the catalogue flag stop here; the rest must give the same text and length by
        // code alone.
        if (c.word & kCEFmtCatalogue) continue;
        // The classic code straight, into a buffer nobody has cleared.
        std::memset(buffer, 'x', sizeof buffer);
        n = UFFormatByCode(buffer, c.width, &v, c.word);
        EXPECT_EQ(std::string(buffer), c.text) << kFile << " line " << c.line << ", by code";
        EXPECT_EQ(n, c.text.size()) << kFile << " line " << c.line << ", by code";
    }
}

}  // namespace
