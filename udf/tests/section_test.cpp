// User format codes section by section: the display text of each value (section_cases.txt),
// conditions choosing among sections, and typed text scanned back to values.
#include "testsupport/udf/udf_fixture.h"

#include "testsupport/casefile.h"

#include "shell/base/vrdprefobject.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Runs the lines of the case file: Apply changes settings, while Format and Parse each check one
// line and answer "" on success or the failure text. Settings stay in intl_ and prefs_ for later
// lines until "set reset", so the order of the lines counts.
class SectionTest : public UdfTest {
protected:
    void TearDown() override
    {
        // The preferences may still be prefs_, a member of this object, so they are unset before
        // the object goes away.
        VRDSetPreferences(nullptr);
        UdfTest::TearDown();
    }
    // It is a member, not a local of Apply, because its address is handed to VRDSetPreferences and
    // has to outlive that call.
    VRDPreferenceObject prefs_{};  // the preferences with the window a case sets
    // Applies a "set" line; false when it is not understood.
    bool Apply(std::istringstream& in)
    {
        // Tokens that are absent stay empty, which is enough for "reset". A numeric setting needs
        // its number, because std::stoi throws on an empty string.
        std::string key, a, b;
        in >> key >> a >> b;
        // Cuts the text to the field and always terminates it. The word "none" stands for an empty
        // text, which >> could not read as a token. It answers true so that callers can return its
        // result directly.
        auto copy = [&](char* field, size_t size) {
            std::snprintf(field, size, "%s", a == "none" ? "" : a.c_str());
            return true;
        };
        if (key == "reset") {
            intl_ = CEIntlSettingsRecord{};
            VRDSetPreferences(nullptr);
            return true;
        }
        if (key == "country") return (intl_.country = std::stoi(a)), true;
        if (key == "negative") return (intl_.negativeStyle = std::stoi(a)), true;
        if (key == "fourdigit") return (intl_.fourDigitYears = a == "on"), true;
        if (key == "order") return (intl_.dateOrder = std::stoi(a)), true;
        if (key == "cycle") return (intl_.timeCycle = std::stoi(a)), true;
        if (key == "window") {
            // The window is the desk preferences'.
            prefs_ = *VRDPreferences();
            // Anything but "off" turns the window on, and then both numbers are required: "set
            // window 30 5" gives pivot 30 and offset 5. The comma joins the two assignments, so
            // both depend on the condition.
            prefs_.yearWindow = a != "off";
            if (prefs_.yearWindow) prefs_.yearPivot = std::stoi(a), prefs_.yearOffset = std::stoi(b);
            VRDSetPreferences(&prefs_);
            return true;
        }
        if (key == "datesep") return copy(intl_.dateSeparator, sizeof intl_.dateSeparator);
        if (key == "timesep") return copy(intl_.timeSeparator, sizeof intl_.timeSeparator);
        if (key == "morning") return copy(intl_.morning, sizeof intl_.morning);
        if (key == "evening") return copy(intl_.evening, sizeof intl_.evening);
        if (key == "decimal") {
            copy(intl_.decimal, sizeof intl_.decimal);
            // The record keeps the length beside the text, so both change together. It is taken
            // from the copied field, after any cut, and is 0 for "none".
            intl_.decimalLength = uint32_t(std::strlen(intl_.decimal));
            return true;
        }
        if (key == "thousands") {
            copy(intl_.thousands, sizeof intl_.thousands);
            intl_.thousandsLength = uint32_t(std::strlen(intl_.thousands));
            return true;
        }
        return false;
    }

    // The quoted text at the end of a line, and the tokens before it.
    static bool SplitQuoted(const std::string& line, std::string* head, std::string* quoted)
    {
        size_t open = line.find('"');
        // The closing quote must be the last character and a different one from the opening quote:
        // a line ending in a single quote fails, while "" gives an empty text. Quotes in between
        // belong to the text.
        if (open == std::string::npos || line.size() < open + 2 || line.back() != '"') return false;
        *head = line.substr(0, open);
        *quoted = line.substr(open + 1, line.size() - open - 2);
        return true;
    }

