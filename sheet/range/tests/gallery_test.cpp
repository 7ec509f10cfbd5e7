// Formatting a range by parts: the part ranges of one cell, one row, two rows and columns and a
// taller range; the bands of rows; the number formats and faces by country; a style applied
// twice as once; a locked layout; several sheets alike; and, on a fixture of contents, styles,
// formats and borders, every gallery style and every clear undone back to the same bytes.
#include "cellengine/ceformatintl.h"
#include "cellengine/ceformattool.h"
#include "framework/kernel/tkdispatch.h"
#include "sheet/range/shgallery.h"
#include "testsupport/range/format_fixture.h"

#include <cstring>
#include <string>

namespace {

class Gallery : public FormatTest {
protected:
    uint32_t Apply(SHcRange* r, uint32_t style, TKUndoStep** step = nullptr)
    {
        return Try([&] { SHRangeSetGalleryStyle(r, style); }, step);
    }
    std::string Face(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        auto* text = reinterpret_cast<const char*>(Element(column, row, kWsmFace, sheet));
        return text ? text : "";
    }
    intptr_t Back(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        return Element(column, row, kWsmFillColor, sheet);
    }
    // Runs f with the international settings' country set.
    template <typename F>
    void InCountry(int32_t country, F&& f)
    {
        const CEIntlSettingsRecord saved = *CEIntlSettings();
        CEIntlSettingsRecord r = saved;
        r.country = country;
        CESetIntlSettings(&r);
        f();
        CESetIntlSettings(&saved);
    }
    // The faces, colours, alignment, text face, size, format and the lines above and left of
    // every cell of the block of a sheet.
    std::string Look(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2, uint16_t sheet)
    {
        std::string out;
        for (uint16_t r = r1; r <= r2; ++r)
            for (uint16_t c = c1; c <= c2; ++c) {
                out += Face(c, r, sheet) + ",";
                for (uint16_t e : {kWsmFillColor, kWsmTextColor, kWsmAlign, kWsmFontStyle, kWsmPoints})
                    out += std::to_string(Element(c, r, e, sheet)) + ",";
                out += std::to_string(FormatAt(c, r, sheet)) + "," + std::to_string(Line('T', c, r, sheet)) +
                       "," + std::to_string(Color('T', c, r, sheet)) + "," +
                       std::to_string(Line('L', c, r, sheet)) + "," +
                       std::to_string(Color('L', c, r, sheet)) + "|";
            }
        return out;
    }
    uint32_t CurrencyCode() { return 0x80000000u | CENumberFormatToolGet()->FormatCode(2) << 16; }
    uint32_t NumberPart(uint16_t column, uint16_t row) { return FormatAt(column, row) & kSHNumberFormatMask; }
};

TEST_F(Gallery, ASingleCellTakesTheWholeRangeAndCornerSteps)
{
    ASSERT_EQ(Apply(Range({1, 1, 0, 1, 1, 0}), 256), 0u);
    EXPECT_EQ(Face(1, 1), "Tms Rmn");
    EXPECT_EQ(Back(1, 1), 95);
    EXPECT_EQ(Element(1, 1, kWsmPoints), 18);
    EXPECT_EQ(Element(1, 1, kWsmAlign), 1) << "the first column is left-aligned";
    EXPECT_EQ(Element(1, 1, kWsmFontStyle), 0) << "face 1 goes to the other parts";
    // The outer edges: thick lines, black above and left, colour 159 right and below.
    EXPECT_EQ(Line('T', 1, 1), 3u);
    EXPECT_EQ(Line('L', 1, 1), 3u);
    EXPECT_EQ(Line('L', 2, 1), 3u);
    EXPECT_EQ(Line('T', 1, 2), 3u);
    EXPECT_EQ(Color('L', 2, 1), 159u);
    EXPECT_EQ(Color('T', 1, 2), 159u);
    EXPECT_EQ(Color('T', 1, 1), 0u);
}

TEST_F(Gallery, PartsOfOneRowAndOfTwoColumns)
{
    // One row: left cell part 0 (left-aligned), the cells between part 1, the right cell part 2.
    ASSERT_EQ(Apply(Range({0, 0, 0, 3, 0, 0}), 258), 0u);
    for (uint16_t c = 0; c <= 3; ++c) {
        EXPECT_EQ(Back(c, 0), 116) << c;
        EXPECT_EQ(Element(c, 0, kWsmAlign), c == 0 ? 1 : 2) << c;
    }
    EXPECT_EQ(Element(0, 0, kWsmPoints), 18);
    EXPECT_NE(Element(1, 0, kWsmPoints), 18);
    // Two columns of four rows: no edge parts across, the corners still take style 258's colour.
    ASSERT_EQ(Apply(Range({5, 0, 0, 6, 3, 0}), 258), 0u);
    for (uint16_t c : {5, 6}) {
        EXPECT_EQ(Back(c, 0), 116) << c;
        EXPECT_EQ(Back(c, 3), 116) << c;
    }
    EXPECT_EQ(Element(5, 1, kWsmFontStyle), 2) << "the left edge";
}

TEST_F(Gallery, BandsOfBodyRows)
{
    // A body of five rows (rows 1 to 5) is striped in pairs: rows 1-2 and 5.
    ASSERT_EQ(Apply(Range({0, 0, 0, 2, 6, 0}), 258), 0u);
    const intptr_t expected[] = {116, 36, 36, 0, 0, 36, 116};
    for (uint16_t r = 0; r <= 6; ++r)
        for (uint16_t c : {0, 2}) EXPECT_EQ(Back(c, r), expected[r]) << c << "," << r;
    // A body of three rows gets bottom lines coloured 0, 159, 0.
    ASSERT_EQ(Apply(Range({4, 0, 0, 5, 4, 0}), 257), 0u);
    const uint32_t colors[] = {0, 159, 0};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Line('T', 4, uint16_t(i + 2)), 3u) << i;
        EXPECT_EQ(Color('T', 5, uint16_t(i + 2)), colors[i]) << i;
    }
    // Two rows have no body: the band steps do nothing.
    ASSERT_EQ(Apply(Range({7, 0, 0, 8, 1, 0}), 258), 0u);
    EXPECT_EQ(Back(7, 0), 116);
    EXPECT_EQ(Back(7, 1), 116);
}

