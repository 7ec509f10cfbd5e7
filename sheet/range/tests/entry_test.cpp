// Data entry: a table of typed texts into General cells gives each cell its kind, value and
// number format; formats the cell already has decide dates, fractions and currencies; check-only
// stores nothing; a protected cell refuses in both modes; undo restores the cell; the last entry
// is kept, cut at a character's start; the contents property stores and reads back.
#include "cellengine/cecellvalue.h"
#include "cellengine/cefmtword.h"
#include "cellengine/celabel.h"
#include "cellengine/cesheet.h"
#include "shell/vrdlastentry.h"
#include "testsupport/range/range_fixture.h"

#include <cmath>
#include <cstring>

namespace {

struct Cell {
    uint8_t kind;  // raw kind: 1 number, 2 formula, 16 label
    uint8_t valueKind;  // the kind of its value: 1 number, 16 text, 64 ERR, 128 NA
    double number;  // the value (a formula's result)
    std::string label;  // the label's text after its prefix
};

class Entry : public RangeTest {
protected:
    Cell Read(uint16_t column, uint16_t row)
    {
        CECellValue raw{};
        CEGetCellValue(doc_, row, column, 0, &raw);
        Cell c{raw.kind, 0, 0, ""};
        if (raw.kind == kCEValueString) c.label = raw.payload.text;
        CECellValue v{};
        CEGetCellValueRecord(doc_, row, column, 0, nullptr, &v, kCEReadRecalc);
        c.valueKind = v.kind & ~kCEValueFromFormula;
        if (c.valueKind == kCEValueNumber) c.number = v.payload.number;
        return c;
    }
};

TEST_F(Entry, TypedTextsGiveTheirKindValueAndFormat)
{
    // kind, value or label, and the number-format part of the cell's code afterwards
    // (0x71 General; classic kinds: 0x30 percent, 0x40 comma, 0x10 scientific).
    const struct {
        const char* id;
        const char* text;
        uint8_t kind;
        double number;
        const char* label;
        uint32_t formatKind;  // 0x71 for General, else the classic kind bits or 0x80000000 catalogue
    } cases[] = {
        {"integer", "456", kCEValueNumber, 456, "", 0x71},
        {"decimals", "1.50", kCEValueNumber, 1.5, "", 0x71},
        {"percent", "12%", kCEValueNumber, 0.12, "", 0x30},
        {"thousands", "1,000", kCEValueNumber, 1000, "", 0x40},
        {"exponent", "1E3", kCEValueNumber, 1000, "", 0x10},
        {"negative", "-7", kCEValueNumber, -7, "", 0x71},
        {"fraction is a formula", "1/2", kCEValueFormula, 0.5, "", 0x71},
        {"formula", "+1+2", kCEValueFormula, 3, "", 0x71},
        {"function", "@SUM(4;5)", kCEValueFormula, 9, "", 0x71},
        {"equals", "=2*3", kCEValueFormula, 6, "", 0x71},
        {"formula giving ERR", "+1/0", kCEValueFormula, 0, "", 0x71},
        {"formula giving NA", "@NA", kCEValueFormula, 0, "", 0x71},
        {"apostrophe", "'456", kCEValueString, 0, "456", 0x71},
        {"caret", "^x", kCEValueString, 0, "x", 0x71},
        {"backslash", "\\-", kCEValueString, 0, "-", 0x71},
        {"plain label", "abc", kCEValueString, 0, "abc", 0x71},
        {"digit-led label", "1st quarter", kCEValueString, 0, "1st quarter", 0x71},
        {"digit and operator", "1+", kCEValueString, 0, "1+", 0x71},
        {"digits and letters", "456abc", kCEValueString, 0, "456abc", 0x71},
        {"blanks", "   ", kCEValueString, 0, "   ", 0x71},
    };
    uint16_t row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(Enter(0, row, c.text), 0u) << c.text;
        Cell got = Read(0, row);
        EXPECT_EQ(got.kind, c.kind);
        if (c.kind == kCEValueString)
            EXPECT_EQ(got.label, c.label);
        else if (std::strstr(c.id, "ERR"))
            EXPECT_EQ(got.valueKind, kCEValueErr);
        else if (std::strstr(c.id, "NA"))
            EXPECT_EQ(got.valueKind, kCEValueNA);
        else
            EXPECT_NEAR(got.number, c.number, 1e-12);
        uint32_t code = FormatAt(0, row);
        if (c.formatKind == 0x71)
            EXPECT_EQ(code & 0xFFFF007F, 0x71u) << std::hex << code;
        else
            EXPECT_EQ(code & 0x70, c.formatKind) << std::hex << code;
        EXPECT_STREQ(VRDAppLastCellEntry(), c.text);
        ++row;
    }
}

