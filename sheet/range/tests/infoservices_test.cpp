// The information @functions over the worksheet ranges that the ranges' start-up lends them:
// @CELL's keywords answered from the cell's own worksheet range (label prefix, column width, row
// height, protection, bold, font, format, alignment), its file's date from the workbook
// document, and @INFO's names from the application's named values.
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shtextprops.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrangestartup.h"
#include "shell/vrddocprops.h"
#include "shell/vrdmembers.h"
#include "shell/vrdsystem.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/range/range_fixture.h"
#include "testsupport/scratchfolder.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class InfoServices : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        ASSERT_TRUE(AttachTexts());
        SHRangeStartup();
        VRDRegisterMemberTables();
    }
    void TearDown() override
    {
        VRDWithdrawMemberTables();
        RangeTest::TearDown();
        SHRangeShutdown();
    }
    // The formula texts with the cell engine's keywords and format texts.
    bool AttachTexts()
    {
        const std::string root = VYN_SOURCE_ROOT;
        const std::string merged = ScratchRoot() + "/infoservices.strings";
        {
            std::ofstream out(merged);
            for (const char* file : {"/resources/en/formula.strings", "/resources/en/cellwords.strings",
                                     "/resources/en/cellinfo.strings"})
                out << std::ifstream(root + file).rdbuf() << '\n';
        }
        const bool ok = AttachFormulaTexts(module_, merged);
        std::remove(merged.c_str());
        return ok;
    }
    // A property of the cells set by id as one command.
    void Set(std::initializer_list<uint16_t> extent, uint32_t id, uintptr_t payload, uint16_t type)
    {
        TKValue v;
        TKValueInitRecord(&v);
        if (type == kTKValText)
            TKValueSetString(&v, reinterpret_cast<const char*>(payload), 0);
        else
            TKValueSet(&v, payload, type);
        SHcRange* r = Range(extent);
        uint32_t code = 0;
        Command([&] { code = TKCatch([&] { TKSetById(r, 0, id, &v, 0); }).code; });
        TKValueClear(&v);
        ASSERT_EQ(code, 0u) << std::hex << id;
    }
    // What a formula entered into Z1 gives: a number by %.15g, a text quoted, else ERR or NA.
    std::string Value(const std::string& formula)
    {
        if (uint32_t code = Enter(25, 0, formula.c_str())) return "entry " + std::to_string(code);
        CECellValue v{};
        CEGetCellValueRecord(doc_, 0, 25, 0, nullptr, &v, kCEReadRecalc);
        char text[600];
        switch (v.kind & ~kCEValueFromFormula) {
        case kCEValueNumber:
            std::snprintf(text, sizeof text, "%.15g", v.payload.number);
            return text;
        case kCEValueString:
            return std::string("\"") + v.payload.text + "\"";
        case kCEValueErr:
            return "ERR";
        case kCEValueNA:
            return "NA";
        default:
            return "kind " + std::to_string(v.kind);
        }
    }
};

TEST_F(InfoServices, CellKeywordsAnswerFromTheCellsWorksheetRange)
{
    ASSERT_EQ(Enter(0, 0, "'abc"), 0u);
    ASSERT_EQ(Enter(0, 1, "^mid"), 0u);
    ASSERT_EQ(Enter(0, 2, "5"), 0u);
    cadb_->columnList->BandApply(0, 0, 0, 0, {kSHDimOwnSize, kSHDimOwnSize, 14 * 120, 0}, false);
    cadb_->columnList->BandApply(1, 0, 1, 0, {kSHDimOwnSize, kSHDimOwnSize, 20 * 120, 0}, false);
    const uint32_t ownHeight = kSHDimOwnSize | kSHDimExplicit;
    cadb_->rowList->BandApply(0, 0, 0, 0, {ownHeight, ownHeight, SHRowUnitsToGru(30), 0}, false);
    Set({0, 0, 0, 0, 0, 0}, kSHPropTextBold, 1, kTKValBool);
    Set({0, 0, 0, 0, 0, 0}, kCEFontName, reinterpret_cast<uintptr_t>("Courier"), kTKValText);
    Set({0, 3, 0, 0, 3, 0}, kSHPropTextHorizontalAlign, 2, kTKValLong);
    SetFormat(0, 0, 0x7F, 0x02);  // fixed, two decimals
    SetFormat(0, 1, 0x7F, 0x02);
    SetFormat(0, 2, 0x7F, 0x12);  // scientific

    const struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"@CELL(\"prefix\";A1)", "\"'\""},
        {"@CELL(\"PREFIX\";A2)", "\"^\""},
        {"@CELL(\"prefix\";A3)", "\"\""},
        {"@CELL(\"width\";A1)", "14"},
        {"@CELL(\"width\";B1)", "9"},
        {"@CELL(\"width\";B:A1)", "20"},
        {"@CELL(\"height\";A1)", "30"},
        {"@CELL(\"bold\";A1)", "1"},
        {"@CELL(\"bold\";A2)", "0"},
        {"@CELL(\"font\";A1)", "\"Courier\""},
        {"@CELL(\"halign\";A4)", "3"},
        {"@CELL(\"halign\";A2)", "2"},  // a centred label
        {"@CELL(\"halign\";A3)", "0"},
        {"@CELL(\"format\";A1)", "\"F2\""},
        {"@CELL(\"format\";A3)", "\"S2\""},
        {"@CELL(\"format\";B1)", "\"G\""},
        {"@CELL(\"protect\";A1)", "1"},
        // The first cell of a block answers for it.
        {"@CELL(\"format\";A1..A3)", "\"F2\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.formula), c.value) << c.formula;
}

TEST_F(InfoServices, FileDateIsTheWorkbookDocumentsModificationDate)
{
    TKValue date;
    TKValueInitRecord(&date);
    TKValueSetReal(&date, 34773.5);
    VRDDocProperty(book_, &date, kVRDDocModifiedDateVal, 0);
    EXPECT_EQ(Value("@CELL(\"filedate\";A1)"), "34773.5");
    EXPECT_EQ(Value("@CELL(\"filedate\";C:B2)"), "34773.5");
}

TEST_F(InfoServices, InfoNamesAreTheApplicationsNamedValues)
{
    TKValue os;
    TKValueInitRecord(&os);
    VRDSystemProperty(kVRDSysOSType, &os);
    EXPECT_EQ(Value("@INFO(\"osversion\")"), std::string("\"") + TKValueText(&os) + "\"");
    TKValueClear(&os);
    EXPECT_EQ(Value("@INFO(\"OSVERSION\")").substr(0, 1), "\"");
    EXPECT_NE(Value("@INFO(\"totmem\")"), "ERR");
    EXPECT_EQ(Value("@INFO(\"nosuch\")"), "ERR");
}

}  // namespace
