// The cell API around the worksheet tool: current cell and selection, protection checks,
// address text, label prefixes, typed values and formula text turned into numbers.
#include "testsupport/engine/engine_fixture.h"

#include "core/system/cmerror.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32msgbox.h"

#include <cstring>
#include <map>

namespace {

// A worksheet tool of the test: one protected cell C3 of the second file's sheet 1, styles kept
// in a map, and an active view on the second file with its cell pointer on B4 of sheet 1.
struct Sheet {
    // Keyed by the address alone: its sheet part counts across the files, so equal cells of two
    // files have different keys.
    std::map<CMCellAddr, std::pair<uint32_t, uint32_t>> styles;  // alignment, style bits
    // Given for whichever cell is asked about.
    uint32_t formatCode = 0;
    // While false, both view functions report that there is no view and write nothing.
    bool view = false;
    const CEDocument* viewDoc = nullptr;
    // The last text that the tool accepted; a refused one does not get here.
    std::string entered;
};
// Global because the services are plain functions without a context argument. SetUp replaces it,
// so nothing carries over from one test to the next.
Sheet g_sheet;

const CESheetServices kServices{
    .rangeProtected = [](const CEDocument* doc, const uint16_t e[6]) -> uint32_t {
        // An extent is column, row, sheet of the first corner and then of the second, the first
        // being the smaller. The range meets C3 of sheet 1, the triple {2, 2, 1}, when that cell
        // lies between the corners in all three directions: {0, 0, 0, 5, 5, 1} does, {3, 0, 0, 5,
        // 5, 1} fails on the column.
        return doc->fileId == 1 && e[0] <= 2 && 2 <= e[3] && e[1] <= 2 && 2 <= e[4] && e[2] <= 1 && 1 <= e[5];
    },
    .cellFormatCode = [](const CEDocument*, CMCellAddr) { return g_sheet.formatCode; },
    .cellAlignment =
        [](const CEDocument*, CMCellAddr a, uint32_t* bits) {
            // A cell not seen before gets an entry with alignment 0 and no bits, which reads as a
            // cell without a style of its own.
            auto& s = g_sheet.styles[a];
            *bits = s.second;
            return s.first;
        },
    .setCellAlignment =
        [](const CEDocument*, CMCellAddr a, uint32_t alignment, uint32_t bits) {
            g_sheet.styles[a] = {alignment, bits};
        },
    .viewCurrentCell = [](uint16_t t[3]) -> const CEDocument* {
        if (!g_sheet.view) return nullptr;
        t[0] = 1, t[1] = 3, t[2] = 1;
        return g_sheet.viewDoc;
    },
    .viewSelection =
        [](uint16_t e[6]) {
            if (!g_sheet.view) return false;
            const uint16_t range[6] = {3, 4, 1, 1, 2, 1};  // set from D5 back to B3
            std::memcpy(e, range, sizeof range);
            return true;
        },
    .enterText =
        [](const CEDocument*, const CEFileCellAddr&, const char* text) {
            // Thrown before the text is stored, as a tool that rejects an entry would do.
            // CEEnterTextAt has to turn the throw into a returned code.
            if (std::strcmp(text, "refuse") == 0) TKThrow(0x8006c103);
            g_sheet.entered = text;
        },
};

class CellApiTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_sheet = Sheet{};
        // The base SetUp has to come first, since it makes the document that the view shows.
        g_sheet.viewDoc = second_;
    }
    void TearDown() override
    {
        CESetSheetServices(nullptr);
        EngineTest::TearDown();
    }
    // Turns column, row and sheet within a document into the engine's address, whose sheet part
    // counts across the files.
    CEFileCellAddr At(const CEDocument* doc, uint16_t column, uint16_t row, uint16_t sheet)
    {
        CEFileCellAddr a;
        const uint16_t t[3] = {column, row, sheet};
        CEAddrFromTriple(doc, t, &a);
        return a;
    }
};

