// The used area: the cell engine's kinds on the cells of a sheet and of the file, and a sheet's
// last cell widened by labels whose text runs over into the columns on their right (the
// fixed-metric backend: 10 logical units a character, 12 graphic units each, and columns of the
// default 1080).
#include "testsupport/range/range_fixture.h"

#include <array>
#include <string>

namespace {

class UsedArea : public RangeTest {
protected:
    void Put(uint16_t column, uint16_t row, const char* text)
    {
        ASSERT_EQ(Enter(column, row, text), 0u) << text;
    }
    void PutOnSheet(uint16_t column, uint16_t row, uint16_t sheet, const char* text)
    {
        SHcRange* r = Range({column, row, sheet, column, row, sheet});
        Command([&] { ASSERT_EQ(SHRangeEnterData(r, text, 0), 0u) << text; });
    }
    std::array<uint16_t, 3> Ask(uint16_t kind, uint16_t start = 0, uint16_t column = 0, uint16_t sheet = 0)
    {
        std::array<uint16_t, 3> out{};
        EXPECT_EQ(Range({0, 0, 0, 0, 0, 0})->UsedArea(start, column, sheet, kind, out.data()), 0u) << kind;
        return out;
    }
    using Cell = std::array<uint16_t, 3>;
};

TEST_F(UsedArea, TheCellEnginesKindsReadTheSheetsCells)
{
    Put(3, 9, "1");  // D10
    Put(1, 2, "2");  // B3
    Put(5, 2, "3");  // F3
    PutOnSheet(7, 30, 2, "4");  // H31 of the third sheet
    EXPECT_EQ(Ask(kCEUsedSheet), (Cell{5, 9, 0})) << "the greatest column and row, from different cells";
    EXPECT_EQ(Ask(kCEUsedRowEnd, 2), (Cell{5, 2, 0}));
    EXPECT_EQ(Ask(kCEUsedRowEnd, 4), (Cell{0, 4, 0})) << "an empty row";
    EXPECT_EQ(Ask(kCEUsedBelow, 2, 3), (Cell{3, 9, 0}));
    EXPECT_EQ(Ask(kCEUsedBelow, 9, 3), (Cell{3, 65535, 0})) << "nothing further down";
    EXPECT_EQ(Ask(kCEUsedRight, 2, 1), (Cell{5, 2, 0}));
    EXPECT_EQ(Ask(kCEUsedRight, 2, 5), (Cell{255, 2, 0}));
    EXPECT_EQ(Ask(kCEUsedFile), (Cell{7, 30, 2})) << "over every sheet, with the last sheet that holds cells";
    EXPECT_EQ(Ask(kSHUsedSheetDrawn), (Cell{5, 9, 0})) << "no drawn objects here";
    std::array<uint16_t, 3> out{};
    EXPECT_EQ(Range({0, 0, 0, 0, 0, 0})->UsedArea(0, 0, 0, 5, out.data()), kTKErrBadArgument);
    EXPECT_EQ(Range({0, 0, 0, 0, 0, 0})->UsedArea(0, 0, 7, kCEUsedSheet, out.data()), kTKErrBadArgument)
        << "a sheet past the file";
}

TEST_F(UsedArea, LabelsThatRunOverWidenTheSheetsLastColumn)
{
    Put(0, 3, "7");  // A4: the data ends in column A
    const struct {
        const char* id;
        std::string label;  // in A1
        int32_t align;  // of A1's style, 0 general
        uint16_t column;  // kind 12's answer
    } cases[] = {
        {"a short label stays in its column", "abc", 0, 0},
        {"40 characters reach column E", std::string(40, 'x'), 0, 4},
        {"right-aligned it does not widen", std::string(40, 'x'), 2, 0},
    };
    for (const auto& c : cases) {
        Put(0, 0, c.label.c_str());
        Command([&] { ws_->renderer->RectOp(SHBlock(0, 0, 0, 0, 0, 0), kWsmAlign, c.align); });
        EXPECT_EQ(Ask(kSHUsedSheetShown), (Cell{c.column, 3, 0})) << c.id;
        EXPECT_EQ(Ask(kCEUsedSheet), (Cell{0, 3, 0})) << c.id;
    }
    Put(255, 2, "'z");  // a used cell in the sheet's last column
    EXPECT_EQ(Ask(kSHUsedSheetShown), (Cell{255, 3, 0}));
}

}  // namespace
