// Clearing a range by parts: each option bit clears its own part (contents, named styles,
// format bits but protection, borders with the lines right of and below the range) and undo
// brings it back; protected cells refuse data clears, a locked layout everything but data.
#include "testsupport/range/format_fixture.h"

namespace {

class Clear : public FormatTest {
protected:
    // B2:C3 with numbers, a background, parentheses and a line all round; A1 stays unformatted.
    void Dress()
    {
        for (uint16_t c : {1, 2})
            for (uint16_t r : {1, 2}) ASSERT_EQ(Enter(c, r, "12"), 0u);
        SetElement(SHBlock(0, 1, 1, 0, 2, 2), kWsmFillColor, 95);
        Command([&] { SetFormat(1, 1, 0x280, 0x200); });  // B2 unprotected, with parentheses
        Command([&] { SetFormat(2, 2, 0x200, 0x200); });
        Box(1, 1, 2, 2);
    }
    uint32_t ClearBlock(uint32_t options, bool omitted = false, TKUndoStep** step = nullptr)
    {
        SHcRange* r = Range({1, 1, 0, 2, 2, 0});
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, options, kTKValLong);
        if (omitted) v.flags |= kTKValMissing;
        return Try([&] { SHRangeClearByParts(r, &v, 1); }, step);
    }
    bool HasData() { return Kind(1, 1) == kCEValueNumber && Kind(2, 2) == kCEValueNumber; }
    bool HasStyle() { return Element(1, 1, kWsmFillColor) == 95 && Element(2, 2, kWsmFillColor) == 95; }
    bool HasFormat() { return (FormatAt(1, 1) & 0x200) && (FormatAt(2, 2) & 0x200); }
    // The line above B2, left of B2, right of C3 (left of D3) and below C3 (above C4).
    bool HasBorders()
    {
        return Line('T', 1, 1) == 1 && Line('L', 1, 1) == 1 && Line('L', 3, 2) == 1 && Line('T', 2, 3) == 1;
    }
};

TEST_F(Clear, EachOptionClearsItsPartAndUndoBringsItBack)
{
    Dress();
    const struct {
        uint32_t options;
        bool omitted;
        bool data, style, format, borders;  // what stays
    } cases[] = {
        {0, true, false, true, true, true},  // omitted: the data alone
        {0x01, false, false, true, true, true},   {0x02, false, true, false, true, true},
        {0x04, false, true, true, false, true},   {0x08, false, true, true, true, false},
        {0x0E, false, true, false, false, false}, {0x1F, false, false, false, false, false},
    };
    const Bytes before = Settled();
    for (const auto& c : cases) {
        TKUndoStep* step = nullptr;
        ASSERT_EQ(ClearBlock(c.options, c.omitted, &step), 0u) << c.options;
        EXPECT_EQ(HasData(), c.data) << c.options;
        EXPECT_EQ(HasStyle(), c.style) << c.options;
        EXPECT_EQ(HasFormat(), c.format) << c.options;
        EXPECT_EQ(HasBorders(), c.borders) << c.options;
        TKUndoPerform(step);
        EXPECT_TRUE(HasData() && HasStyle() && HasFormat() && HasBorders()) << c.options;
        EXPECT_EQ(Settled(), before) << c.options;
    }
}

TEST_F(Clear, FormatsKeepEachCellsProtection)
{
    Dress();
    ASSERT_EQ(ClearBlock(0x04), 0u);
    EXPECT_EQ(FormatAt(1, 1) & 0x80, 0u) << "B2 stays unprotected";
    EXPECT_EQ(FormatAt(2, 2) & 0x80, 0x80u);
    EXPECT_EQ(FormatAt(1, 1) & 0x27F, FormatAt(0, 0) & 0x27F) << "the rest takes the default format";
}

TEST_F(Clear, ProtectedCellsRefuseDataCommentsAndScripts)
{
    Dress();
    ProtectSheet(0);
    for (uint32_t options : {0x01u, 0x10u, 0x20u, 0x0Fu}) {
        EXPECT_EQ(ClearBlock(options), uint32_t(kSHErrCellProtected)) << options;
        EXPECT_TRUE(HasData() && HasStyle() && HasFormat() && HasBorders()) << options;
    }
    EXPECT_EQ(ClearBlock(0x0E), 0u);
    EXPECT_TRUE(HasData());
    EXPECT_FALSE(HasStyle() || HasFormat() || HasBorders());
}

TEST_F(Clear, ALockedLayoutAllowsTheDataAlone)
{
    Dress();
    book_->flags |= 0x100;
    for (uint32_t options : {0x03u, 0x02u, 0x08u}) {
        EXPECT_EQ(ClearBlock(options), uint32_t(kSHErrReadOnly)) << options;
        EXPECT_TRUE(HasData() && HasStyle() && HasFormat() && HasBorders()) << options;
    }
    EXPECT_EQ(ClearBlock(0x01), 0u);
    EXPECT_FALSE(HasData());
    EXPECT_TRUE(HasStyle() && HasFormat() && HasBorders());
    book_->flags &= ~0x100u;
}

}  // namespace
