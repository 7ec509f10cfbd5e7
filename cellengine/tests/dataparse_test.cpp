// Data parse through the engine: format lines made from sample labels and checked, labels of an
// input column split into cells by format lines given and found in the column, fields stored as
// labels, numbers, dates and times with their formats, and the refusals.
#include "core/cellmgr/cmparse.h"
#include "core/cellmgr/cmworksheet.h"
#include "testsupport/engine/engine_fixture.h"
#include "testsupport/engine/format_fixture.h"

namespace {

// Columns, rows and sheets count from 0: At(2, 0) is C1.
constexpr CMCellAddr At(uint32_t column, uint32_t row, uint32_t sheet = 0)
{
    return CMAddrMake(column, row, sheet);
}

// The stand-in catalogue, and "integer/integer" read as the day-and-month form whose format is
// the fraction's, and times with " am" or " pm".
class ParseCatalogue : public StandInCatalogue {
public:
    uint32_t ParseByCategory(UFParseRequest* r) override
    {
        std::string text(r->text, r->length);
        // Exactly one slash and no blank are required, so "3/4" is taken here while "1/2/2001"
        // falls through to the base. The value is a fixed 100, whatever the integers are.
        if (r->mode == kUFParseDates) {
            size_t slash = text.find('/');
            if (slash != std::string::npos && text.find('/', slash + 1) == std::string::npos &&
                text.find(' ') == std::string::npos) {
                r->value->kind = kCEValueNumber;
                r->value->payload.number = 100;
                *r->formatWord = 0x80700000;
                return r->used = r->length;
            }
        }
        if (r->mode == kUFParseTimes && text.size() > 3) {
            for (const char* suffix : {" am", " pm"}) {
                size_t at = text.find(suffix);
                if (at == std::string::npos) continue;
                // The copy is cut before the suffix but shares the value and format pointers, so
                // what the base reads lands with the caller. The base must use up the whole head:
                // in "10:30 am  -7.5" it reads 5 characters, and 8 are reported with the suffix.
                UFParseRequest head = *r;
                head.length = uint32_t(at);
                if (StandInCatalogue::ParseByCategory(&head) != at) continue;
                return r->used = uint32_t(at + 3);
            }
        }
        return StandInCatalogue::ParseByCategory(r);
    }
};

struct Formatted {
    uint32_t mask, code;
    CMDisplayBlock block;
};
// The format hook is a plain function without captures and cannot reach the fixture, so its calls
// are gathered here. SetUp empties the list, which lets a test count its own formats.
std::vector<Formatted> gFormats;

class DataParseTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CESetNumberFormatTool(&catalogue_);
        gFormats.clear();
        // The table is static because its address is handed to the worksheet and has to stay valid
        // after SetUp returns. Hooks not set here are null.
        static const CMWorksheetHooks recording = [] {
            CMWorksheetHooks h{};
            h.formatBlock = [](uint16_t, const CMDisplayBlock& b, uint32_t mask, uint32_t code) {
                gFormats.push_back({mask, code, b});
                return 0u;
            };
            return h;
        }();
        CMWorksheetSetHooks(&recording);
    }
    void TearDown() override
    {
        // Both pointers are taken back before the fixture, and catalogue_ with it, is destroyed.
        CMWorksheetSetHooks(nullptr);
        CESetNumberFormatTool(nullptr);
        EngineTest::TearDown();
    }
    static void Label(CMCellAddr a, const char* text, uint8_t prefix = '\'')
    {
        ASSERT_EQ(CMPutLabel(a, text, prefix), 0u);
    }
    static std::string Make(const char* sample)
    {
        Label(At(9, 0), sample);
        CMRefRecord r;
        CMRefMakeRange(&r, At(9, 0), At(9, 0));
        char out[600];
        EXPECT_EQ(CMParseMakeFormat(&r, out, sizeof out), 0u) << sample;
        return out;
    }
    // Parses the labels of column A from firstRow to lastRow. The output range is one cell, the
    // top left corner: fields spread to the right of it and lines go down from it.
    static uint32_t Run(uint32_t firstRow, uint32_t lastRow, const char* format, CMCellAddr out = At(2, 0))
    {
        CMRefRecord in, to;
        CMRefMakeRange(&in, At(0, firstRow), At(0, lastRow));
        CMRefMakeRange(&to, out, out);
        return CMParseRun(&in, &to, format);
    }
    // A cell as text: numbers as digits, labels as stored (prefix first), "_" for none.
    static std::string Cell(CMCellAddr a)
    {
        if (const char* label = CMLabelText(a)) return label;
        CMCellView v;
        CMCellViewAt(a, &v);
        if (v.kind != kCMViewNumber) return "_";
        char text[64];
        // %g keeps six significant digits, which is why 11:05:09, or 0.4619097 of a day, is
        // compared as 0.46191.
        std::snprintf(text, sizeof text, "%g", v.number);
        return text;
    }
    static std::vector<std::string> Row(uint32_t row, uint32_t columns = 4)
    {
        std::vector<std::string> out;
        for (uint32_t c = 0; c < columns; ++c) out.push_back(Cell(At(2 + c, row)));
        return out;
    }

    ParseCatalogue catalogue_;
};

