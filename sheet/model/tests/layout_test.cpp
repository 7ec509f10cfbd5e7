// Cell text layout with the fixed-metric backend (a 10-point character is 8 by 16 pixels): a
// table of texts, widths and alignments with the lines and the extents they are laid out
// with (labels that spill, wrap, numbers fitted or turned into asterisks, error texts), the
// colours and the zero display, and fixed-width fields.
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/textlayout_fixture.h"

#include <string>
#include <vector>

namespace {

// Tests work on cell A1: Label and Number put a value into the engine document, Style writes the
// style and format layers, and Lay runs the renderer over both and gives the resulting lines. The
// document, display data, layout and context come from the base fixture.
class Layout : public TextLayoutTest {
protected:
    void SetUp() override
    {
        TextLayoutTest::SetUp();
        renderer_ = new SHCellRenderer(cadb_, doc_);
    }
    void TearDown() override
    {
        // The renderer was built on the base fixture's objects, so it must go before they do.
        delete renderer_;
        TextLayoutTest::TearDown();
    }
    // Cell A1 takes the text style with the alignment and wrap, and the format code.
    void Style(intptr_t align, intptr_t wrap, uint32_t code = 0x71)
    {
        // WSMElemSet writes the resulting id back through the pointer, so a copy is changed and
        // plain_ stays the common starting point for every case.
        WSMID id = plain_;
        WSMElemSet(cadb_->manager, &id, kWsmAlign, align, 0);
        WSMElemSet(cadb_->manager, &id, kWsmWrap, wrap, 0);
        SHTextChange change{kSHTextReplace, cadb_->manager, 0, nullptr, 0, id};
        cadb_->styleLayer->SetBlock(0, 0, 0, 0, 0, 0, &change, false, false, false);
        // The whole code is replaced, so a bit such as the hidden one does not stay behind from an
        // earlier call.
        SHFormatChange format{0xFFFFFFFF, code, 0x71, 0};
        cadb_->formatLayer->SetSheets(0, 0, 0, 0, 0, 0, &format, false, false, false, false);
    }
    void Label(const char* text)
    {
        CECellValue v{};
        v.kind = kCEValueString;
        v.payload.text = text;
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // the old cell value.
        ASSERT_EQ(CESetCellValue(doc_, &v, 0, 0, 0), 0u);
    }
    void Number(double n)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = n;
        ASSERT_EQ(CESetCellValue(doc_, &v, 0, 0, 0), 0u);
    }
    // A1 laid out in a cell of width characters and height pixels: its lines.
    std::vector<WGLRUNINFO> Lay(int32_t width, int32_t height, bool* laid = nullptr)
    {
        // The layout is started afresh on each call, so lines of a previous cell cannot be counted
        // again.
        WGLInitLayout(layout_, 0, height, 0, ctx_);
        renderer_->PrepareBand(0, 0, 0, 0);
        // Widths are given in characters of 8 pixels: a width of 10 makes a cell of 80.
        WGLRECT cell{0, 0, width * 8, height};
        bool any = renderer_->LayoutCell(0, 0, cell, layout_);
        if (laid) *laid = any;
        std::vector<WGLRUNINFO> lines;
        WGLRUNINFO run{};
        // Runs are read by index until one is refused, so a cell that draws nothing gives an empty
        // vector.
        for (int32_t i = 0; WGLGetRunInfo(layout_, i, &run) == kWglOk; ++i) lines.push_back(run);
        return lines;
    }
    SHCellRenderer* renderer_ = nullptr;
};