TEST_F(CellApiTest, WithNothingRegisteredA1IsCurrent)
{
    CEFileCellAddr cell;
    CECurrentCellAddr(&cell);
    EXPECT_EQ(cell.address, 0u);  // no active document
    EXPECT_EQ(cell.fileId, 0u);
    // Filled with nines so that a write would show: with no active document the answer is 0 and
    // the extent has to stay as it was.
    uint16_t extent[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(CECurrentSelection(extent), 0u);
    EXPECT_EQ(extent[0], 9);  // nothing written

    CESetActiveDoc(second_);
    CECurrentCellAddr(&cell);
    EXPECT_EQ(cell.address, CMAddrMake(0, 0, 3));  // A1 of the second file's first sheet, global
    EXPECT_EQ(cell.fileId, uint16_t(second_->fileId));
    EXPECT_EQ(CECurrentCellSheet(), 3u);
    // Sevens beforehand, so the zeros checked next must have been written by the call. The values
    // are joined with OR, which is zero just when each of them is.
    uint16_t triple[3] = {7, 7, 7};
    CEViewCurrentCell(triple);
    EXPECT_EQ(triple[0] | triple[1] | triple[2], 0);
    EXPECT_EQ(CECurrentSelection(extent), 1u);
    EXPECT_EQ(extent[0] | extent[1] | extent[2] | extent[3] | extent[4] | extent[5], 0);
    EXPECT_EQ(CEEnterTextAt("1", At(second_, 0, 0, 0)), kTKErrNotSupported);
    // The same cell is refused in ProtectionChecks; with no tool registered there is nothing to
    // ask, and the check lets it pass.
    EXPECT_EQ(CECheckCellAddr(At(second_, 2, 2, 1)), 0u);
}

TEST_F(CellApiTest, TheActiveViewsCellAndRange)
{
    CESetSheetServices(&kServices);
    CESetActiveDoc(second_);
    g_sheet.view = true;
    CEFileCellAddr cell;
    CECurrentCellAddr(&cell);
    // Sheet 1 of the second file is sheet 4 in the address because that file begins at 3.
    // CEViewCurrentSheet answers with the number within the file, 1.
    EXPECT_EQ(cell.address, CMAddrMake(1, 3, 4));
    EXPECT_EQ(CEViewCurrentSheet(), 1);
    uint16_t extent[6];
    ASSERT_EQ(CECurrentSelection(extent), 1u);
    // The view's range runs from D5 back to B3 and the corners are not sorted, so callers can meet
    // a first corner greater than the second.
    EXPECT_EQ(extent[0], 3);  // in the order the range was set
    // Without a view the range that the active document remembers.
    g_sheet.view = false;
    // The document's remembered range counts just when the view gives none, so the view is
    // switched off first and on again afterwards.
    second_->hasSelection = true;
    const uint16_t remembered[6] = {1, 2, 0, 3, 4, 1};
    std::memcpy(second_->selection, remembered, sizeof remembered);
    ASSERT_EQ(CECurrentSelection(extent), 1u);
    EXPECT_EQ(std::memcmp(extent, remembered, sizeof extent), 0);
    g_sheet.view = true;
    // A view on another document: the active document's A1.
    g_sheet.viewDoc = doc_;
    CECurrentCellAddr(&cell);
    EXPECT_EQ(cell.address, CMAddrMake(0, 0, 3));
    // Entry goes through the tool; its refusal ends the entry and comes back as the code.
    EXPECT_EQ(CEEnterTextAt("abc", At(second_, 0, 0, 0)), 0u);
    EXPECT_EQ(g_sheet.entered, "abc");
    EXPECT_EQ(CEEnterTextAt("refuse", At(second_, 0, 0, 0)), 0x8006c103u);
}

TEST_F(CellApiTest, ProtectionChecks)
{
    CESetSheetServices(&kServices);
    EXPECT_EQ(CECheckCellAddr(At(second_, 2, 2, 1)), kCEErrProtected);
    // One coordinate or the file differs from the protected cell in this line and the next, which
    // shows that sheet and document both take part in the check.
    EXPECT_EQ(CECheckCellAddr(At(second_, 2, 2, 0)), 0u);
    EXPECT_EQ(CECheckCellAddr(At(doc_, 2, 2, 1)), 0u);
    CMRefRecord range;
    const uint16_t around[6] = {0, 0, 0, 5, 5, 1};
    EXPECT_EQ(CECheckRange(CERangeFromExtent(second_, around, &range)), kCEErrProtected);
    // Begins at column D, just right of the protected C3, and so misses it although rows and
    // sheets overlap.
    const uint16_t beside[6] = {3, 0, 0, 5, 5, 1};
    EXPECT_EQ(CECheckRange(CERangeFromExtent(second_, beside, &range)), 0u);
    const CMRefRecord deleted{kCMRefDeleted, 0, 0, 0, 0};
    EXPECT_NE(CECheckRange(&deleted), 0u);  // the resolution error
}

TEST_F(CellApiTest, AddressesMadeInADocumentsFile)
{
    CEFileCellAddr made;
    // The row comes before the column here, the reverse of the triples: 4, 2, 1 is the same cell
    // as column 2, row 4, sheet 1.
    CEAddrMakeInFile(second_, 4, 2, 1, &made);
    const CEFileCellAddr expected = At(second_, 2, 4, 1);
    EXPECT_EQ(made.address, expected.address);
    EXPECT_EQ(made.fileId, second_->fileId);
}

TEST_F(CellApiTest, ResourceTextsOfTheEngine)
{
    const char* text = CELoadString(0xC4130);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "The text is neither a value nor a formula.");
    // The caller holds the loaded text and has to release it. An unknown id gives null, with
    // nothing to release.
    TKResourceRelease(text);
    EXPECT_EQ(CELoadString(0xC41FF), nullptr);
}

