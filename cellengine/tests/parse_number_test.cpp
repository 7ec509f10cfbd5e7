// The digit records of typed numbers, packed results, counted texts, catalogue formats of a
// cell, label prefixes and value leads.
#include "core/cellmgr/cellmgr.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkmemory.h"
#include "testsupport/engine/format_fixture.h"

namespace {

using ParseNumberTest = FormatTest;

// An empty record. Its value is the 15 digits, read as a whole number, times ten to the exponent;
// each whole digit scanned raises the exponent by one from -15. "123" gives 123000000000000 and
// -12, which is 123.
FMDigitRecord Fresh()
{
    FMDigitRecord r;
    r.exponent = -15;
    std::memset(r.digits, '0', sizeof r.digits);
    r.nul = 0;
    r.sign = '+';
    return r;
}

TEST_F(ParseNumberTest, DigitRecords)
{
    struct Case {
        const char* text;
        uint32_t used;
        const char* digits;
        int exponent;
        uint32_t detected;
    };
    // Seventeen nines round to 15 digits and carry into 1 with zeros, exponent 3: 10^14 * 10^3 =
    // 10^17. A sixteenth digit of 6 rounds up and one of 4 down. "7%" is 7 * 10^14 * 10^-16 =
    // 0.07. A four-digit exponent is not taken, so only the "1" of "1E1234" is used. In the
    // detected word the low four bits hold the typed decimals, 0x10 goes with scientific and 0x30
    // with percent; "1.5E3%" keeps the scientific one, though its value is divided by 100.
    const Case cases[] = {
        {"0.00457", 7, "457000000000000", -17, 5},
        {"99999999999999999", 17, "100000000000000", 3, 0},
        {"1234567890123456", 16, "123456789012346", 1, 0},
        {"1234567890123454", 16, "123456789012345", 1, 0},
        {"000123", 6, "123000000000000", -12, 0},
        {"-12.5e1", 7, "125000000000000", -12, 0x11},
        {"7%", 2, "700000000000000", -16, 0x30},
        {"1.5E3%", 6, "150000000000000", -13, 0x11},
        {"1.", 2, "100000000000000", -14, 0},
        {"1E1234", 1, "100000000000000", -14, 0},
        {"x", 0, "000000000000000", -15, 0},
    };
    for (const Case& c : cases) {
        FMDigitRecord r = Fresh();
        uint32_t stored = 0;
        EXPECT_EQ(CEScanDecimal(c.text, uint32_t(std::strlen(c.text)), &r, &stored, nullptr), c.used)
            << c.text;
        // Where nothing is used, only the count is checked.
        if (!c.used) continue;
        EXPECT_EQ(std::string(r.digits, 15), c.digits) << c.text;
        EXPECT_EQ(r.exponent, c.exponent) << c.text;
        EXPECT_EQ(CEDetectedFormat(), c.detected) << c.text;
    }
    // A group continues the same record.
    FMDigitRecord r = Fresh();
    // The counter must live on between the two calls, since it tells the second where to put its
    // digits. Two digits and then three raise the exponent from -15 by way of -13 to -10.
    uint32_t stored = 0;
    EXPECT_EQ(CEScanDecimal("12", 2, &r, &stored, nullptr), 2u);
    EXPECT_EQ(CEScanDecimal("345", 3, &r, &stored, nullptr), 3u);
    EXPECT_EQ(std::string(r.digits, 5), "12345");
    EXPECT_EQ(r.exponent, -10);
    // Scientific without typed decimals takes the default decimals of the settings.
    intl_.defaultDecimals = 4;
    // The assignments reset the record and the counter in place and yield them as lvalues, so
    // their addresses can be passed on.
    EXPECT_EQ(CEScanDecimal("1E3", 3, &(r = Fresh()), &(stored = 0), nullptr), 3u);
    EXPECT_EQ(CEDetectedFormat(), 0x14u);
    // A setting of 40 is not used as it stands: the word comes out with two decimals.
    intl_.defaultDecimals = 40;
    CEScanDecimal("1E3", 3, &(r = Fresh()), &(stored = 0), nullptr);
    EXPECT_EQ(CEDetectedFormat(), 0x12u);
}

TEST_F(ParseNumberTest, PackedResultsAndCountedTexts)
{
    CECellValue v;
    uint32_t word = 0;
    EXPECT_EQ(CEParseSignedNumber("1.5", 3, &v, &word, true), 3u);
    EXPECT_EQ(v.kind, kCEValuePacked);
    // This word and the one for -1.5 differ only in bit 0x20, which goes with the minus sign.
    EXPECT_EQ(v.payload.packed, 0x3D1u);
    EXPECT_EQ(CEParseSignedNumber("-1.5", 4, &v, &word, true), 4u);
    EXPECT_EQ(v.payload.packed, 0x3F1u);
    // Packing is a request, not a promise: a value that does not fit comes back as a plain number,
    // so callers must look at kind.
    EXPECT_EQ(CEParseSignedNumber("1E30", 4, &v, &word, true), 4u);
    EXPECT_EQ(v.kind, kCEValueNumber);
    EXPECT_EQ(CEParseSignedNumber("1 1/2", 5, &v, &word, true), 5u);
    EXPECT_EQ(v.kind, kCEValueNumber);  // a fraction is computed as a number
    EXPECT_EQ(v.payload.number, 1.5);

    // Only the counted bytes are read.
    const char digits[] = {'1', '2', '3', '4', '5', '6'};
    EXPECT_EQ(CEParseValue(digits, 3, &v, &word, false, nullptr, nullptr), 3u);
    EXPECT_EQ(v.payload.number, 123);
    // Far above the largest double, about 1.8e308, and longer than a 16-bit count can tell. The
    // whole text is refused instead of a leading part being used.
    std::string huge(70000, '1');
    EXPECT_EQ(CEParseValue(huge.data(), uint32_t(huge.size()), &v, &word, false, nullptr, nullptr), 0u);
    // This is 1e-401. It is refused, not rounded to zero.
    std::string zeros = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(CEParseNumber(zeros.data(), uint32_t(zeros.size()), &v, false), 0u);  // below the double range

    // The trailing blank counts as used, but blanks alone are no number.
    EXPECT_EQ(CEParseNumber("12% ", 4, &v, false), 4u);
    EXPECT_EQ(CEDetectedFormat(), 0x30u);
    EXPECT_EQ(CEParseNumber("   ", 3, &v, false), 0u);

    // The last argument names the decimal separator for this call. With null the comma is not one
    // here, so the scan stops after the "3".
    EXPECT_EQ(CEParseNumberText("3,25", 4, &v, false, ","), 4u);
    EXPECT_EQ(v.payload.number, 3.25);
    EXPECT_EQ(CEParseNumberText("3,25", 4, &v, false, nullptr), 1u);
    EXPECT_EQ(CEParseNumberText("-3.25", 5, &v, false, nullptr), 5u);
    EXPECT_EQ(v.payload.number, -3.25);
    EXPECT_EQ(CEParseNumberText("1,000", 5, &v, false, nullptr), 1u);  // no groups
    EXPECT_EQ(CEParseNumberText("1E400", 5, &v, false, nullptr), 0u);
}

TEST_F(ParseNumberTest, OtherSeparators)
{
    std::snprintf(intl_.decimal, sizeof intl_.decimal, "%s", ",");
    std::snprintf(intl_.thousands, sizeof intl_.thousands, "%s", ".");
    CECellValue v;
    uint32_t word = 0;
    EXPECT_EQ(CEParseValue("1.234,5", 7, &v, &word, false, nullptr, nullptr), 7u);
    EXPECT_EQ(v.payload.number, 1234.5);
    // The grouping shows in the word beside the one typed decimal.
    EXPECT_EQ(word, 0x41u);
    EXPECT_EQ(CEParseValue("1,5", 3, &v, &word, false, nullptr, nullptr), 3u);
    EXPECT_EQ(v.payload.number, 1.5);
    char separator[4];
    uint32_t length = 0;
    CEGetDecimalSeparator(separator, &length);
    EXPECT_STREQ(separator, ",");
    EXPECT_EQ(length, 1u);
}

TEST_F(ParseNumberTest, CatalogueFormatOfTheCell)
{
    UseCatalogue();
    CECellValue v;
    uint32_t word = 0;
    // The catalogue's entry number travels in the upper 16 bits of the format word.
    const uint32_t dateFormat = kCEFmtCatalogue | 113u << 16;
    // The leading blank is counted among the ten. Day 60 is 29 February 1900, a day the
    // spreadsheet calendar has although the real one does not; 1 March is therefore 61 below.
    EXPECT_EQ(CEParseValue(" 2/29/1900", 10, &v, &word, false, nullptr, &dateFormat), 10u);
    EXPECT_EQ(catalogue_.lastParsedEntry, 113u);
    EXPECT_EQ(v.payload.number, 60);
    EXPECT_EQ(word, dateFormat);
    // Cleared so that a parse which wrongly went through the catalogue would show.
    catalogue_.lastParsedEntry = 0;
    const uint32_t fixed = 0x02;
    EXPECT_EQ(CEParseValue("42", 2, &v, &word, false, nullptr, &fixed), 2u);
    EXPECT_EQ(catalogue_.lastParsedEntry, 0u);
    // CEParseValue falls back to plain number parsing when the cell's format is no catalogue
    // entry; CEParseByFormat has no such fallback and uses nothing.
    EXPECT_EQ(CEParseByFormat("42", 2, &v, &word, false, nullptr, &fixed), 0u);
    EXPECT_EQ(CEParseDateByFormat("3/1/1900", 8, &v, &word, false, nullptr, &dateFormat), 8u);
    EXPECT_EQ(v.payload.number, 61);
    // Without a catalogue tool the date parsers use nothing, even for a text they took a moment
    // ago.
    CESetNumberFormatTool(nullptr);
    EXPECT_EQ(CEParseDateByFormat("3/1/1900", 8, &v, &word, false, nullptr, &dateFormat), 0u);
    EXPECT_EQ(CEParseDateTime(3, "3/1/1900", 8, &v, &word, nullptr), 0u);
}

TEST_F(ParseNumberTest, LabelPrefixesAndValueLeads)
{
    UseCatalogue();
    catalogue_.symbol = '\\';
    struct Case {
        int country;
        const char* text;
        int prefix, lead;
    };
    // In country 1 a backslash is a label prefix whatever follows. In 81 and 886 one before a
    // digit is not, so "\5" can be an amount, while "\x" stays a label in 81. A leading blank is
    // neither a prefix nor a value lead.
    const Case cases[] = {
        {1, "'abc", 1, 0}, {1, "\"abc", 1, 0},    {1, "^abc", 1, 0}, {1, "|abc", 1, 0},      {1, "\\-", 1, 0},
        {1, "\\5", 1, 0},  {81, "\\5", 0, 0},     {81, "\\x", 1, 0}, {886, "\\1,000", 0, 0}, {1, "abc", 0, 0},
        {1, "", 0, 0},     {1, "#NOT#1", 0, 1},   {1, "$5", 0, 1},   {1, "(1)", 0, 1},       {1, "+A1", 0, 1},
        {1, "-1", 0, 1},   {1, "=1", 0, 1},       {1, "@SUM", 0, 1}, {1, "7", 0, 1},         {1, ".5", 0, 1},
        {1, " 5", 0, 0},   {1, "\xA1\xA1", 0, 0},
    };
    CECellValue v;
    for (const Case& c : cases) {
        intl_.country = c.country;
        // Leaves 0x30 as the detected word, so the check after the prefix test can tell whether
        // that test disturbed it.
        CEParseNumber("12%", 3, &v, false);
        EXPECT_EQ(CELabelPrefixTest(c.text), c.prefix) << c.country << " " << c.text;
        EXPECT_EQ(CEDetectedFormat(), 0x30u) << "the detected word is kept";
        EXPECT_EQ(CEIsValueLead(c.text), c.lead) << c.text;
    }
    intl_.country = 1;
    std::snprintf(intl_.decimal, sizeof intl_.decimal, "%s", ",");
    // The lead character follows the decimal separator of the settings: with a comma set, a point
    // no longer starts a value.
    EXPECT_EQ(CEIsValueLead(",5"), 1);
    EXPECT_EQ(CEIsValueLead(".5"), 0);
}

// Texts popped from the stack are copies in the store's string pool.
class ParseStackTest : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        TKMMInit();
        ASSERT_EQ(CMStoreStartup(), 0u);
    }
    // The store is shut down before the memory manager it was started after.
    void TearDown() override
    {
        FormatTest::TearDown();
        CMStoreShutdown();
        TKMMTerm();
    }
};