TEST_F(Layout, TextsAreLaidOutWithTheirLinesAndSpill)
{
    // The spilling label has 17 characters, 136 pixels in an 80 pixel cell, so 56 are left over.
    // Right aligned they all go left, from -56 to 80; centred they are halved, from -28 to 108.
    const struct {
        const char* name;
        const char* label;  // or a number
        // Used when the label is null. Numbers end 7 pixels before the cell's right edge: 12345
        // takes 40 pixels and ends at 73 of 80, and -2.50 ends at 153 of 160.
        double number;
        // Decides what happens to a number that is too wide. Under 0x71, twelve digits need 96
        // pixels and become 1.23E+011, whose 72 fit in 73. Under 0x02, 12345.67 needs 64 pixels
        // where a cell of 8 characters leaves 57, so it becomes seven asterisks.
        uint32_t code;
        intptr_t align, wrap;
        int32_t width, height;
        // "Hello world" would need 88 pixels, more than the cell's 80, so the wrapped label breaks
        // at both spaces. A height of 32 has room for two lines of 16, yet three are still
        // reported.
        std::vector<std::string> lines;
        int32_t x1, x2;  // the first line's extent
    } cases[] = {
        {"a short label", "Hello", 0, 0x71, 1, 0, 10, 16, {"Hello"}, 0, 40},
        {"a long label spills to the right",
         "Hello world again",
         0,
         0x71,
         0,
         0,
         10,
         16,
         {"Hello world again"},
         0,
         136},
        {"right aligned it spills to the left",
         "Hello world again",
         0,
         0x71,
         2,
         0,
         10,
         16,
         {"Hello world again"},
         -56,
         80},
        {"centred it spills both ways",
         "Hello world again",
         0,
         0x71,
         3,
         0,
         10,
         16,
         {"Hello world again"},
         -28,
         108},
        {"a wrapping style breaks at words",
         "Hello world again",
         0,
         0x71,
         0,
         1,
         10,
         48,
         {"Hello", "world", "again"},
         0,
         40},
        {"a wrapping label of a short cell keeps its last lines at the cell's bottom",
         "Hello world again",
         0,
         0x71,
         0,
         1,
         10,
         32,
         {"Hello", "world", "again"},
         0,
         40},
        {"a number stands right, clear of a parenthesis",
         nullptr,
         12345,
         0x71,
         0,
         0,
         10,
         16,
         {"12345"},
         33,
         73},
        {"a general number too wide is shortened",
         nullptr,
         123456789012.0,
         0x71,
         0,
         0,
         10,
         16,
         {"1.23E+011"},
         1,
         73},
        {"a fixed number too wide gives asterisks", nullptr, 12345.67, 0x02, 0, 0, 8, 16, {"*******"}, 0, 56},
        {"a number of a wide cell keeps its form", nullptr, -2.5, 0x02, 0, 0, 20, 16, {"-2.50"}, 113, 153},
    };
    for (const auto& c : cases) {
        if (c.label)
            Label(c.label);
        else
            Number(c.number);
        // Alignment, wrap and code are set again for every case, so the order of the rows does not
        // matter.
        Style(c.align, c.wrap, c.code);
        std::vector<WGLRUNINFO> lines = Lay(c.width, c.height);
        // This has to stop the test on a mismatch, because lines[0] is read below.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(std::string(lines[i].text, size_t(lines[i].length)), c.lines[i]) << c.name;
        EXPECT_EQ(lines[0].box.x1, c.x1) << c.name;
        EXPECT_EQ(lines[0].box.x2, c.x2) << c.name;
    }
}

TEST_F(Layout, ErrorsNegativesHiddenCellsAndZerosFollowTheirRules)
{
    // The error value carries no text of its own; the renderer supplies the word that is drawn.
    CECellValue err{};
    err.kind = kCEValueErr;
    ASSERT_EQ(CESetCellValue(doc_, &err, 0, 0, 0), 0u);
    Style(0, 0);
    std::vector<WGLRUNINFO> lines = Lay(10, 16);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::string(lines[0].text, size_t(lines[0].length)), "ERR");
    // A negative number with the coloured-negatives bit is drawn in colour 129.
    Number(-4);
    // 0x102 is format 0x02 with the 0x100 bit for coloured negatives.
    Style(0, 0, 0x102);
    Lay(10, 16);
    // The colour is an attribute of the layout and not of a run, so it is read after Lay, whose
    // lines are not needed here.
    WGLLAYOUTATTRS attrs{};
    WGLGetLayoutAttributes(layout_, &attrs);
    EXPECT_EQ(attrs.word[WGL_LA_COLOR], int32_t(kSHColorNegative));
    // Hidden cells and zeros without the zero display draw nothing.
    bool laid = true;
    // 0x2002 adds the hidden bit to format 0x02. The cell still holds -4, so the empty result
    // comes from the format and not from a zero or a blank.
    Style(0, 0, 0x2002);
    EXPECT_TRUE(Lay(10, 16, &laid).empty());
    // The flag starts as true, so the false must have come from LayoutCell.
    EXPECT_FALSE(laid);
    Number(0);
    Style(0, 0, 0x02);
    renderer_->showZeros = 0;
    EXPECT_TRUE(Lay(10, 16).empty());
    renderer_->showZeros = 1;
    // The leading apostrophe is an alignment prefix: it sets replacementAlign to 1 and is not
    // drawn, but ZeroText gives the text back with it.
    renderer_->ZeroTextSet("'none", false);
    EXPECT_EQ(renderer_->replacementAlign, 1u);
    lines = Lay(10, 16);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::string(lines[0].text, size_t(lines[0].length)), "none");
    EXPECT_STREQ(renderer_->ZeroText(), "'none");
}

