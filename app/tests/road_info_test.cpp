// The information @functions typed into the application: @CELL answers a cell's label prefix,
// column width, row height, protection, boldness, font, format and alignment from the cell's
// worksheet, and its file's date from the saved workbook; @INFO answers the machine's facts and
// the number of open documents.
#include "road_fixture.h"

#include "cellengine/cefolder.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeprops.h"
#include "shell/vrdsystem.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// What a cell of the first sheet gives: a number by %.15g, a text quoted, else ERR or NA.
std::string Shown(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, row, column, 0, nullptr, &v, 0);
    char text[600];
    switch (v.kind & ~kCEValueFromFormula) {
    case kCEValueNumber:
        std::snprintf(text, sizeof text, "%.15g", v.payload.number);
        return text;
    case kCEValueString:
        return std::string("\"") + (v.payload.text ? v.payload.text : "") + "\"";
    case kCEValueErr:
        return "ERR";
    case kCEValueNA:
        return "NA";
    default:
        return "kind " + std::to_string(v.kind);
    }
}

class RoadInfo : public RoadTest {
protected:
    // The entries typed down column A from a row of it.
    void TypeColumn(uint16_t row, const std::vector<const char*>& entries)
    {
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        for (uint16_t i = 0; i < row; ++i) Stroke(VK_DOWN);
        for (const char* entry : entries) {
            Enter(entry);
            Stroke(VK_DOWN);
        }
    }
};

TEST_F(RoadInfo, CellKeywordsAnswerFromTheCellsWorksheet)
{
    ASSERT_TRUE(Start());
    const struct {
        const char* entry;
        const char* shown;
    } cases[] = {
        {"'abc", "\"abc\""},
        {"^mid", "\"mid\""},
        {"@CELL(\"prefix\";A1)", "\"'\""},
        {"@CELL(\"prefix\";A2)", "\"^\""},
        {"@CELL(\"prefix\";A20)", "\"\""},
        {"@CELL(\"width\";A1)", "9"},
        {"@CELL(\"protect\";A1)", "1"},
        {"@CELL(\"bold\";A1)", "0"},
        {"@CELL(\"font\";A1)", "\"Arial\""},
        {"@CELL(\"format\";A1)", "\"G\""},
        {"@CELL(\"halign\";A1)", "0"},
        {"@CELL(\"halign\";A2)", "2"},
        {"@INFO(\"numfile\")", "1"},
        {"@INFO(\"nosuch\")", "ERR"},
    };
    std::vector<const char*> entries;
    for (const auto& c : cases) entries.push_back(c.entry);
    TypeColumn(0, entries);
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    for (uint16_t row = 0; row < std::size(cases); ++row)
        EXPECT_EQ(Shown(book, 0, row), cases[row].shown) << cases[row].entry;

    // The height of the first row, fitted to its label's font, as its worksheet holds it.
    TypeColumn(20, {"@CELL(\"height\";A1)"});
    const uint16_t first[6] = {0, 0, 0, 0, 0, 0};
    SHcRange* range = SHRangeOver(book->folder->record, first, 0);
    TKValue height;
    TKValueInitRecord(&height);
    SHGetRangeDimProperty(range, &height, kSHPropRangeRowHeight);
    delete range;
    EXPECT_GT(TKValueLong(&height), 0);
    EXPECT_EQ(CellNumber(book, 0, 20), TKValueLong(&height));
}

TEST_F(RoadInfo, FileDateIsTheSavedWorkbooksAndInfoTheMachines)
{
    ASSERT_TRUE(Start());
    TypeColumn(0, {"'abc"});
    ASSERT_TRUE(SaveAs("info.vyn"));
    TypeColumn(1, {"@CELL(\"filedate\";A1)", "@NOW", "@INFO(\"osversion\")"});
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const double date = CellNumber(book, 0, 1), now = CellNumber(book, 0, 2);
    EXPECT_GT(date, 0);
    EXPECT_LT(std::fabs(now - date), 1.0) << "saved a moment ago";
    TKValue os;
    TKValueInitRecord(&os);
    VRDSystemProperty(kVRDSysOSType, &os);
    EXPECT_EQ(Shown(book, 0, 3), std::string("\"") + TKValueText(&os) + "\"");
    TKValueClear(&os);
}

}  // namespace