TEST_F(Gallery, FormatsAndFacesFollowTheCountry)
{
    // Style 266 on four rows: body rows 1 and 2, bottom row 3.
    InCountry(81, [&] { ASSERT_EQ(Apply(Range({0, 0, 0, 2, 3, 0}), 266), 0u); });
    EXPECT_EQ(NumberPart(1, 3), 0x40u) << "the comma format on the bottom row";
    EXPECT_EQ(NumberPart(2, 3), 0x40u);
    EXPECT_NE(NumberPart(1, 1), 0x40u) << "no format on the first body row";
    InCountry(1, [&] { ASSERT_EQ(Apply(Range({4, 0, 0, 6, 3, 0}), 266), 0u); });
    EXPECT_EQ(NumberPart(5, 1), CurrencyCode());
    EXPECT_EQ(NumberPart(6, 1), CurrencyCode());
    EXPECT_NE(NumberPart(5, 2), CurrencyCode()) << "the first body row only";
    EXPECT_EQ(NumberPart(5, 3), CurrencyCode());
    EXPECT_EQ(Face(4, 0), "Helvetica");
    InCountry(82, [&] {
        ASSERT_EQ(Apply(Range({8, 0, 0, 8, 0, 0}), 260), 0u);
        ASSERT_EQ(Apply(Range({9, 0, 0, 9, 0, 0}), 263), 0u);
    });
    EXPECT_EQ(Face(8, 0), "\xEA\xB6\x81\xEC\x84\x9C");
    EXPECT_EQ(Face(9, 0), "\xEA\xB5\xB4\xEB\xA6\xBC");
}

