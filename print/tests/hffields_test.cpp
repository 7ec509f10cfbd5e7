// Header and footer fields: page numbers and counts, the date, the time and the file name,
// the apostrophe that keeps a code, texts taken from a cell and split at their bars, texts
// longer than a fixed buffer would hold, and the lines of a text.
#include "cellengine/ceformat.h"
#include "cellengine/ceformatdate.h"
#include "print/prhffields.h"
#include "print/prmembers.h"
#include "print/prsetobj.h"
#include "print/prstartup.h"
#include "shell/base/vrdtime.h"
#include "testsupport/range/format_fixture.h"

#include <string>
#include <vector>

namespace {

// Runs header and footer texts through PRHFPrepare and PRHFSubstitute and compares the results
// with literal strings. One settings object, made in SetUp with its parts emptied, serves a whole
// test. Expand writes part 0 of it, prepares fresh tables, sets the page and substitutes; the
// tests of cells, long texts and present parts work on the settings themselves. Page count and
// file name go in when the tables are prepared, the page number afterwards.
class HeaderFields : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        PRStartup();
        PRRegisterMembers();
        settings_ = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
        for (int i = 0; i < kPRTexts; ++i) settings_->SetText(i, nullptr, 0);
    }
    void TearDown() override
    {
        delete settings_;
        PRUnregisterMembers();
        PRShutdown();
        FormatTest::TearDown();
    }
    // The part's text on the page of a job of count pages from a file.
    std::string Expand(const char* text, int32_t page, int32_t count = 6, const char* file = "Budget")
    {
        settings_->SetText(0, text, 0);
        PRHFTables tables = PRHFPrepare(settings_, {count, file});
        // A part without a table is reported as "(none)", which keeps it apart from a part whose
        // text expands to nothing.
        if (!tables[0]) return "(none)";
        PRHFSetPage(&tables, page);
        return PRHFSubstitute(&*tables[0]);
    }
    static std::string Formatted(double number, uint32_t word)
    {
        CECellValue value{};
        value.kind = kCEValueNumber;
        value.payload.number = number;
        char text[kCETextRoom] = {};
        return std::string(text, CEFormatValueText(text, kCETextRoom, &value, word, nullptr));
    }
    void Label(uint16_t column, uint16_t row, const char* text)
    {
        CECellValue v{};
        v.kind = kCEValueString;
        v.payload.text = text;
        // Column and row count from zero, so 1, 1 is the cell that a text spells as \B2.
        Command([&] { CESetCellValue(doc_, &v, column, row, 0); });
    }

    PRcSetObj* settings_ = nullptr;
};

TEST_F(HeaderFields, CodesAreReplacedAndAnApostropheKeepsThem)
{
    // An apostrophe is dropped only before a code, which it keeps: "x'#y'%" loses both, "it's ^"
    // loses none. In "''#" the first stands before another apostrophe and stays, while the second
    // keeps the #. The \xc3\xa9 literal is split before the 4 because a hex escape would take that
    // digit in.
    const struct {
        const char* text;
        int32_t page;
        const char* expanded;
    } cases[] = {
        {"Page #", 3, "Page 3"},
        {"Page # of %", 2, "Page 2 of 6"},
        {"'#", 3, "#"},
        {"x'#y'%", 3, "x#y%"},
        {"''#", 3, "'#"},
        {"it's ^", 1, "it's Budget"},
        {"#'", 12, "12'"},
        {"'", 1, "'"},
        {"A & B", 1, "A & B"},
        {"\xc3\xa9#\xc3\xa9", 4,
         "\xc3\xa9"
         "4\xc3\xa9"},
        {"%%", 1, "66"},
    };
    for (const auto& c : cases) EXPECT_EQ(Expand(c.text, c.page), c.expanded) << c.text;
    EXPECT_EQ(Expand("", 1), "(none)") << "an empty part has no table";
}

TEST_F(HeaderFields, DateAndTimeAreFormattedByTheirCatalogueFormats)
{
    VRDDateRecord now{};
    VRDGetLocalDate(&now);
    const CEDateRecord date{now.year, now.month, now.day};
    CECellValue serial{};
    ASSERT_EQ(TKDateToSerial(&date, &serial), 0);
    const std::string today = Formatted(serial.payload.number, 0x806F0000);
    // Without this check an empty format result would let "On " alone pass as a dated text.
    ASSERT_FALSE(today.empty());
    EXPECT_EQ(Expand("On @", 1), "On " + today);
    // The time is now; it differs from a date's text and holds no code.
    const std::string time = Expand("+", 1);
    EXPECT_FALSE(time.empty());
    EXPECT_EQ(time.find('+'), std::string::npos);
}

TEST_F(HeaderFields, LongTextsGrowTheResult)
{
    // 255 bytes kept of a 300-character header.
    std::string header(300, '^');
    settings_->SetText(1, header.c_str(), 0);
    const std::string file(300, 'f');
    PRHFTables tables = PRHFPrepare(settings_, {1, file});
    ASSERT_TRUE(tables[1]);
    EXPECT_EQ(tables[1]->partText.size(), 255u);
    const std::string& result = PRHFSubstitute(&*tables[1]);
    // Each of the 255 codes kept becomes a name of 300 characters, 76500 in all, which is more
    // than a 16-bit length can count.
    EXPECT_EQ(result, std::string(255 * 300, 'f'));
    EXPECT_EQ(tables[1]->resultChars, 255u * 300u);
    // Unchanged, the table answers its last text; a new page number rebuilds it.
    tables[1]->partText = "#";
    EXPECT_EQ(PRHFSubstitute(&*tables[1]).size(), result.size());
    // Writing partText alone does not cause a rebuild, but the new page number does. 40000 is also
    // above the largest signed 16-bit number, so a narrower page number would show here.
    PRHFSetPage(&tables, 40000);
    EXPECT_EQ(PRHFSubstitute(&*tables[1]), "40000");
}