TEST_F(Entry, AValueFormulaOrBlankEntryDropsARepeatAlignment)
{
    // A blank entry is stored as a label with the apostrophe, which aligns it left.
    const struct {
        const char* text;
        intptr_t alignment;
    } cases[] = {{"5", 0}, {"+1", 0}, {"  ", kCEAlignLeft}, {"\\-", kCEAlignRepeat}};
    for (uint16_t row = 0; row < 4; ++row) {
        Command([&] { ws_->renderer->RectOp(SHBlock(0, 1, row, 0, 1, row), 12, kCEAlignRepeat); });
        ASSERT_EQ(Enter(1, row, cases[row].text), 0u);
        EXPECT_EQ(SHCellStyleElement(cadb_->styleLayer, 0, 1, row, 12), cases[row].alignment)
            << cases[row].text;
    }
}

TEST_F(Entry, ALabelsPrefixAlignsItsCellAndComesBackWithIt)
{
    const struct {
        const char* text;
        intptr_t alignment;
        char shown;  // the prefix the label is shown with for editing
    } cases[] = {{"^Total", kCEAlignCentre, '^'},
                 {"\"Net", kCEAlignRight, '"'},
                 {"'Left", kCEAlignLeft, '\''},
                 {"plain", kCEAlignLeft, '\''}};
    for (uint16_t row = 0; row < 4; ++row) {
        ASSERT_EQ(Enter(2, row, cases[row].text), 0u);
        EXPECT_EQ(SHCellStyleElement(cadb_->styleLayer, 0, 2, row, 12), cases[row].alignment)
            << cases[row].text;
        char text[16] = "x";
        const uint16_t triple[3] = {2, row, 0};
        CEFileCellAddr cell;
        CEAddrFromTriple(doc_, triple, &cell);
        ASSERT_TRUE(CELabelWithPrefix(cell, text, sizeof text));
        EXPECT_EQ(text[0], cases[row].shown) << cases[row].text;
    }
}

TEST_F(Entry, TheCellsFormatDecides)
{
    // A date cell takes 1/2 as a date and keeps its format; a currency cell keeps its format
    // for 1,000 and 1E3 but takes a percent.
    SetFormat(0, 0, 0xFFFF007F, 0x72);
    ASSERT_EQ(Enter(0, 0, "1/2"), 0u);
    CECellValue raw{};
    CEGetCellValue(doc_, 0, 0, 0, &raw);
    EXPECT_EQ(raw.kind, kCEValueNumber);
    EXPECT_EQ(FormatAt(0, 0) & 0xFFFF007F, 0x72u);
    for (uint16_t row : {1, 2, 3}) SetFormat(0, row, 0xFFFF007F, 0x22);
    ASSERT_EQ(Enter(0, 1, "1,000"), 0u);
    ASSERT_EQ(Enter(0, 2, "1E3"), 0u);
    ASSERT_EQ(Enter(0, 3, "12%"), 0u);
    EXPECT_EQ(FormatAt(0, 1) & 0xFFFF007F, 0x22u);
    EXPECT_EQ(FormatAt(0, 2) & 0xFFFF007F, 0x22u);
    EXPECT_EQ(FormatAt(0, 3) & 0x70, 0x30u);
    // A typed date gives a General cell a date format; a date cell keeps its own.
    ASSERT_EQ(Enter(1, 0, "31-Dec"), 0u);
    CEGetCellValue(doc_, 0, 1, 0, &raw);
    EXPECT_EQ(raw.kind, kCEValueNumber);
    EXPECT_EQ(CEFormatCategoryOfCode(FormatAt(1, 0)), 4u) << std::hex << FormatAt(1, 0);
    SetFormat(1, 1, 0xFFFF007F, 0x72);
    ASSERT_EQ(Enter(1, 1, "31-Dec"), 0u);
    EXPECT_EQ(FormatAt(1, 1) & 0xFFFF007F, 0x72u);
    // The label format makes every entry a label.
    SetFormat(0, 4, 0xFFFF007F, 0x7D);
    ASSERT_EQ(Enter(0, 4, "123"), 0u);
    CEGetCellValue(doc_, 4, 0, 0, &raw);
    EXPECT_EQ(raw.kind, kCEValueString);
}

TEST_F(Entry, FormulasWithErrorsAreRefusedOrReportedInCheckOnly)
{
    SHcRange* r = Range({0, 0, 0, 0, 0, 0});
    // Check-only: the compiler's answer, the offset on the worksheet, nothing stored or reported.
    uint32_t result = 0;
    TKCaught caught = TKCatch([&] { result = SHRangeEnterData(r, "+(1", 1); });
    EXPECT_FALSE(caught);
    EXPECT_NE(result, 0u);
    EXPECT_EQ(ws_->entryErrorOffset, 3u);
    caught = TKCatch([&] { result = SHRangeEnterData(r, "'ok", 1); });
    EXPECT_FALSE(caught);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(ws_->entryErrorOffset, 0u);
    CECellValue raw{};
    CEGetCellValue(doc_, 0, 0, 0, &raw);
    EXPECT_EQ(raw.kind, kCEValueBlank);
    // A store reports the syntax error and stores nothing; the last entry stays.
    ASSERT_EQ(Enter(1, 1, "'before"), 0u);
    EXPECT_EQ(Enter(0, 0, "+1+"), kSHErrFormulaSyntax);
    EXPECT_EQ(Enter(0, 0, "+(1"), kSHErrFormulaSyntax);
    CEGetCellValue(doc_, 0, 0, 0, &raw);
    EXPECT_EQ(raw.kind, kCEValueBlank);
    EXPECT_STREQ(VRDAppLastCellEntry(), "'before");
    // An empty text does nothing at all.
    EXPECT_EQ(Enter(0, 0, ""), 0u);
    EXPECT_STREQ(VRDAppLastCellEntry(), "'before");
}