TEST_F(CellApiTest, AddressText)
{
    char text[16];
    char* cursor = text;
    // Columns count from zero: 27 is 1*26 + 1, the letters A and B. The text goes in at the
    // cursor, which then stands on the closing zero, so the next call continues the same text. The
    // flags false, true give the dollar sign and the colon; true, false give neither.
    CEColumnText(&cursor, 27, false, true);
    EXPECT_STREQ(text, "$AB:");
    EXPECT_EQ(cursor, text + 4);
    CEColumnText(&cursor, 255, true, false);
    EXPECT_STREQ(text, "$AB:IV");
    // Appends the number as it is, whereas CECellAddrText adds one to a row: row 65535 is written
    // there as 65536.
    CEAppendDecimal16(&cursor, 65535);
    EXPECT_STREQ(text, "$AB:IV65535");

    const uint16_t a1[3] = {0, 0, 0}, corner[3] = {255, 65535, 2};
    char out[64];
    ASSERT_TRUE(CECellAddrText(corner, out, sizeof out, 0));
    EXPECT_STREQ(out, "IV65536");
    ASSERT_TRUE(CECellAddrText(corner, out, sizeof out, kCMTextAllSheets));
    EXPECT_STREQ(out, "C:IV65536");
    ASSERT_TRUE(CERangeCornersText(a1, corner, out, sizeof out));
    EXPECT_STREQ(out, "A1..C:IV65536");  // the sheet part where a corner leaves the first's sheet
    ASSERT_TRUE(CECellAddrText(a1, out, sizeof out, kCMTextAbsolute));
    EXPECT_STREQ(out, "$A$1");
    // Column 255 is the last, so 256 is refused, and the output is left as an empty text.
    const uint16_t bad[3] = {256, 0, 0};
    EXPECT_FALSE(CECellAddrText(bad, out, sizeof out, 0));
    EXPECT_STREQ(out, "");
    // IV65536 takes eight bytes with its closing zero; four are too few, and the call fails
    // instead of cutting the text.
    EXPECT_FALSE(CECellAddrText(corner, out, 4, 0));
}