TEST_F(DataParseTest, FormatLinesAreCheckedSymbolBySymbol)
{
    EXPECT_EQ(CMParseCheckFormat("L>>>**V>D>>T>S>*"), 0u);
    EXPECT_EQ(CMParseCheckFormat("l>>v"), 0u) << "letters of either case";
    EXPECT_EQ(CMParseCheckFormat("L>>X"), kCMParseErrFormat);
    EXPECT_EQ(CMParseCheckFormat("L> V"), kCMParseErrFormat);
    EXPECT_EQ(CMParseCheckFormat(nullptr), kCMParseErrFormat);
}

TEST_F(DataParseTest, AFormatLineIsMadeFromASampleLabel)
{
    EXPECT_EQ(Make("Apple  42"), "L>>>>**V>");
    EXPECT_EQ(Make("Paid 3/1/2020 ok"), "L>>>*D>>>>>>>*L>");
    // Each symbol stands for one column of the sample. The blank inside "10:30 am" lies within the
    // T block because the catalogue reads the suffix as part of the time; the two blanks after it
    // become stars.
    EXPECT_EQ(Make("at 10:30 am  -7.5"), "L>*T>>>>>>>**V>>>");
    EXPECT_EQ(Make(" two  words "), "*L>>**L>>>>*");
}

TEST_F(DataParseTest, MakingAFormatLineNeedsALabel)
{
    CMRefRecord r;
    CMRefMakeRange(&r, At(9, 1), At(9, 1));
    char out[16];
    EXPECT_EQ(CMParseMakeFormat(&r, out, sizeof out), kCMParseErrNoLabel);
    Label(At(9, 1), "");
    EXPECT_EQ(CMParseMakeFormat(&r, out, sizeof out), kCMParseErrNoLabel);
    double x = 3;
    ASSERT_EQ(CMPutNumber(At(9, 1), &x), 0u);
    EXPECT_EQ(CMParseMakeFormat(&r, out, sizeof out), kCMParseErrNoLabel);
}

TEST_F(DataParseTest, LinesAreSplitIntoLabelsNumbersDatesAndTimes)
{
    Label(At(0, 0), "Apple    42  1/2/2001 10:30");
    Label(At(0, 1), "Pear     7x  bad      11:05:09");
    Label(At(0, 2), "  Plum  -3.5");
    ASSERT_EQ(Run(0, 2, "L>>>>****V>**D>>>>>>>>T>>>>>>>"), 0u);
    // 36893 is the day number of 2 January 2001, so the month is read first; 10:30 is 10.5 / 24 =
    // 0.4375.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"'Apple", "42", "36893", "0.4375"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"'Pear", "'7x", "'bad", "0.46191"}))
        << "fields that are not what their blocks say are labels";
    // "Plum" ends one column past the L block and "-3.5" starts one column before the V block, yet
    // both are stored whole.
    EXPECT_EQ(Row(2), (std::vector<std::string>{"'  Plum", "-3.5", "_", "_"})) << "a label keeps its blanks";
    ASSERT_GE(gFormats.size(), 3u);
    EXPECT_EQ(gFormats[0].mask, 0xFFFF007Fu);
    EXPECT_EQ(gFormats[1].code, 0x80710000u) << "the date's detected format";
    // The date is the third field, so its column is the output's column 2 plus 2.
    EXPECT_EQ(gFormats[1].block.firstColumn, 4u);
}

