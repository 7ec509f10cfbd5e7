// The automatic format of formula results: formulas compiled over cells of known formats and
// the format each one implies (a table), through the operators' tables and the @function rules.
#include "testsupport/udf/udf_engine_fixture.h"

#include "cellengine/cefolder.h"
#include "cellengine/cesheet.h"
#include "cellengine/cetool.h"
#include "core/formula/fmcompile.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr uint32_t Entry(uint32_t number, uint32_t decimals = 0)
{
    return kCEFmtCatalogue | number << 16 | decimals;
}

// The formats of the test's cells (file 0, sheet 0); every other cell is general.
std::map<CMCellAddr, uint32_t> gFormats;

uint32_t FormatAt(CMCellAddr a)
{
    auto it = gFormats.find(a);
    return it == gFormats.end() ? kCEFmtGeneral : it->second;
}

constexpr CMCellAddr Cell(uint32_t column, uint32_t row) { return column << 24 | row; }

const CESheetServices kSheet{
    .cellFormatCode = [](const CEDocument*, CMCellAddr a) { return FormatAt(a) | 0x1000; },
    .rangeFormatUniform = [](const CEDocument*, const uint16_t e[6], uint32_t mask,
                             uint32_t* code) -> uint32_t {
        uint32_t first = FormatAt(Cell(e[0], e[1])) & mask;
        for (uint32_t c = e[0]; c <= e[3]; ++c)
            for (uint32_t r = e[1]; r <= e[4]; ++r)
                if ((FormatAt(Cell(c, r)) & mask) != first) return 0;
        *code = first;
        return 1;
    },
};

class AutoFormatTest : public UdfEngineTest {
protected:
    void SetUp() override
    {
        UdfEngineTest::SetUp();
        CESetSheetServices(&kSheet);
        // A2 currency (US dollar, 2 decimals), A3 a second date, B2 a date, A4 fixed 1 and A5
        // fixed 3 decimals, A6 the British pound, A8 percent, B4..B5 fixed 2, C2 a time.
        gFormats = {{Cell(0, 1), Entry(54, 2)}, {Cell(0, 2), 0x72}, {Cell(1, 1), 0x72},
                    {Cell(0, 3), 0x01},         {Cell(0, 4), 0x03}, {Cell(0, 5), Entry(16, 2)},
                    {Cell(0, 7), 0x32},         {Cell(1, 3), 0x02}, {Cell(1, 4), 0x02},
                    {Cell(2, 1), 0x77},         {Cell(0, 10), 0x10}};
        context_ = CEAutoFormatCtxNew(doc_);
    }
    void TearDown() override
    {
        delete context_;
        CESetSheetServices(nullptr);
        gFormats.clear();
        UdfEngineTest::TearDown();
    }

    uint32_t FormatOf(const std::string& text)
    {
        Compiled c = Compile(text, false);
        if (c.result != 0) {
            ADD_FAILURE() << text << " does not compile";
            return 0;
        }
        uint32_t word = CEAutoFormatOfFormula(context_, c.code.data());
        FMFormulaReleaseRefs(kCell, c.code.data());
        return word;
    }

    // A call of function with its least count of arguments, the first ones given.
    static std::string Call(const char* name, uint32_t function, const std::string& firsts)
    {
        int count = FMOpArgCount(function);
        int given = 1 + int(std::count(firsts.begin(), firsts.end(), ';'));
        std::string text = std::string("@") + name + "(" + firsts;
        for (int i = given; i < (count < 0 ? -count : count); ++i) text += ";1";
        return text + ")";
    }

    CEAutoFormatCtx* context_ = nullptr;
};

TEST_F(AutoFormatTest, AFormulaGetsTheFormatItsOperatorsAndFunctionsImply)
{
    struct Case {
        std::string formula;
        uint32_t word;
    };
    const Case cases[] = {
        {"+A2+B9", Entry(54, 2)},  // currency plus general
        {"+B9+A2", Entry(54, 2)},
        {"+2*A2", Entry(54, 2)},
        {"+A2/2", kCEFmtGeneral},  // a currency dividend gives no result
        {"+2/A2", Entry(54, 2)},
        {"+B2-A3", 0x72},  // the difference of two dates
        {"+B2+1", 0x72},
        {"+B2*2", kCEFmtGeneral},
        {"+C2+C2", 0x77},
        {"+B2+C2", kCEFmtGeneral},  // a date and a time
        {"+A4+A5", 0x03},  // the larger decimals
        {"+A5-A4", 0x03},
        {"+A2+A6", kCEFmtGeneral},  // two currencies
        {"+A2+A2", Entry(54, 2)},
        {"+A8", 0x32},  // a percent cell alone
        {"+A8+A8", 0x32},
        {"+A8*A4", kCEFmtGeneral},
        {"+B9^A4", 0x01},  // a general base, a fixed exponent
        {"+A11*A11", 0x10},  // scientific
        {"-A2", Entry(54, 2)},
        {"+(A2)", Entry(54, 2)},
        {"+5", kCEFmtGeneral},
        {"+\"a\"", kCEFmtGeneral},
        {"+A2=5", kCEFmtGeneral},  // a comparison
        {"+\"a\"&\"b\"", kCEFmtGeneral},  // a concatenation
        {"@SUM(A4;A5)", 0x03},
        {"@SUM(A2;A2)", Entry(54, 2)},
        {"@SUM(A4;A2)", kCEFmtGeneral},
        {"@SUM(B4..B5)", 0x02},  // a uniform range
        {"@SUM(A4..A5)", kCEFmtGeneral},
        {"@MAX(A4;A4;A4)", 0x01},
        {"@PMT(B9;0.1;10)", Entry(54, 2)},  // general: the country's currency with its decimals
        {"@PMT(A6;0.1;10)", Entry(16, 2)},
        {"@IRR(0.1;A2..A3)", 0x32},  // percent with the default decimals
        {"@YEAR(B2)", kCEFmtGeneral},
        {"@SUM(A4;A5)+A4", 0x03},
        {"@IF(A2;A2;A2)", kCEFmtGeneral},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatOf(c.formula), c.word) << c.formula;
}

