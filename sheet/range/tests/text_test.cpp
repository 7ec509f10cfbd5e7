// The texts of a range: the name over exactly its cells, the name or address text it gives
// (never past its buffer), its first sheet's name and renaming with the store's refusals, and
// the value kinds of cells in its file.
#include "cellengine/cenames.h"
#include "core/formula/fmsheetname.h"
#include "testsupport/range/range_fixture.h"

#include <cstring>
#include <string>

namespace {

class RangeText : public RangeTest {
protected:
    void Name(const char* text, std::initializer_list<uint16_t> extent)
    {
        Command([&] { CENameDefineFromValue(folder_, text, Range(extent), nullptr); });
    }
};

TEST_F(RangeText, TheNameOverExactlyTheRangeElseItsAddress)
{
    SHcRange* r = Range({0, 0, 0, 1, 1, 0});
    char text[64];
    EXPECT_EQ(SHRangeNameText(r, 0), nullptr);
    const char* address = GetRangeText(r, text, sizeof text, kSHRangeTextPlain);
    ASSERT_NE(address, nullptr);
    const std::string plain = address;
    EXPECT_EQ(plain, "A:A1..A:B2");
    char own[16];
    r->GetName(own, sizeof own);
    EXPECT_STREQ(own, "A:A1..A:B2") << "the range object's name without a range name";
    // The name form writes a named sheet by its name.
    ASSERT_EQ(SHRangeRenameSheet(r, "Plan"), 0u);
    EXPECT_STREQ(GetRangeText(r, text, sizeof text, kSHRangeTextName), "Plan:A1..Plan:B2");
    EXPECT_STREQ(GetRangeText(r, text, sizeof text, kSHRangeTextPlain), "A:A1..A:B2");

    Name("WIDER", {0, 0, 0, 1, 2, 0});
    EXPECT_EQ(SHRangeNameText(r, 0), nullptr) << "a name over A1..B3 is not the range's";
    EXPECT_EQ(std::string(GetRangeText(r, text, sizeof text, kSHRangeTextPlain)), plain);

    Name("SALES", {0, 0, 0, 1, 1, 0});
    ASSERT_NE(SHRangeNameText(r, 0), nullptr);
    EXPECT_STREQ(SHRangeNameText(r, 0), "SALES");
    EXPECT_STREQ(GetRangeText(r, text, sizeof text, kSHRangeTextName), "SALES");
    EXPECT_STREQ(text, "SALES");
    // The range object's name is the same text.
    r->GetName(own, sizeof own);
    EXPECT_STREQ(own, "SALES");
    r->GetName(own, 3);
    EXPECT_STREQ(own, "");
    // A name that does not fit is answered but not copied.
    char small[4] = "xy";
    EXPECT_STREQ(GetRangeText(r, small, sizeof small, kSHRangeTextPlain), "SALES");
    EXPECT_STREQ(small, "xy");
    // Nor is an address that does not fit.
    SHcRange* other = Range({2, 2, 0, 4, 9, 0});
    EXPECT_EQ(GetRangeText(other, small, sizeof small, kSHRangeTextPlain), nullptr);
    EXPECT_STREQ(small, "xy");
}

TEST_F(RangeText, TheFirstSheetsNameAndItsRenaming)
{
    SHcRange* r = Range({0, 0, 1, 0, 0, 2});
    char name[16];
    EXPECT_EQ(SHRangeSheetName(r, name), 2);
    EXPECT_STREQ(name, "B");
    EXPECT_EQ(SHRangeRenameSheet(r, "Budget"), 0u);
    EXPECT_EQ(SHRangeSheetName(r, name), 7);
    EXPECT_STREQ(name, "Budget");
    EXPECT_EQ(SHRangeRenameSheet(r, ""), 0u);
    EXPECT_EQ(SHRangeSheetName(r, name), 2);
    EXPECT_STREQ(name, "B") << "the empty text gives the sheet its letters back";

    // The store's refusals are reported, which raises; the name stays.
    SHcRange* first = Range({0, 0, 0, 0, 0, 0});
    ASSERT_EQ(SHRangeRenameSheet(first, "Taken"), 0u);
    const struct {
        const char* text;
        uint32_t code;
    } refused[] = {{"Taken", kFMErrSheetNameUsed},
                   {"A1", kFMErrSheetNameBad},
                   {"SixteenLetters!!", kFMErrSheetNameLong}};
    for (const auto& c : refused) {
        EXPECT_EQ(TKCatch([&] { SHRangeRenameSheet(r, c.text); }).code, c.code) << c.text;
        SHRangeSheetName(r, name);
        EXPECT_STREQ(name, "B") << c.text;
    }
}

TEST_F(RangeText, CellKindsInTheRangesFile)
{
    ASSERT_EQ(Enter(0, 0, "12"), 0u);
    ASSERT_EQ(Enter(1, 0, "north"), 0u);
    ASSERT_EQ(Enter(2, 0, "+1+1"), 0u);
    SHcRange* r = Range({0, 0, 0, 5, 5, 0});
    const struct {
        uint16_t column;
        uint32_t kind;
    } cells[] = {{0, kCEValueNumber}, {1, kCEValueString}, {2, kCEValueFormula}, {4, kCEValueBlank}};
    for (const auto& c : cells) EXPECT_EQ(SHCellKindInRangeFile(doc_, 0, c.column, 0, r), c.kind) << c.column;
}

}  // namespace
