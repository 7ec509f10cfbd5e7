// The Asian sub-codes of the format code language: a case file of sections formatted and typed
// text scanned in the countries of Japan, Korea, China and Taiwan (texts written in UTF-8, the
// code pages those of the country), the day names, and the catalogue's own forms.
#include "testsupport/udf/udf_engine_fixture.h"
#include "testsupport/udf/udf_fixture.h"
#include "udf/ufasian_internal.h"

#include "testsupport/casefile.h"
#include "testsupport/kernel/utf8_text.h"

#include <cstdio>
#include <sstream>

namespace {

// Code pages whose own group is that of the country, as the country's own system sets them up.
void UseCountryCodePages(int32_t country)
{
    const struct {
        int32_t country;
        uint8_t group;
        uint32_t codePage;
    } kSetups[] = {{81, 0x10, 932}, {82, 0x11, 949}, {886, 0x12, 950}, {86, 0x13, 936}};
    for (const auto& s : kSetups)
        if (s.country == country) {
            TKSetUpCodePages(s.group, uint32_t(country), "", s.codePage, "");
            return;
        }
    TKSetUpCodePages(1, 0, "", 1252, "");
}

class AsianTest : public UdfTest {
protected:
    void TearDown() override
    {
        TKSetUpCodePages(1, 0, "", 1252, "");
        UdfTest::TearDown();
    }

    // format FLAGS CODE VALUE "TEXT": the failure, or "".
    std::string Format(std::istringstream& in, const std::string& expected)
    {
        std::string flags, code, value;
        in >> flags >> code >> value;
        CECellValue v;
        if (!ParseCaseValue(value, &v)) return "bad value";
        UFcCndFormat* section = NewSection(flags, code);
        char buffer[kCETextRoom];
        UFFormatRequest r{1, &v, 0, 0, 0, nullptr, buffer, sizeof buffer, 0};
        int n = UFFormatSection(section, &r);
        delete section;
        std::string got = n < 0 ? "#" + std::to_string(n) : ConvertUtf8(std::string(buffer, size_t(n)), true);
        return got == expected ? "" : "got \"" + got + "\"";
    }