TEST_F(Entry, AProtectedCellRefusesInBothModes)
{
    ASSERT_EQ(Enter(2, 2, "7"), 0u);
    SetFormat(3, 3, 0x80, 0);  // cells are protected until unprotected
    EXPECT_EQ(Enter(2, 2, "8"), 0u);  // the sheet's protection is off
    ProtectSheet(0);
    EXPECT_EQ(Enter(2, 2, "9"), kSHErrCellProtected);
    EXPECT_EQ(Enter(2, 2, "9", 1), kSHErrCellProtected);
    EXPECT_EQ(ws_->entryErrorOffset, 0u);
    CECellValue v{};
    CEGetCellValueRecord(doc_, 2, 2, 0, nullptr, &v, 0);
    EXPECT_EQ(v.payload.number, 8);
    EXPECT_EQ(Enter(3, 3, "1"), 0u);  // an unprotected cell of the sheet takes entries
}

TEST_F(Entry, UndoRestoresTheCellAndItsFormat)
{
    TKUndoStep* step = nullptr;
    SHcRange* r = Range({0, 0, 0, 0, 0, 0});
    step = Command([&] { SHRangeEnterData(r, "12%", 0); });
    EXPECT_EQ(FormatAt(0, 0) & 0x70, 0x30u);
    TKUndoPerform(step);
    CECellValue raw{};
    CEGetCellValue(doc_, 0, 0, 0, &raw);
    EXPECT_EQ(raw.kind, kCEValueBlank);
    EXPECT_EQ(FormatAt(0, 0) & 0xFFFF007F, 0x71u);

    ASSERT_EQ(Enter(1, 0, "5"), 0u);
    SHcRange* b = Range({1, 0, 0, 1, 0, 0});
    step = Command([&] { SHRangeEnterData(b, "+1+1", 0); });
    TKUndoPerform(step);
    CEGetCellValue(doc_, 0, 1, 0, &raw);
    EXPECT_EQ(raw.kind, kCEValueNumber);
    EXPECT_EQ(raw.payload.number, 5);
}

TEST_F(Entry, AVeryLongTextIsNoValue)
{
    // 65,537 bytes: as a 16-bit length it would be 1, the length of the "1" the parser reads.
    std::string text = "1" + std::string(65536, 'x');
    ASSERT_EQ(Enter(0, 0, text.c_str()), 0u);
    CECellValue raw{};
    CEGetCellValue(doc_, 0, 0, 0, &raw);
    EXPECT_EQ(raw.kind, kCEValueString);
}

TEST_F(Entry, TheLastEntryKeepsAtMost512BytesAtACharacterStart)
{
    std::string text(600, 'a');
    ASSERT_EQ(Enter(0, 0, ("'" + text).c_str()), 0u);
    EXPECT_EQ(std::strlen(VRDAppLastCellEntry()), 512u);
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, "short", 0);
    VRDApplSetProperty(&v, kTKPropQandelVisible);
    EXPECT_EQ(std::strlen(VRDAppLastCellEntry()), 512u);
    VRDApplSetProperty(&v, kVRDAppPropLastCellEntry);
    EXPECT_STREQ(VRDAppLastCellEntry(), "short");
    TKValueClear(&v);
}

TEST_F(Entry, TheContentsPropertyStoresAndReadsBack)
{
    SHcRange* r = Range({0, 4, 0, 2, 6, 0});
    auto* part = static_cast<TKcMemberIface*>(r->CastTo(kSHTraitRange));
    ASSERT_NE(part, nullptr);
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, "+2*21", 0);
    TKMemberCall set{kTKCallSet, 0, kSHPropContents, nullptr, 0, &v, 0, 0, 0};
    Command([&] { part->Invoke(set); });
    TKValueClear(&v);
    const struct {
        uint32_t id;
        const char* text;
    } reads[] = {{kSHPropContents, "2*21"}, {kSHPropDisplayText, "42"}};
    for (const auto& c : reads) {
        TKValue out;
        TKValueInitRecord(&out);
        TKMemberCall get{kTKCallGet, 0, c.id, nullptr, 0, &out, 0, 0, 0};
        part->Invoke(get);
        EXPECT_STREQ(TKValueText(&out), c.text);
        TKValueClear(&out);
    }
}

}  // namespace