TEST_F(DataParseTest, FormatLinesInTheInputColumnApplyFromTheNextLabel)
{
    Label(At(0, 0), "ab cd");
    Label(At(0, 1), "L>*L>", '|');
    Label(At(0, 2), "ab cd");
    // The prefix alone does not make a format line: this label has the same one as the line in row
    // 1 but is split as data.
    Label(At(0, 3), "::x y", '|');  // data, not a format line
    ASSERT_EQ(Run(0, 3, "L>>>>"), 0u);
    // Four input labels fill only three rows, since the format line itself takes none. The first
    // label still follows the format given to Run, whose one block covers all five characters.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"'ab cd", "_", "_", "_"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"'ab", "'cd", "_", "_"}));
    // The first field runs one column long: the second keeps the blank in its letter's column.
    EXPECT_EQ(Row(2), (std::vector<std::string>{"'::x", "' y", "_", "_"}));
    EXPECT_EQ(Row(3), (std::vector<std::string>{"_", "_", "_", "_"}));
}

TEST_F(DataParseTest, SkippedFieldsWriteNothingAndLinesOfThemKeepTheRow)
{
    Label(At(0, 0), "aa bb cc");
    Label(At(0, 1), "dd ee ff");
    ASSERT_EQ(Run(0, 1, "S>*S>*S>"), 0u);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"_", "_", "_", "_"}));
    ASSERT_EQ(Run(0, 1, "S>*L>*S>"), 0u);
    // A skipped field takes no output column either: "bb" is the second field of its line but
    // lands in the first column.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"'bb", "_", "_", "_"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"'ee", "_", "_", "_"}));
}

TEST_F(DataParseTest, AFractionOfTwoIntegersIsItsQuotientAndAZeroDivisorText)
{
    Label(At(0, 0), "3/4");
    Label(At(0, 1), "3/0");
    ASSERT_EQ(Run(0, 1, "V>>"), 0u);
    // The catalogue answers 100 for "3/4", so 0.75 cannot be its value; the quotient comes from
    // the two integers.
    EXPECT_EQ(Cell(At(2, 0)), "0.75");
    EXPECT_EQ(Cell(At(2, 1)), "'3/0");
    // Only the quotient got a format; "3/0" was stored as a label and added none.
    ASSERT_EQ(gFormats.size(), 1u);
    EXPECT_EQ(gFormats[0].code, 126u);
}

TEST_F(DataParseTest, ATwoByteCharacterTakesTwoColumns)
{
    // Two two-byte characters, a blank, a number: the label block covers four columns.
    Label(At(0, 0), "\x05\x41\x05\x42 12");
    ASSERT_EQ(Run(0, 0, "L>>>*V>"), 0u);
    EXPECT_EQ(Row(0, 2), (std::vector<std::string>{"'\x05\x41\x05\x42", "12"}));
}

TEST_F(DataParseTest, Refusals)
{
    Label(At(0, 0), "a b");
    CMRefRecord in, out;
    // The input spans sheets 0 and 1, which is refused although the format is good.
    CMRefMakeRange(&in, At(0, 0), At(0, 0, 1));
    CMRefMakeRange(&out, At(2, 0), At(2, 0));
    EXPECT_EQ(CMParseRun(&in, &out, "L>"), kCMParseErrSheets);
    EXPECT_EQ(Run(0, 0, ""), kCMParseErrFormat);
    EXPECT_EQ(Run(0, 0, nullptr), kCMParseErrFormat);
    EXPECT_EQ(Run(0, 0, "L>Q"), kCMParseErrFormat);
    EXPECT_EQ(CMParseRun(nullptr, &out, "L>"), kCMRefErrUnusable);
    Label(At(0, 1), "L>*X", '|');
    EXPECT_EQ(Run(0, 1, "L>"), kCMParseErrFormat) << "a bad format line in the column ends the parse";
    // Column 255 still takes the first field, but the second would need column 256.
    EXPECT_EQ(Run(0, 0, "L>*L>", At(255, 0)), kCMParseErrPastGrid);
    EXPECT_EQ(Cell(At(255, 0)), "'a") << "fields stored before the error stay";
    // A start in row 65535 is refused even though the input is a single line.
    EXPECT_EQ(Run(0, 0, "L>*L>", At(2, 65535)), kCMParseErrPastGrid);
}

}  // namespace