    // One format line: the failure text, or "" when the text is as written.
    std::string Format(const std::string& line)
    {
        std::string head, expected;
        if (!SplitQuoted(line, &head, &expected)) return "no quoted text";
        std::istringstream in(head);
        std::string verb, flags, code, value;
        in >> verb >> flags >> code >> value;
        // These digits hold unless the line has a digits= option. That option sets four of the six
        // fields: digits=1,0,3,2 gives {1, 1, 0, 3, 2, 0}.
        UFDigits digits{1, 1, 2, 2, 0, 0};
        uint32_t decimals = 0, requestFlags = 0;
        for (std::string option; in >> option;) {
            unsigned i = 0, d1 = 0, d2 = 0, e = 0;
            if (std::sscanf(option.c_str(), "dec=%u", &decimals) == 1) continue;
            if (std::sscanf(option.c_str(), "req=%x", &requestFlags) == 1) continue;
            // All four numbers must be read. A shorter list such as digits=1,0 makes sscanf answer
            // 2 and ends as an unknown option.
            if (std::sscanf(option.c_str(), "digits=%u,%u,%u,%u", &i, &d1, &d2, &e) == 4) {
                digits = {uint8_t(i), 1, uint8_t(d1), uint8_t(d2), uint8_t(e), 0};
                continue;
            }
            return "unknown option " + option;
        }
        CECellValue v;
        if (!ParseCaseValue(value, &v)) return "bad value";
        UFcCndFormat* section = NewSection(flags, code, digits);
        char buffer[kCETextRoom];
        UFFormatRequest r{1, &v, 0, requestFlags, decimals, nullptr, buffer, sizeof buffer, 0};
        int n = UFFormatSection(section, &r);
        delete section;
        // A negative answer is a status and is compared as text, so a case that expects status -3
        // is written as "#-3".
        std::string got = n < 0 ? "#" + std::to_string(n) : std::string(buffer, size_t(n));
        if (n >= 0 && std::strlen(buffer) != size_t(n)) return "the text is not terminated at its length";
        return got == expected ? "" : "got \"" + got + "\"";
    }

    // One parse line.
    std::string Parse(const std::string& line)
    {
        // Options may follow the typed text here, so SplitQuoted does not suit. The text runs from
        // the first quote to the last one and may contain quotes itself.
        size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close == open) return "no quoted text";
        std::istringstream in(line.substr(0, open));
        std::string verb, flags, code;
        in >> verb >> flags >> code;
        std::string typed = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 1));
        std::string expected, option;
        rest >> expected;
        CECellValue base{};
        bool hasBase = false;
        while (rest >> option) {
            if (option.rfind("base=", 0) != 0 || !ParseCaseValue(option.substr(5), &base))
                return "bad option";
            hasBase = true;
        }
        // Without a base= option a null pointer is passed, so having no base stays distinct from a
        // base whose value is zero.
        return ScanFailure(flags, code, typed, expected, hasBase ? &base : nullptr);
    }
};

TEST_F(SectionTest, CodesShowAndScanAsTheCaseFileSays)
{
    Set();  // the tool's texts (the decimal literal) come from its resource module
    int cases = 0;
    for (const CaseLine& line : ReadCaseLines("section_cases.txt")) {
        std::istringstream in(line.text);
        std::string verb;
        in >> verb;
        std::string failure;
        // Apply continues on the stream after the verb, while Format and Parse get the whole line
        // and read the verb again themselves.
        if (verb == "set")
            failure = Apply(in) ? "" : "unknown setting";
        else if (verb == "format")
            failure = Format(line.text);
        else if (verb == "parse")
            failure = Parse(line.text);
        else
            failure = "unknown line";
        if (verb != "set") ++cases;
        // The failure is not fatal, so the remaining lines still run and one pass reports every
        // bad line with its number.
        if (!failure.empty())
            ADD_FAILURE() << "section_cases.txt line " << line.number << ": " << failure << "\n  "
                          << line.text;
    }
    // Settings are not counted, so a case file that yields no format or parse line fails here
    // instead of passing unnoticed.
    EXPECT_GT(cases, 0);
}

