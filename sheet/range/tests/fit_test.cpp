// Fitting: row heights follow the fonts of the cells' styles and rows that keep their height
// keep it; column widths follow the widest display text of the column as the fixed-metric
// backend measures it (10 logical units a character of the sheet's 12-point default style, 8 to
// the standard character), with the
// 240-character limit and its question.
#include "platform/win32/w32msgbox.h"
#include "testsupport/range/range_fixture.h"

#include <string>

namespace {

// A 24-point row holds the fixed-metric line of 40 logical units (576 graphic units at the
// tests' 100 dots an inch), taller than the size's table height of 29 units.
constexpr int32_t kLine24 = 33;

class Fit : public RangeTest {
protected:
    void Put(uint16_t column, uint16_t row, const char* text)
    {
        ASSERT_EQ(Enter(column, row, text), 0u) << text;
    }
    int32_t WidthChars(uint16_t column) { return SHColumnWidthChars(ws_, column); }
    int32_t RowUnits(uint16_t row)
    {
        return SHGruToRowUnits(
            SHDimEntrySize(cadb_->rowList->EntryAt(0, row), cadb_->rowList->DefaultSize(0), 1, 0));
    }
    // The font size element of a cell's style, in points.
    void FontPoints(uint16_t column, uint16_t row, int32_t points)
    {
        intptr_t size = (points * 2656 + 50) / 100;  // 26.56 of the manager's units a point
        Command([&] { ws_->renderer->RectOp(SHBlock(0, column, row, 0, column, row), kWsmSize, size); });
    }
};

TEST_F(Fit, AColumnFitsItsWidestTextAsTheFixedMetricBackendMeasuresIt)
{
    // Numbers are measured with one digit more; labels count only for FitWidest.
    Put(0, 0, "abcdefghijkl");  // 12 characters: (120 + 8 + 7) / 8 = 16
    Put(0, 1, "12");  // "129": (30 + 8 + 7) / 8 = 5
    Put(0, 2, "1234.5");  // "1234.59": (70 + 8 + 7) / 8 = 10
    Put(0, 3, "+2/4");  // "0.59": 6
    Put(1, 0, "'x");  // B: only a short label
    Put(1, 1, "7");  // "79": (20 + 8 + 7) / 8 = 4
    const struct {
        uint32_t labels;
        int32_t a, b, c;
    } cases[] = {{1, 16, 4, 9}, {0, 10, 4, 9}};
    for (const auto& c : cases) {
        SHcRange* r = Range({0, 0, 0, 2, 9, 0});
        Command([&] { EXPECT_TRUE(SHFitColumnWidths(r, c.labels, false)); });
        EXPECT_EQ(WidthChars(0), c.a) << c.labels;
        EXPECT_EQ(WidthChars(1), c.b) << c.labels;
        EXPECT_EQ(WidthChars(2), c.c) << "an empty column keeps its width";
    }
    // Undo gives the default widths back.
    SHcRange* r = Range({0, 0, 0, 0, 9, 0});
    TKUndoStep* step = Command([&] { SHFitColumnWidths(r, 1, false); });
    EXPECT_EQ(WidthChars(0), 16);
    TKUndoPerform(step);
    EXPECT_EQ(WidthChars(0), 10);
}

TEST_F(Fit, AColumnNeedingMoreThan240CharactersAsks)
{
    std::string text = "'" + std::string(300, 'w');
    Put(0, 0, text.c_str());
    SHcRange* r = Range({0, 0, 0, 0, 0, 0});
    W32QueueMessageBoxAnswer(IDNO);
    Command([&] { EXPECT_FALSE(SHFitColumnWidths(r, 1, true)); });
    EXPECT_EQ(WidthChars(0), 9);
    W32QueueMessageBoxAnswer(IDYES);
    Command([&] { EXPECT_TRUE(SHFitColumnWidths(r, 1, true)); });
    EXPECT_EQ(WidthChars(0), 240);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    W32TakeMessageBoxCalls();
}

TEST_F(Fit, RowsFollowTheirFontsUnlessTheyKeepTheirHeight)
{
    const int32_t defaultUnits = SHGruToRowUnits(cadb_->rowList->DefaultSize(0));
    FontPoints(1, 1, 24);
    FontPoints(2, 2, 300);
    FontPoints(3, 3, 24);
    FontPoints(0, 4, 8);
    cadb_->rowList->BandApply(0, 3, 0, 3, {kSHDimExplicit, kSHDimExplicit, 0, 0}, false);
    SHcRange* r = Range({0, 0, 0, 255, 6, 0});
    Command([&] { SHFitRowHeights(r, nullptr, 0); });
    const struct {
        uint16_t row;
        int32_t units;
    } rows[] = {{0, defaultUnits}, {1, kLine24}, {2, 255}, {3, defaultUnits}, {4, defaultUnits}};
    for (const auto& c : rows) EXPECT_EQ(RowUnits(c.row), c.units) << c.row;
}

TEST_F(Fit, StoringContentsFitsTheRow)
{
    FontPoints(0, 5, 24);
    SHcRange* r = Range({0, 5, 0, 0, 5, 0});
    auto* part = static_cast<TKcMemberIface*>(r->CastTo(kSHTraitRange));
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, "big", 0);
    TKMemberCall set{kTKCallSet, 0, kSHPropContents, nullptr, 0, &v, 0, 0, 0};
    Command([&] { part->Invoke(set); });
    TKValueClear(&v);
    EXPECT_EQ(RowUnits(5), kLine24);
}

TEST_F(Fit, FontRowUnitsRoundHalvesUpAndStopAt255)
{
    const struct {
        int32_t points, units;
    } cases[] = {{8, 10}, {10, 12}, {12, 14}, {24, 29}, {212, 254}, {213, 255}, {300, 255}};
    for (const auto& c : cases) EXPECT_EQ(SHFontRowUnits(c.points), c.units) << c.points;
}

}  // namespace