TEST_F(Layout, FixedWidthFieldsKeepTheirLastPlaceForNumbers)
{
    // The field is 6 places wide. A number may use 5 of them, so 123 gets two blanks before it and
    // one after, while a label may use all 6. Eight digits do not fit in 5, and the asterisks then
    // fill the last place too.
    const struct {
        const char* name;
        const char* label;
        double number;
        intptr_t align;
        std::string field;
    } cases[] = {
        {"a right-aligned number moves one place left", nullptr, 123, 2, "  123 "},
        {"a label keeps its last place", "abc", 0, 2, "   abc"},
        {"a number that does not fit is a field of asterisks", nullptr, 12345678, 2, "******"},
    };
    for (const auto& c : cases) {
        if (c.label)
            Label(c.label);
        else
            Number(c.number);
        Style(c.align, 0, 0x71);
        std::string field;
        renderer_->LayoutFixedWidth(0, 0, -1, nullptr, 0, 6, false, ctx_, &field);
        EXPECT_EQ(field, c.field) << c.name;
    }
    // A value left at zero empties the cell. The field must still come out as six blanks and not
    // as an empty string, so that columns keep their places.
    CECellValue blank{};
    ASSERT_EQ(CESetCellValue(doc_, &blank, 0, 0, 0), 0u);
    std::string field;
    renderer_->LayoutFixedWidth(0, 0, -1, nullptr, 0, 6, false, ctx_, &field);
    EXPECT_EQ(field, "      ");
    // A point is 120 units and the division drops the rest: 119 gives 0 and 240 gives 2.
    EXPECT_EQ(SHUnitsToPoints(119), 0);
    EXPECT_EQ(SHUnitsToPoints(240), 2);
}

}  // namespace

namespace {

// Blocks are given as sheet, column, row for the first and then the last corner, so this one
// covers columns 1 to 3 and rows 1 to 4. Cell 2,2 lies inside it and cell 0,0 outside.
TEST_F(Layout, TheRendererSetsStyleElementsAndFormatsOverBlocks)
{
    renderer_->RectOp(SHBlock(0, 1, 1, 0, 3, 4), kWsmAlign, 3);
    EXPECT_EQ(SHCellStyleElement(cadb_->styleLayer, 0, 2, 2, kWsmAlign), 3);
    EXPECT_NE(SHCellStyleElement(cadb_->styleLayer, 0, 0, 0, kWsmAlign), 3);
    renderer_->ApplyBlockFormat(SHBlock(0, 1, 1, 0, 3, 4), SHFormatChange{0xFFFFFFFF, 0x02, 0, 0});
    uint32_t code = 0;
    EXPECT_TRUE(renderer_->BlockFormatCode(SHBlock(0, 1, 1, 0, 3, 4), &code));
    EXPECT_EQ(code, 0x02u);
    // This block also takes in column 0 and row 0, which were not given 0x02, so there is no
    // single code to report.
    EXPECT_FALSE(renderer_->BlockFormatCode(SHBlock(0, 0, 0, 0, 3, 4), &code));
    renderer_->SetDefaultFormatBits(0xFFFF, 0x0371);  // the sheet's parentheses and negatives bits
    renderer_->ResetBlockFormat(SHBlock(0, 1, 1, 0, 3, 4));
    auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, 0, 2, 2));
    // The reset takes the flag bits 0x300 from the sheet's default 0x371 but not its 0x71: the low
    // seven bits become 0x7F, which makes 0x37F.
    EXPECT_EQ(cell->FormatCode(), 0x37Fu);
}

}  // namespace