TEST_F(SectionTest, ConditionsChooseTheSection)
{
    // Below zero the first section, else the second; with three, equal to 1 the second.
    auto* entry = new (kTKAllocUnmanaged, kTKGeneralPool) UFcFormat(1, 200, 0, 0);
    const UFDigits d{1, 1, 2, 2, 0, 0};
    UFcCndFormat* negative = new (kTKAllocUnmanaged, kTKGeneralPool) UFcCndFormat(0x1800, d, 0);
    negative->SetCode(UFLocalizedTextFrom("^075^001<^200^075^001>", 0));
    negative->condition = kUFCondLess;
    UFcCndFormat* other = new (kTKAllocUnmanaged, kTKGeneralPool) UFcCndFormat(0x1800, d, 0);
    other->SetCode(UFLocalizedTextFrom("^200", 0));
    entry->AddSection(negative);
    entry->AddSection(other);
    auto show = [&](double x) {
        CECellValue v = Number(x);
        char buffer[64];
        UFFormatRequest r{1, &v, 200, 0, 0, nullptr, buffer, sizeof buffer, 0};
        int n = UFFormatEntryValue(entry, &r);
        return n < 0 ? std::string("#") + std::to_string(n) : std::string(buffer, size_t(n));
    };
    EXPECT_EQ(show(-5), "-<5.00>");
    EXPECT_EQ(show(5), "5.00");
    // Zero is the boundary: it is not less than zero, so the first section refuses it and the
    // second one shows it.
    EXPECT_EQ(show(0), "0.00");
    UFcCndFormat* one = new (kTKAllocUnmanaged, kTKGeneralPool) UFcCndFormat(0x1800, d, 0);
    one->SetCode(UFLocalizedTextFrom("^075^003one", 0));
    one->condition = kUFCondEqual;
    one->constant = 1;
    // The new section takes the slot of other, which is then added again as the third. No section
    // is lost or held twice.
    entry->sections[1] = one;
    entry->AddSection(other);
    EXPECT_EQ(show(1), "one");
    EXPECT_EQ(show(2), "2.00");
    EXPECT_EQ(show(-1), "-<1.00>");
    // Each operator against the constant 1 at 0, 1 and 2.
    const struct {
        int32_t op;
        // The character at index x tells whether section 0 is chosen for the value x. For
        // kUFCondLess, "ynn" means that 0 < 1 holds while 1 < 1 and 2 < 1 do not.
        const char* holds;  // at 0, 1, 2
    } operators[] = {{kUFCondAlways, "yyy"},   {kUFCondLess, "ynn"},  {kUFCondLessEqual, "yyn"},
                     {kUFCondNotEqual, "yny"}, {kUFCondEqual, "nyn"}, {kUFCondGreaterEqual, "nyy"},
                     {kUFCondGreater, "nny"}};
    entry->sections[0]->constant = 1;
    for (const auto& o : operators) {
        entry->sections[0]->condition = o.op;
        // The second section accepts everything, so a value refused by the first one stops there
        // and the choice depends on the first condition alone.
        entry->sections[1]->condition = kUFCondAlways;
        for (int x = 0; x < 3; ++x) {
            CECellValue v = Number(x);
            EXPECT_EQ(UFChooseSection(entry, &v) == 0, o.holds[x] == 'y') << o.op << " at " << x;
        }
    }
    CECellValue text{};
    text.kind = kCEValueString;
    text.payload.text = "x";
    entry->sections[0]->condition = kUFCondLess;
    // The first section compares with "less" and refuses the text. The second still has
    // kUFCondAlways from the loop above, hence index 1.
    EXPECT_EQ(UFChooseSection(entry, &text), 1) << "a text meets no comparison";
    CECellValue v = Number(1);
    char buffer[8];
    UFFormatRequest r{0, &v, 200, 0, 0, nullptr, buffer, sizeof buffer, 0};
    EXPECT_EQ(UFFormatEntryValue(entry, &r), 0) << "a request whose state is not 1";
    delete entry;
}

TEST_F(SectionTest, ATextThatDoesNotFitAnswersTheLengthItNeeds)
{
    UFcCndFormat* s = NewSection("2004", "^035^075^001^040^043");
    CECellValue v = Number(35430);
    char buffer[6];
    UFFormatRequest r{1, &v, 0, 0, 0, nullptr, buffer, sizeof buffer, 0};
    // The full text has 8 + 1 + 7 = 16 characters, but the buffer holds five and the terminator.
    // As in UFOut, the answer counts every byte asked for, so a result of at least the buffer's
    // size means the text was cut.
    EXPECT_EQ(UFFormatSection(s, &r), 16);  // "December Tuesday"
    EXPECT_STREQ(buffer, "Decem");
    delete s;
}

}  // namespace