TEST_F(Gallery, TwiceIsOnceEveryStyleOnEverySheetAndNothingWhileLocked)
{
    SHcRange* r = Range({0, 0, 0, 3, 4, 2});
    for (uint32_t style = kSHGalleryFirst; style <= kSHGalleryLast + 1; ++style) {
        ASSERT_EQ(Apply(r, style), 0u) << style;
        const std::string once = Look(0, 0, 4, 5, 0);
        ASSERT_EQ(Apply(r, style), 0u) << style;
        EXPECT_EQ(Look(0, 0, 4, 5, 0), once) << style;
        for (uint16_t s : {1, 2}) EXPECT_EQ(Look(0, 0, 4, 5, s), once) << style << " sheet " << s;
    }
    EXPECT_EQ(Element(3, 0, kWsmAlign), 2) << "outside 256..269 only the alignment and background";
    book_->flags |= 0x100;
    const Bytes before = Settled();
    EXPECT_EQ(Apply(r, 256), uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Settled(), before);
    book_->flags &= ~0x100u;
}

TEST_F(Gallery, ByIdAsDirectly)
{
    struct Members {
        Members() { SHRangeRegisterMembers(); }
        ~Members() { SHRangeUnregisterMembers(); }
    } members;
    ASSERT_EQ(Apply(Range({0, 0, 0, 2, 3, 0}), 263), 0u);
    TKValue style;
    TKValueInitRecord(&style);
    TKValueSet(&style, 263, kTKValLong);
    SHcRange* r = Range({0, 0, 1, 2, 3, 1});
    EXPECT_EQ(Try([&] { TKExecuteCommand(r, nullptr, kSHMethodSetGalleryStyle, &style, 1, 0, 0); }), 0u);
    EXPECT_EQ(Look(0, 0, 3, 4, 1), Look(0, 0, 3, 4, 0));
}

// The fixture: contents, a background, number formats, unprotected cells and lines.
class FormatByParts : public Gallery {
protected:
    void SetUp() override
    {
        Gallery::SetUp();
        const char* texts[] = {"'Region", "'North", "'South", "12", "3.5", "'x", "=1+2", "7", "1000"};
        for (uint16_t i = 0; i < 9; ++i)
            ASSERT_EQ(Enter(uint16_t(1 + i % 3), uint16_t(1 + i / 3), texts[i]), 0u);
        SetElement(SHBlock(0, 1, 1, 0, 2, 1), kWsmFillColor, 95);
        SetElement(SHBlock(0, 2, 2, 0, 3, 3), kWsmFontStyle, 1);
        Command([&] { SetFormat(2, 2, 0xFFFF007F, 0x22); });
        Command([&] { SetFormat(3, 3, 0x280, 0x200); });
        Box(1, 1, 3, 3);
        Box(2, 2, 2, 2);
    }
};

TEST_F(FormatByParts, EveryStyleAndEveryClearIsUndoneToTheSameBytes)
{
    SHcRange* r = Range({1, 1, 0, 3, 3, 0});
    const Bytes before = Settled();
    const std::string entries = Entries(0, 0, 4, 4);
    for (uint32_t style = kSHGalleryFirst; style <= kSHGalleryLast; ++style) {
        TKUndoStep* step = nullptr;
        ASSERT_EQ(Apply(r, style, &step), 0u) << style;
        EXPECT_NE(Saved(), before) << style;
        TKUndoPerform(step);
        EXPECT_EQ(Settled(), before) << "style " << style;
        EXPECT_EQ(Entries(0, 0, 4, 4), entries) << style;
    }
    for (uint32_t options : {0x01u, 0x02u, 0x04u, 0x08u, 0x0Eu, 0x1Fu}) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, options, kTKValLong);
        TKUndoStep* step = nullptr;
        ASSERT_EQ(Try([&] { SHRangeClearByParts(r, &v, 1); }, &step), 0u) << options;
        TKUndoPerform(step);
        EXPECT_EQ(Settled(), before) << "clear " << options;
        EXPECT_EQ(Entries(0, 0, 4, 4), entries) << options;
    }
}

}  // namespace