// The naming part takes the text up to the first bar and the rest moves on to the next empty parts
// of the same header or footer. "a|b|c" fills parts 0 to 2, but stops at "mid" when part 1 has its
// own text. From part 2 only "a" is used, as nothing runs over into the footer. "one|two" from
// part 3 leaves part 5 with an empty text, not without a table.
TEST_F(HeaderFields, ACellTextFillsTheEmptyPartsAtItsBars)
{
    Label(1, 1, "a|b|c");
    Label(1, 2, "one|two");
    const uint16_t b2[6] = {1, 1, 0, 1, 1, 0}, b3[6] = {1, 2, 0, 1, 2, 0};
    struct Case {
        int index;  // the part that names the cell
        const uint16_t* cell;
        const char* centre;  // the centre part's own text, or null
        std::vector<std::string> parts;  // the six parts' texts, "-" for none
    };
    const Case cases[] = {
        {0, b2, nullptr, {"a", "b", "c", "-", "-", "-"}},
        {0, b2, "mid", {"a", "mid", "-", "-", "-", "-"}},
        {3, b3, nullptr, {"-", "-", "-", "one", "two", ""}},
        {2, b2, nullptr, {"-", "-", "a", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        for (int i = 0; i < kPRTexts; ++i) {
            settings_->SetText(i, nullptr, 0);
            // The settings are shared by the cases, so the reference is cleared along with the
            // text; otherwise a part would still hold the cell of the case before.
            TKPtrAssign(&settings_->headerRefs[i], nullptr);
        }
        settings_->SetText(c.index, "\\B2", 0);
        TKPtrAssign(&settings_->headerRefs[c.index], SHRangeOver(doc_, c.cell, 0));
        if (c.centre) settings_->SetText(c.index + 1, c.centre, 0);
        PRHFTables tables = PRHFPrepare(settings_, {1, "f"});
        std::vector<std::string> parts;
        for (auto& table : tables) parts.push_back(table ? PRHFSubstitute(&*table) : "-");
        EXPECT_EQ(parts, c.parts);
    }
    // A part that names no cell prints nothing.
    TKPtrAssign(&settings_->headerRefs[0], nullptr);
    settings_->SetText(0, "\\Z99", 0);
    PRHFTables tables = PRHFPrepare(settings_, {1, "f"});
    // The text \Z99 is not empty, so the part does have a table, and it is the table's result that
    // is empty.
    EXPECT_EQ(PRHFSubstitute(&*tables[0]), "");
}

TEST_F(HeaderFields, BarsSplitAndLinesAreCut)
{
    uint32_t after = 0, before = 0;
    // The bar in "ab|cd" is at index 2: before is the length in front of it, after the index just
    // behind it. Without a bar, before is the whole length.
    EXPECT_TRUE(PRHFSplitBar("ab|cd", &after, &before));
    EXPECT_EQ(before, 2u);
    EXPECT_EQ(after, 3u);
    EXPECT_FALSE(PRHFSplitBar("abc", &after, &before));
    EXPECT_EQ(before, 3u);
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"A\r\nB", {"A", "B"}}, {"A\r\n", {"A"}}, {"A\r", {"A", ""}},
        {"A", {"A"}},           {"A\rB", {"A"}},  {"", {""}},
    };
    // The character after a carriage return goes with it even if it is no line feed, so "A\rB"
    // loses its B. A carriage return at the very end leaves an empty second line, and an empty
    // text is still one line.
    for (const auto& c : cases) EXPECT_EQ(PRHFLines(c.text), c.lines) << c.text;
    // A point is 30 units high, so 6 points would give 180, but the result does not go below 240.
    // The scale comes after that limit: 10 points at 0.5 give 150.
    EXPECT_EQ(PRHFLineHeight(6, 1.0), 240);
    EXPECT_EQ(PRHFLineHeight(10, 1.0), 300);
    EXPECT_EQ(PRHFLineHeight(10, 0.5), 150);
}

TEST_F(HeaderFields, PartsPresentTellHeadersFromFooters)
{
    std::array<const char*, kPRTexts> texts{};
    std::array<uint16_t, kPRTexts> styles{};
    settings_->styles[4] = 7;
    EXPECT_EQ(PRHFPartsPresent(settings_, &texts, &styles), 0u);
    EXPECT_EQ(styles[4], 0) << "the style ids come with a part";
    settings_->SetText(4, "Page #", 0);
    EXPECT_EQ(PRHFPartsPresent(settings_, &texts, &styles), 0x10u);
    EXPECT_STREQ(texts[4], "Page #");
    EXPECT_EQ(styles[4], 7);
    settings_->SetText(2, "x", 0);
    // The bits stand for header and footer, not for single parts: part 2 adds 0x1 and part 4 gave
    // 0x10. With a bit for each part the sum would be 0x14.
    EXPECT_EQ(PRHFPartsPresent(settings_, &texts, &styles), 0x11u);
    EXPECT_EQ(texts[0], nullptr);
}

}  // namespace