    // parse FLAGS CODE "TYPED" VALUE|none [base=VALUE]: the failure, or "".
    std::string Parse(std::istringstream& in, const std::string& typedUtf8, std::istringstream& rest)
    {
        std::string flags, code, expected, option;
        in >> flags >> code;
        rest >> expected;
        CECellValue base{};
        bool hasBase = false;
        while (rest >> option)
            if (option.rfind("base=", 0) == 0 && ParseCaseValue(option.substr(5), &base)) hasBase = true;
        return ScanFailure(flags, code, ConvertUtf8(typedUtf8, false), expected, hasBase ? &base : nullptr);
    }
};

TEST_F(AsianTest, SubcodesShowAndScanAsTheCaseFileSays)
{
    Set();  // the words come from the tool's resource module
    int cases = 0;
    for (const CaseLine& line : ReadCaseLines("asian_cases.txt")) {
        size_t open = line.text.find('"'), close = line.text.rfind('"');
        std::istringstream in(line.text.substr(0, open == std::string::npos ? line.text.size() : open));
        std::string verb, failure;
        in >> verb;
        if (verb == "country") {
            in >> intl_.country;
            UseCountryCodePages(intl_.country);
            continue;
        }
        ++cases;
        if (open == std::string::npos || close == open) {
            failure = "no quoted text";
        } else {
            std::string quoted = line.text.substr(open + 1, close - open - 1);
            std::istringstream rest(line.text.substr(close + 1));
            failure = verb == "format"  ? Format(in, quoted)
                      : verb == "parse" ? Parse(in, quoted, rest)
                                        : "unknown";
        }
        if (!failure.empty())
            ADD_FAILURE() << "asian_cases.txt line " << line.number << ": " << failure << "\n  " << line.text;
    }
    EXPECT_GT(cases, 0);
}

// The long day name of the settings ('L'), written and read back as the weekday.
TEST_F(AsianTest, DayNamesOfTheSettingsAreWrittenAndRead)
{
    Set();
    intl_.country = 86;
    UseCountryCodePages(86);
    static std::string names[7];
    static const char* lists[7];
    const char* utf8[7] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (int i = 0; i < 7; ++i) {
        names[i] = ConvertUtf8(utf8[i], false);
        lists[i] = names[i].c_str();
    }
    intl_.names.days = lists;
    UFcCndFormat* section = NewSection("2004", "^203L");
    CECellValue v = Number(35430);  // a Tuesday
    char buffer[kCETextRoom];
    UFFormatRequest r{1, &v, 0, 0, 0, nullptr, buffer, sizeof buffer, 0};
    int n = UFFormatSection(section, &r);
    ASSERT_GT(n, 0);
    EXPECT_EQ(ConvertUtf8(std::string(buffer, size_t(n)), true), "星期二");
    for (int i = 0; i < 7; ++i) {
        CEDateTimeParts parts{-1, -1, -1, -1, -1, -1, -1, -1};
        const uint8_t code[] = {'L', 0};
        const uint8_t* cursor = code;
        UFAsianRead read{lists[i], lists[i] + names[i].size(), &parts, false, false};
        EXPECT_EQ(UFAsianSubcodeParse(&cursor, &read), 0);
        EXPECT_EQ(parts.weekday, (i + 1) % 7) << utf8[i];
        EXPECT_EQ(read.text, read.end);
    }
    const char* other = "x";
    CEDateTimeParts parts{};
    const uint8_t code[] = {'L', 0};
    const uint8_t* cursor = code;
    UFAsianRead read{other, other + 1, &parts, false, false};
    EXPECT_EQ(UFAsianSubcodeParse(&cursor, &read), kUFStatusOutOfRange);
    delete section;
    intl_.names.days = nullptr;
}

// The tables reach code page 1 through the code pages of their countries whatever its own group:
// in a Western setting the numerals carry their group bytes, and typed text in that form reads.
TEST_F(AsianTest, NumeralsAreCodePage1TextInAnySetting)
{
    Set();
    UseCountryCodePages(1);
    const struct {
        int32_t country;
        const char* flags;
        const char* code;
        double value;
        const char* text;
    } cases[] = {{86, "1800", "^203C", 105, "一百零五"},
                 {82, "1800", "^203C", 1001, "일천일"},
                 {886, "1800", "^203D", 2, "貳"},
                 {86, "2004", "^203K", 35430, "三十一"},
                 {81, "1800", "^203^136", -1, "▲1"}};
    for (const auto& c : cases) {
        intl_.country = c.country;
        UFcCndFormat* section = NewSection(c.flags, c.code);
        CECellValue v = Number(c.value);
        char buffer[kCETextRoom];
        UFFormatRequest r{1, &v, 0, 0, 0, nullptr, buffer, sizeof buffer, 0};
        int n = UFFormatSection(section, &r);
        delete section;
        ASSERT_GT(n, 0) << c.text;
        EXPECT_EQ(ConvertUtf8(std::string(buffer, size_t(n)), true), c.text);
        EXPECT_LT(uint8_t(buffer[0]), 0x20) << "the group byte first";
    }
    intl_.country = 86;
    std::string typed = ConvertUtf8("二十五", false);
    const char* cursor = typed.c_str();
    EXPECT_EQ(UFReadAsianDay(&cursor, typed.c_str() + typed.size(), UFAsianCountry::kChina), 25);
    EXPECT_EQ(cursor, typed.c_str() + typed.size());
}

// Sub-codes 1, 2 and 3 write the value as the general format and the catalogue's entries 111 and
// 135 write it.
class AsianCatalogueTest : public UdfEngineTest {};

TEST_F(AsianCatalogueTest, GeneralAndCatalogueFormsAreThoseOfTheirFormats)
{
    const double x = 35430.958322;
    const struct {
        const char* code;
        uint32_t word;
    } cases[] = {{"^203^001", 0x71}, {"^203^002", 0x806F0000}, {"^203^003", 0x80870000}};
    for (const auto& c : cases) {
        UFcCndFormat* section = NewSection("1800", c.code);
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = x;
        char buffer[kCETextRoom];
        UFFormatRequest r{1, &v, 0, 0, 0, nullptr, buffer, sizeof buffer, 0};
        int n = UFFormatSection(section, &r);
        delete section;
        std::string expected = Shown(x, c.word);
        EXPECT_FALSE(expected.empty()) << c.code;
        EXPECT_EQ(n < 0 ? "#" : std::string(buffer, size_t(n)), expected) << c.code;
    }
}

}  // namespace
