// Cell information by keyword: every keyword for labels, numbers, blanks, formulas and
// protected cells against a least-form worksheet range object, the cells of a second file, the
// short format texts of every kind of code, and the range objects released on every path.
#include "cellengine/tests/engine_func_fixture.h"
#include "cellengine/tests/least_sheet.h"
#include "testsupport/engine/format_fixture.h"

namespace {

constexpr uint32_t kBold = 0x01000A04, kFont = 0x01000A00, kSize = 0x01000A01, kTextColor = 0x01000A0D;
constexpr uint32_t kHorizontal = 0x01000A0B, kVertical = 0x01000A0C, kOrientation = 0x01000A1B;
constexpr uint32_t kUnderline = 0x01000A06, kDouble = 0x01000A10, kWide = 0x01000A11;
constexpr uint32_t kRotation = 0x01000A17, kWrap = 0x01000A1C, kProtected = 0x0118080B;
constexpr uint32_t kAcross = 0x01181402;

constexpr CMCellAddr B(uint32_t row, uint32_t sheet = 0) { return CMAddrMake(1, row - 1, sheet); }
constexpr uint32_t Catalogue(uint32_t entry, uint32_t decimals = 0)
{
    return 0x80000000u | entry << 16 | decimals;
}

class CellInfoTest : public EngineFuncTest {
protected:
    void SetUp() override
    {
        EngineFuncTest::SetUp();
        CESetNumberFormatTool(&catalogue_);
        int32_t second = -1;
        ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &second), 0u);
        doc_ = CEDocOpen(0);
        ASSERT_TRUE(doc_ && CEDocOpen(int16_t(second)));
        ASSERT_EQ(CEDocSetFileName(doc_, "C:\\BOOKS\\SALES.WK4"), 0u);
        CESetActiveDoc(doc_);
        CESetSheetServices(&kSheetServices);
        ASSERT_EQ(CMReplaceSheetName(1, 0, TKStrDupIn(CMDataHeap(), 0, kTKCleanupNone, "Sales")), 0u);
        StoreCells();
        Style();
        valueTextBytes_ = LeastSheet::ValueTextBytes();
    }
    void TearDown() override
    {
        EXPECT_EQ(sheet_.live, 0) << "range objects left";
        EXPECT_EQ(LeastSheet::ValueTextBytes(), valueTextBytes_) << "typed values left";
        CESetSheetServices(nullptr);
        CEDocCloseAll();
        EngineFuncTest::TearDown();
    }

    void StoreCells()
    {
        double n42 = 42, n7 = 7;
        ASSERT_EQ(CMPutLabel(B(1), "Total", '\''), 0u);
        ASSERT_EQ(CMPutNumber(B(2), &n42), 0u);
        ASSERT_EQ(CMPutNumber(B(5), &n7), 0u);
        ASSERT_EQ(CMPutError(B(9), kCMValueErr), 0u);
        ASSERT_EQ(CMPutError(B(10), kCMValueNA), 0u);
        ASSERT_EQ(CMPutLabel(B(11), "Mid", '^'), 0u);
        ASSERT_EQ(CMPutLabel(CMAddrMake(0, 1, 2), "Here", '\''), 0u);
        const char* formulas[] = {"+B2*2", "+\"x\"", "+@ERR", "+@NA"};
        uint32_t rows[] = {4, 6, 7, 8};
        for (uint32_t i = 0; i < 4; ++i) {
            FMCode code[kFMCodeBuffer];
            uint32_t offset, length;
            FMFormulaFlags flags;
            ASSERT_EQ(FMCompileFormula(formulas[i], {B(rows[i]), 0}, code, &offset, &length, &flags, false),
                      0u);
            ASSERT_EQ(CMFormulaStore(B(rows[i]), 0, code, length, 0, nullptr, 0), 0u);
        }
        CMRecalcAll();
        ASSERT_EQ(FMRecalcLoop(0), 0u);
    }

    void Style()
    {
        LeastSheet& s = sheet_;
        s.Set(B(1), kBold, 1);
        s.SetText(B(1), kFont, "Courier");
        s.Set(B(1), kSize, 12);
        s.Set(B(1), kTextColor, 0x10005);
        s.Set(B(1), kHorizontal, 3);
        s.Set(B(1), kUnderline, 1);
        s.Set(B(1), kDouble, 1);
        struct {
            uint32_t id;
            int64_t word;
        } b2[] = {{0x01000802, 0x10002},
                  {0x01000800, 3},
                  {0x01000801, 4},
                  {0x01180C10, 258},
                  {0x01180C11, 0x20007},
                  {0x01180C0A, 300},
                  {0x01180C0B, 1},
                  {0x01180C0C, 264},
                  {0x01180C0D, 2},
                  {0x01180C0E, 256},
                  {0x01180C0F, 3},
                  {kRotation, 0x10000},
                  {LeastSheet::kRowHeight, 14},
                  {LeastSheet::kColumnWidth, 20},
                  {kOrientation, 5},
                  {kVertical, 1},
                  {kWrap, 1},
                  {kAcross, 1},
                  {kDouble, 1}};
        for (const auto& p : b2) s.Set(B(2), p.id, p.word);
        s.codes[B(2)] = 0x202;
        s.codes[B(3)] = Catalogue(54, 2);
        s.Set(B(4), kOrientation, 6);
        s.Set(B(4), kHorizontal, 6);
        s.Set(B(4), kVertical, 2);
        s.Set(B(4), kWide, 1);
        s.codes[B(4)] = Catalogue(0x71);
        s.Set(B(5), kProtected, 1);
        s.Set(B(5), kHorizontal, 2);
        s.Set(B(5), kOrientation, 7);
        s.codes[B(5)] = 0x18C;
        s.sheetsWithoutRanges = {2};
        s.sheetsWithoutWorksheet = {1};
    }

    // The answer for a keyword of the cell at a global address.
    static std::string Ask(const char* keyword, CMCellAddr cell)
    {
        FMNStackPushString(keyword);
        AtInfoDispatch(cell);
        std::string answer = Describe();
        FMNStackDrop();
        return answer;
    }

    static const CEDocument* CellPointer(uint16_t triple[3])
    {
        triple[0] = 2;  // C3 of sheet A
        triple[1] = 2;
        triple[2] = 0;
        return CEGetActiveDoc();
    }
    static constexpr CESheetServices kSheetServices{
        .viewCurrentCell = CellPointer,
    };

    CEDocument* doc_ = nullptr;
    LeastSheet sheet_;
    size_t valueTextBytes_ = 0;
    StandInCatalogue catalogue_;
};

