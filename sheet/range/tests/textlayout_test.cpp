// Text layout and fill methods of a range by id: text turned and back, centred over columns, an
// edge row, column or sheet copied across, the fast-format toggle, and a cell's formatted text
// of a width with the label that spills into it.
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "testsupport/range/format_fixture.h"

#include <string>
#include <vector>

namespace {

class TextLayout : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        SHRangeRegisterMembers();
    }
    void TearDown() override
    {
        SHRangeUnregisterMembers();
        FormatTest::TearDown();
    }
    uint32_t Run(std::initializer_list<uint16_t> e, uint32_t id, std::vector<int32_t> args = {},
                 TKValue* result = nullptr)
    {
        SHcRange* r = Range(e);
        TKArgList list(uint32_t(args.size()));
        for (uint32_t i = 0; i < args.size(); ++i) {
            if (args[i] < 0)
                list.SetMissing(i);
            else
                list.SetLong(i, args[i]);
        }
        return Try([&] { TKExecuteCommand(r, result, id, list.Records(), list.Count(), 0, 0); });
    }
    // GetFormattedCell of the cell; -1 leaves an argument out.
    std::string Formatted(uint16_t column, uint16_t row, std::vector<int32_t> args)
    {
        TKValue result;
        TKValueInitRecord(&result);
        EXPECT_EQ(Run({column, row, 0, column, row, 0}, kSHMethodGetFormattedCell, args, &result), 0u);
        std::string text = result.type == kTKValText && result.payload ? TKValueText(&result) : "?";
        TKValueClear(&result);
        return text;
    }
    std::string Shown(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        char text[kSHDisplayTextRoom] = "";
        SHCellDisplayTextAt(Range({0, 0, sheet, 0, 0, sheet}), sheet, column, row, text, sizeof text);
        return text;
    }
};

TEST_F(TextLayout, RotateDataTurnsHorizontalTextAndBack)
{
    ASSERT_EQ(Enter(1, 1, "'Total"), 0u);
    SetElement(SHBlock(0, 1, 1, 0, 2, 1), kWsmRotation, 30);
    ASSERT_EQ(Run({1, 1, 0, 2, 1, 0}, kSHMethodRotateData), 0u);
    EXPECT_EQ(Element(1, 1, kWsmOrientation), 6);
    EXPECT_EQ(Element(2, 1, kWsmRotation), 45) << "turned text stands at 45 degrees";
    ASSERT_EQ(Run({1, 1, 0, 2, 1, 0}, kSHMethodRotateData), 0u);
    EXPECT_EQ(Element(2, 1, kWsmOrientation), 1) << "horizontal again";
    EXPECT_EQ(Element(2, 1, kWsmRotation), 45) << "the angle stays";
    EXPECT_EQ(Element(1, 1, kWsmFillColor), Element(5, 5, kWsmFillColor)) << "no other element changes";
}

TEST_F(TextLayout, CenterOverColumnsCentresAndAlignsOverTheRow)
{
    ASSERT_EQ(Run({0, 0, 0, 3, 0, 0}, kSHMethodCenterOverColumns), 0u);
    EXPECT_EQ(Element(2, 0, kWsmAlign), 3);
    TKValue over;
    TKValueInitRecord(&over);
    SHGetRangeDimProperty(Range({0, 0, 0, 3, 0, 0}), &over, kSHPropAlignOverColumns);
    EXPECT_EQ(TKValueLong(&over), 1);
    TKValueClear(&over);
}