TEST_F(AutoFormatTest, ExtendedCallsTakeTheRulesOfTheirFunctionNumbers)
{
    EXPECT_EQ(FormatOf(Call("SEMIANNUALMORTGAGEPAYMENT", 268, "B9")), Entry(17, 2));
    EXPECT_EQ(FormatOf(Call("SEMIANNUALMORTGAGEPAYMENT", 268, "A2")), Entry(54, 2));
    EXPECT_EQ(FormatOf(Call("SIMPLEPRICE", 277, "A2")), Entry(33, 0));
    EXPECT_EQ(FormatOf(Call("NEXTCOUPONDATE", 358, "A2;B9")), Entry(111)) << "its second argument decides";
    EXPECT_EQ(FormatOf(Call("NEXTCOUPONDATE", 358, "A2;B2")), 0x72u);
}

TEST_F(AutoFormatTest, DamagedCodeAndAMissingCatalogueGiveGeneral)
{
    const FMCode unended[] = {kFMOpNumber, 0, 0, 0, 0, 0, 0, 0, 0};  // no end within the walk
    std::vector<FMCode> code(unended, unended + sizeof unended);
    code.resize(kCMCodeMax * 2, kFMOpParen);
    EXPECT_EQ(CEAutoFormatOfFormula(context_, code.data()), kCEFmtGeneral);
    const FMCode twoValues[] = {kFMOpNumber, 0, 0, 0, 0, 0, 0, 0, 0,       kFMOpNumber,
                                0,           0, 0, 0, 0, 0, 0, 0, kFMOpEnd};
    EXPECT_EQ(CEAutoFormatOfFormula(context_, twoValues), kCEFmtGeneral);
    const FMCode lonelyOperator[] = {kFMOpAdd, kFMOpEnd};
    EXPECT_EQ(CEAutoFormatOfFormula(context_, lonelyOperator), kCEFmtGeneral);
    const FMCode unknownExtended[] = {kFMOpExtended, 1, kFMOpEnd};
    EXPECT_EQ(CEAutoFormatOfFormula(context_, unknownExtended), kCEFmtGeneral);
    EXPECT_EQ(CEAutoFormatOfFormula(context_, nullptr), kCEFmtGeneral);

    CESetSheetServices(nullptr);
    EXPECT_EQ(FormatOf("+A2+1"), kCEFmtGeneral) << "no display services: the cells are general";
    CESetSheetServices(&kSheet);
    CESetNumberFormatTool(nullptr);
    delete context_;
    context_ = CEAutoFormatCtxNew(doc_);
    EXPECT_EQ(context_->manager, nullptr);
    EXPECT_EQ(FormatOf("+A4+A5"), 0x03u) << "classic codes need no catalogue";
}

TEST_F(AutoFormatTest, AnEngineDocumentMakesItsInferenceObjectOnFirstUse)
{
    // The engine's start-up loaded the UDF tool, which registered the inference with it; the
    // document takes over file 0 from the fixture's record.
    delete context_;
    context_ = nullptr;
    CEDocCloseAll();
    CEcTool* tool = CEToolCt(0);
    ASSERT_NE(tool, nullptr);
    auto* folder = static_cast<CLcFolder*>(tool->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(CEGetAutoFormatCtx(folder), nullptr) << "no file yet";
    ASSERT_EQ(folder->AttachFile(0), 0u);
    context_ = CEGetAutoFormatCtx(folder);
    ASSERT_NE(context_, nullptr);
    EXPECT_EQ(CEGetAutoFormatCtx(folder), context_) << "made once";
    EXPECT_EQ(context_->fileId, 0);
    EXPECT_NE(context_->manager, nullptr) << "the catalogue of the registered tool";
    EXPECT_EQ(FormatOf("+A2+B9"), Entry(54, 2));
    EXPECT_EQ(FormatOf("@PMT(B9;0.1;10)"), Entry(54, 2));
    EXPECT_EQ(FormatOf("@SUM(A4;A5)"), 0x03u);
    // The document frees its object with its file.
    folder->Detach(0, false);
    EXPECT_EQ(folder->autoFormat, nullptr);
    context_ = nullptr;
    delete folder;
    delete tool;
}

}  // namespace