TEST_F(CellInfoTest, CellInfoCases) { RunCases("cellinfo_cases.txt"); }

// The second file's cells: their sheet counted in that file, written with a sheet part; no name
// and no date for its document.
TEST_F(CellInfoTest, CellsOfALaterFile)
{
    CMCellAddr cell = CMAddrMake(1, 1, 4);
    EXPECT_EQ(Ask("address", cell), "\"$B:$B$2\"");
    EXPECT_EQ(Ask("coord", cell), "\"$B:$B$2\"");
    EXPECT_EQ(Ask("sheet", cell), "2");
    EXPECT_EQ(Ask("sheetname", cell), "\"B\"");
    EXPECT_EQ(Ask("filename", cell), "ERR");
    EXPECT_EQ(Ask("filedate", cell), "ERR");
    EXPECT_EQ(Ask("address", CMAddrMake(1, 1, 0)), "\"$B$2\"");
    // The 27th sheet of a file without sheet names is AA.
    int32_t file = 1;
    ASSERT_EQ(CMFileAddSheets(5, 25, file, 0, &file), 0u);
    EXPECT_EQ(Ask("sheetname", CMAddrMake(0, 0, 29)), "\"AA\"");
    EXPECT_EQ(Ask("sheet", CMAddrMake(0, 0, 29)), "27");
}