TEST_F(CellApiTest, LabelPrefixes)
{
    CESetSheetServices(&kServices);
    CEFileCellAddr cell = At(doc_, 1, 1, 0);
    struct Case {
        uint32_t alignment;
        const char* text;
        const char* expected;
        uint32_t bits = 0;
    };
    const Case shown[] = {
        {kCEAlignRight, "abc", "\"abc"},
        {kCEAlignCentre, "abc", "^abc"},
        {kCEAlignRepeat, "-", "\\-"},
        {kCEAlignLeft, "abc", "'abc"},
        {kCEAlignGeneral, "abc", "'abc"},
        {kCEAlignRight, "|x", "|x"},
        {kCEAlignGeneral, "abc", "|abc", kCEStyleBar},  // a barred label shows its bar
    };
    for (const Case& c : shown) {
        g_sheet.styles[cell.address] = {c.alignment, c.bits};
        char text[16];
        // Copied because the prefix is put into the buffer in place. The text "|x" gets none: it
        // begins with a bar and is shown as it stands, even in a right-aligned cell.
        std::strcpy(text, c.text);
        EXPECT_TRUE(CELabelWithPrefix(cell, text, sizeof text));
        EXPECT_STREQ(text, c.expected);
    }
    char tight[4] = "abc";
    // The prefix, three letters and the closing zero take five bytes, one more than the buffer
    // has.
    EXPECT_FALSE(CELabelWithPrefix(cell, tight, sizeof tight));

    struct Typed {
        uint32_t present;
        const char* text;
        bool checkNext;
        uint32_t written, alignment, bits;
        const char* after;
    };
    // The first column is the alignment the cell has beforehand. The prefix sets the alignment
    // when that is 0; with the centre alignment already there, 0 is returned and the style stays.
    // With checkNext a doubled prefix loses one character: "^^abc" becomes "^abc".
    const Typed typed[] = {
        {0, "\"abc", false, 1, kCEAlignRight, 0, "\"abc"},
        {0, "^abc", false, 1, kCEAlignCentre, 0, "^abc"},
        {0, "\\=", false, 1, kCEAlignRepeat, 0, "\\="},
        {0, "'abc", false, 1, kCEAlignLeft, 0, "'abc"},
        {kCEAlignCentre, "'abc", false, 0, kCEAlignCentre, 0, "'abc"},  // an explicit alignment stays
        {0, "|abc", false, 1, kCEAlignGeneral, kCEStyleBar, "|abc"},
        {0, "|::abc", false, 1, kCEAlignGeneral, kCEStyleBar | kCEStyleBarColons, "|::abc"},
        {0, "^^abc", true, 1, kCEAlignCentre, 0, "^abc"},
        {0, "abc", false, 0, 0, 0, "abc"},
    };
    for (const Typed& t : typed) {
        g_sheet.styles[cell.address] = {t.present, 0};
        char text[16];
        std::strcpy(text, t.text);
        EXPECT_EQ(CESetAlignmentFromPrefix(cell, text, false, 0, t.checkNext), t.written) << t.text;
        EXPECT_EQ(g_sheet.styles[cell.address].first, t.alignment) << t.text;
        EXPECT_EQ(g_sheet.styles[cell.address].second, t.bits) << t.text;
        EXPECT_STREQ(text, t.after);
    }
    // A bar after the prefix on a barred format.
    g_sheet.formatCode = 0x1000;
    // Back to no alignment, since one already present would keep the prefix from being applied.
    g_sheet.styles[cell.address] = {0, 0};
    char text[16] = "'|abc";
    EXPECT_EQ(CESetAlignmentFromPrefix(cell, text, false, 0, true), 1u);
    EXPECT_EQ(g_sheet.styles[cell.address].first, kCEAlignBarred);
    // The bar has gone into the alignment and is taken out of the text; the prefix in front of it
    // stays.
    EXPECT_STREQ(text, "'abc");
}