TEST_F(TextLayout, CopyFillCopiesAnEdgeAcrossTheRange)
{
    Command([&] {
        Enter(0, 2, "1");
        Enter(0, 6, "7");
        Enter(2, 0, "'left");
        Enter(5, 0, "'right");
    });
    // Rows 3 to 7 take row 7.
    ASSERT_EQ(Run({0, 2, 0, 0, 6, 0}, kSHMethodCopyFill, {int32_t(kSHCopyFillUp)}), 0u);
    for (uint16_t row = 2; row <= 6; ++row) EXPECT_EQ(Shown(0, row), "7") << row;
    // Columns C to F take column C.
    ASSERT_EQ(Run({2, 0, 0, 5, 0, 0}, kSHMethodCopyFill, {int32_t(kSHCopyFillRight)}), 0u);
    EXPECT_EQ(Shown(5, 0), "left");
    // The first sheet over the following ones.
    ASSERT_EQ(Run({0, 6, 0, 0, 6, 2}, kSHMethodCopyFill, {int32_t(kSHCopyFillToNextSheets)}), 0u);
    EXPECT_EQ(Shown(0, 6, 2), "7");
    // Along a direction the range has one line of, or by another code, nothing is copied.
    ASSERT_EQ(Enter(8, 8, "3"), 0u);
    ASSERT_EQ(Run({8, 8, 0, 9, 8, 0}, kSHMethodCopyFill, {int32_t(kSHCopyFillDown)}), 0u);
    ASSERT_EQ(Run({8, 8, 0, 8, 9, 0}, kSHMethodCopyFill, {int32_t(kSHCopyFillLeft)}), 0u);
    ASSERT_EQ(Run({8, 8, 0, 8, 9, 0}, kSHMethodCopyFill, {0x1FF}), 0u);
    EXPECT_EQ(Kind(9, 8), 0u);
    EXPECT_EQ(Kind(8, 9), 0u);
}

TEST_F(TextLayout, FastFormatToggles)
{
    SHcRange* source = Range({0, 0, 0, 1, 1, 0});
    source->AddRef(0);
    ASSERT_EQ(SHFastFormatSource(), nullptr);
    ASSERT_EQ(Try([&] { TKExecuteCommand(source, nullptr, kSHMethodDoFastFormatOn, nullptr, 0, 0, 0); }), 0u);
    EXPECT_EQ(SHFastFormatSource(), source);
    EXPECT_EQ(source->useCount, 2) << "the mode holds its source";
    // Either method toggles: the mode is on, so this turns it off.
    ASSERT_EQ(Try([&] { TKExecuteCommand(source, nullptr, kSHMethodDoFastFormatOn, nullptr, 0, 0, 0); }), 0u);
    EXPECT_EQ(SHFastFormatSource(), nullptr);
    EXPECT_EQ(source->useCount, 1);
    ASSERT_EQ(Try([&] { TKExecuteCommand(source, nullptr, kSHMethodDoFastFormatOff, nullptr, 0, 0, 0); }),
              0u);
    EXPECT_EQ(SHFastFormatSource(), source);
    ASSERT_EQ(Try([&] { TKExecuteCommand(source, nullptr, kSHMethodDoFastFormatOff, nullptr, 0, 0, 0); }),
              0u);
    EXPECT_EQ(SHFastFormatSource(), nullptr);
    ranges_.pop_back();
    source->Release(0);
}

TEST_F(TextLayout, GetFormattedCellFormatsToAWidth)
{
    Command([&] {
        Enter(0, 0, "1234.5");
        Enter(0, 2, "'abcdefghijklmnopqrstuvwxyz");
        Enter(5, 2, "'x");
        Enter(0, 4, ("'" + std::string(520, 'w')).c_str());
    });
    const auto width = uint32_t(SHColumnWidthChars(ws_, 0));
    EXPECT_EQ(Formatted(0, 0, {}), "1234.5") << "its own format in its column's width";
    EXPECT_EQ(Formatted(0, 0, {0, 2}), "1234.50") << "fixed with two decimals";
    EXPECT_EQ(Formatted(0, 0, {-1, -1, 3}), "***") << "a number that does not fit";
    EXPECT_EQ(Formatted(0, 2, {-1, -1, 4}), "abcd");
    // A label keeps at most 511 characters, so the width of 600, taken as 512, shows all of it.
    EXPECT_EQ(Formatted(0, 4, {-1, -1, 600}), std::string(511, 'w'));
    // The label runs over the blank B3 and C3: each shows its part of it.
    const std::string label = "abcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(Formatted(1, 2, {-1, -1, -1, -1, 1}), label.substr(width, width));
    EXPECT_EQ(Formatted(2, 2, {-1, -1, -1, -1, 1}), label.substr(2 * width, width));
    EXPECT_EQ(Formatted(1, 2, {}), "") << "without the spill flag a blank cell shows nothing";
    EXPECT_EQ(Formatted(5, 3, {-1, -1, -1, -1, 1}), "") << "no label on the left";
    EXPECT_EQ(Formatted(6, 2, {-1, -1, -1, -1, 1}), "") << "a label shorter than the columns it crosses";
}

}  // namespace