// Every kind of format code as its short text, the colour and parentheses markers after it, in
// the other countries and in Japan.
TEST_F(CellInfoTest, FormatTexts)
{
    struct {
        uint32_t code;
        int32_t country;
        const char* text;
    } cases[] = {
        {0x00, 1, "F0"},
        {0x02, 1, "F2"},
        {0x0C, 1, "F12"},
        {0x0F, 1, "F15"},
        {0x82, 1, "F2"},
        {0x202, 1, "F2()"},
        {0x302, 1, "F2-()"},
        {0x102, 1, "F2-"},
        {0x12, 1, "S2"},
        {0x23, 1, "C3"},
        {0x30, 1, "P0"},
        {0x41, 1, ",1"},
        {0x70, 1, "+"},
        {0x71, 1, "G"},
        {0x72, 1, "D1"},
        {0x73, 1, "D2"},
        {0x74, 1, "D3"},
        {0x75, 1, "T"},
        {0x77, 1, "D6"},
        {0x78, 1, "D7"},
        {0x79, 1, "D4"},
        {0x7A, 1, "D5"},
        {0x7B, 1, "D8"},
        {0x7C, 1, "D9"},
        {0x7D, 1, "A"},
        {0x371, 1, "G-()"},
        {0x2071, 1, "H"},
        {0x2302, 1, "H"},
        {Catalogue(0x6F), 1, "D4"},
        {Catalogue(0x70), 1, "D5"},
        {Catalogue(0x71), 1, "D1"},
        {Catalogue(0x73), 1, "D3"},
        {Catalogue(0x89), 1, "D6"},
        {Catalogue(0x8C), 1, "D7"},
        {Catalogue(0x8D), 1, "D8"},
        {Catalogue(0x90), 1, "D9"},
        {Catalogue(0x8F), 1, "?"},
        {Catalogue(0x7A), 1, "?"},
        {Catalogue(54, 2), 1, "C2"},
        {Catalogue(70, 11), 1, "C11"},
        {Catalogue(54, 2) | 0x200, 1, "C2()"},
        {Catalogue(3), 1, "?"},
        {Catalogue(152), 1, "?"},
        {Catalogue(0x6F), 81, "D1"},
        {Catalogue(0x7A), 81, "D1"},
        {Catalogue(0x70), 81, "D3"},
        {Catalogue(0x7B), 81, "D2"},
        {Catalogue(0x7D), 81, "D5"},
        {Catalogue(0x86), 81, "D4"},
        {Catalogue(0x71), 81, "?"},
        {Catalogue(0x89), 81, "D6"},
    };
    for (const auto& c : cases) {
        sheet_.codes[B(20)] = c.code;
        intl_.country = c.country;
        EXPECT_EQ(Ask("format", B(20)), std::string("\"") + c.text + "\"")
            << std::hex << c.code << " " << c.country;
    }
    intl_.country = 1;
}

// A range of several cells answers for its first; a reference into a file that is not loaded,
// or that no longer resolves, gives ERR.
TEST_F(CellInfoTest, ReferencesThatDoNotResolve)
{
    EXPECT_EQ(EvalWithNameGone("@CELL(\"row\";GONE)"), "ERR");
    EXPECT_EQ(EvalWithNameGone("@ROWOFRANGE(GONE)"), "ERR");
    EXPECT_EQ(Eval("@CELL(\"row\";<<OTHER.WK4>>A1)"), "ERR");
    EXPECT_EQ(Eval("@SHEETOFRANGE(<<OTHER.WK4>>A1..B2)"), "ERR");
}

// An error raised while a property is read, or while the range object is made, gives ERR; the
// object is released either way (checked after every test).
TEST_F(CellInfoTest, RaisingRangeGivesErr)
{
    sheet_.raisingProperty = kRotation;
    EXPECT_EQ(Eval("@CELL(\"rotation\";B2)"), "ERR");
    EXPECT_EQ(Eval("1+@CELL(\"rotation\";B2)"), "ERR");
    EXPECT_EQ(Eval("@CELL(\"bold\";B1)"), "1");
    EXPECT_EQ(sheet_.live, 0);
    EXPECT_EQ(sheet_.made, 3);
    // The keywords answered without a range object make none.
    EXPECT_EQ(Eval("@CELL(\"row\";B2)+@CELL(\"type\";B1)"), "2");
    EXPECT_EQ(Eval("@CELL(\"prefix\";B2)&@CELL(\"address\";B1)"), "\"$B$1\"");
    EXPECT_EQ(sheet_.made, 3);
}

// Without a worksheet tool no range object can be made: those keywords give ERR, the others
// still answer.
TEST_F(CellInfoTest, WithoutWorksheetTool)
{
    ATSetInfoServices(nullptr);
    EXPECT_EQ(Eval("@CELL(\"bold\";B1)"), "ERR");
    EXPECT_EQ(Eval("@CELL(\"format\";B1)"), "ERR");
    EXPECT_EQ(Eval("@CELL(\"filedate\";B1)"), "ERR");
    EXPECT_EQ(Eval("@CELL(\"type\";B1)"), "\"l\"");
    EXPECT_EQ(Eval("@CELL(\"prefix\";B2)"), "\"\"");
    EXPECT_EQ(Eval("@CELL(\"prefix\";B1)"), "ERR");
}

}  // namespace