TEST_F(ParseStackTest, ValueStackRecords)
{
    struct Case {
        CECellValue in;
        uint8_t kind;
    };
    CECellValue number = Number(2.5), blank{}, na{}, err{}, text{};
    na.kind = kCEValueNA;
    err.kind = kCEValueErr;
    text.kind = kCEValueString;
    text.payload.text = "abc";
    // The first element names std::pair so that the braced ones after it take the same type. A
    // blank goes in and a number comes out; the other kinds come back as they were.
    for (auto [in, kind] : {std::pair{number, kCEValueNumber},
                            {blank, kCEValueNumber},
                            {na, kCEValueNA},
                            {err, kCEValueErr},
                            {text, kCEValueString}}) {
        FMNStackPushValue(&in);
        CECellValue out;
        FMNStackPopToValue(&out);
        EXPECT_EQ(out.kind, kind);
        if (kind == kCEValueString) {
            ASSERT_NE(out.payload.text, nullptr);
            EXPECT_STREQ(out.payload.text, "abc");
            EXPECT_NE(out.payload.text, text.payload.text);  // the caller's copy
            // A popped text belongs to the caller, who must give it back to the pool.
            CMStrPoolFreeString(const_cast<char*>(out.payload.text));
        }
    }
    CECellValue out;
    FMNStackPopToValue(&out);  // an empty stack gives ERR
    EXPECT_EQ(out.kind, kCEValueErr);
    EXPECT_EQ(FMNStackDepth(), 0u);
}

}  // namespace