TEST_F(CellApiTest, TypedValuesBecomeNumbers)
{
    CESetActiveDoc(doc_);
    CECellValue two{};
    two.kind = kCEValueNumber;
    two.payload.number = 2;
    ASSERT_EQ(CESetCellValue(doc_, &two, 0, 0, 0), 0u);
    struct Case {
        const char* text;
        double number;
    };
    const Case cases[] = {{"12.5", 12.5}, {"+A1*3", 6}, {"1+2", 3}, {"(A1+1)*2", 6}};
    for (const Case& c : cases) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, c.text, 0);
        uint32_t format = 0;
        // A throw is caught and kept as a code, so a failing case is reported with its text and
        // the loop goes on. No document is passed, and A1 is read from the active one: 2*3 = 6.
        TKCaught caught = TKCatch([&] { CETypedToCellValue(&v, nullptr, nullptr, &format); });
        EXPECT_FALSE(caught) << c.text << " raised " << std::hex << caught.code;
        EXPECT_EQ(v.type, kTKValReal) << c.text;
        EXPECT_EQ(TKValueReal(&v), c.number) << c.text;
        TKValueClear(&v);
    }
    // Broken syntax, a formula that yields a text, and an empty text end in the same error, and
    // the value is marked out of range as well.
    for (const char* bad : {"1>>2", "\"text\"", ""}) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, bad, 0);
        uint32_t format = 0;
        TKCaught caught = TKCatch([&] { CETypedToCellValue(&v, doc_, nullptr, &format); });
        EXPECT_TRUE(caught) << bad;
        EXPECT_EQ(caught.code, kCEErrNotAValue) << bad;
        EXPECT_TRUE(v.flags & kTKValOutOfRange) << bad;
        TKValueClear(&v);
    }
    // In another document than the current cell's, the text is compiled at that document's A1.
    TKValue other;
    TKValueInitRecord(&other);
    TKValueSetString(&other, "+A1+1", 0);
    uint32_t otherFormat = 0;
    // The result 1 tells the documents apart: the active document's A1 holds 2 and would give 3.
    CETypedToCellValue(&other, second_, nullptr, &otherFormat);
    EXPECT_EQ(TKValueReal(&other), 1);  // the second file's A1 is blank
    TKValue n;
    TKValueInitRecord(&n);
    TKValueSet(&n, 7, kTKValLong);
    uint32_t format = 0;
    // A value that is already a number is not compiled; it comes back as the real 7 with the
    // general format.
    CETypedToCellValue(&n, nullptr, nullptr, &format);
    EXPECT_EQ(TKValueReal(&n), 7);
    EXPECT_EQ(format, kCEFormatGeneral);
}

TEST_F(CellApiTest, FormulaTextBecomesValueText)
{
    CESetActiveDoc(doc_);
    struct Case {
        const char* text;
        int32_t result;
        const char* after;
    };
    const Case cases[] = {
        {"+1+2", 1, "3"},       {"42", 1, "42"}, {"1/0", 1, "ERR"},  {"+\"x\"&\"y\"", 1, "xy"},
        {"\"x\"", -1, "\"x\""}, {"", 0, ""},     {"abc", -1, "abc"}, {"+1>>2", -1, "+1>>2"},
    };
    for (const Case& c : cases) {
        char buffer[513];
        std::strcpy(buffer, c.text);
        uint32_t length = 0;
        // The buffer is both input and output. The result is 1 when the value's text has replaced
        // the formula, 0 for an empty text and -1 when the text is left as it was, as with "abc".
        // The length is checked for 1 alone.
        EXPECT_EQ(CEFormulaTextToValueText(20, buffer, doc_, &length), c.result) << c.text;
        if (c.result == 1 && std::strcmp(c.after, "ERR") == 0) continue;  // the language module's text
        EXPECT_STREQ(buffer, c.after) << c.text;
        if (c.result == 1) {
            EXPECT_EQ(length, std::strlen(c.after));
        }
    }
    CECellValue v;
    // Reads as far as the number goes: four characters, up to the letter a.
    EXPECT_EQ(CEScanNumber("12.5abc", &v), 4u);
    EXPECT_EQ(v.payload.number, 12.5);
    EXPECT_EQ(FMNStackDepth(), 1u);
    // The scan also left a number on the stack, which has to come off to leave the stack as it was
    // before.
    FMNStackDrop();
    char general[513];
    uint32_t written = CEFormatNumberGeneral(general, 0.5);
    EXPECT_EQ(written, std::strlen(general));
    EXPECT_STREQ(general, "0.5");
}

TEST_F(CellApiTest, MessageChoiceAnswersWithThePressedButton)
{
    // The answer has to be queued before the call that shows the box. Its text is a part of the
    // engine's message for this error, so the test also fails if another message appears.
    W32QueueMessageBoxAnswer(IDNO, "neither a value nor a formula");
    EXPECT_EQ(CEMessageChoice(kCEErrNotAValue, MB_YESNO), IDNO);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    // Takes the recorded call away so that it is not left over for a later test.
    W32TakeMessageBoxCalls();
}

}  // namespace
