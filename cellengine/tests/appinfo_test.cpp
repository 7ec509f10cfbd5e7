// Workbook and application information: the case table over published values, open files and
// range names; files on disk; a cell's value as the range name's argument; links to another
// application over blocks of the least-form worksheet; and the settings accessors.
#include "cellengine/tests/engine_func_fixture.h"
#include "cellengine/tests/least_sheet.h"
#include "platform/win32/w32path.h"
#include "testsupport/scratchfolder.h"

#include <filesystem>
#include <fstream>

namespace {

// Addresses count from 0 and take the column first: At(2, 0) is C1 and At(3, 1) is D2, on sheet 0
// unless one is given.
constexpr CMCellAddr At(uint32_t column, uint32_t row, uint32_t sheet = 0)
{
    return CMAddrMake(column, row, sheet);
}

class AppInfoTest : public EngineFuncTest {
protected:
    void SetUp() override
    {
        EngineFuncTest::SetUp();
        int32_t second = -1;
        ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &second), 0u);
        // The documents open on different sheets, the second on the one that CMFileAddSheets
        // handed back, so the file functions have two open names to search.
        CEDocument* doc = CEDocOpen(0);
        CEDocument* other = CEDocOpen(int16_t(second));
        ASSERT_TRUE(doc && other);
        ASSERT_EQ(CEDocSetFileName(doc, "C:\\BOOKS\\SALES.WK4"), 0u);
        root_ = folder_.Path();
        std::ofstream(root_ + "/Costs.wk4") << "x";
        costs_ = W32LinuxToDos(root_ + "/Costs.wk4");
        ASSERT_EQ(CEDocSetFileName(other, costs_.c_str()), 0u);
        Publish();
        // The ranges overlap on purpose. C1 lies in ZETA and ALPHA, B2 in FIRST and SECOND, C2 in
        // ALPHA and SECOND, while C3 lies in SECOND alone and D5 in LONE alone.
        struct {
            const char* name;
            CMCellAddr first, last;
        } names[] = {{"ZETA", At(2, 0), At(2, 0)},
                     {"ALPHA", At(2, 0), At(3, 1)},
                     {"FIRST", At(1, 0), At(1, 3)},
                     {"SECOND", At(1, 1), At(2, 2)},
                     {"LONE", At(3, 4), At(3, 4)}};
        for (const auto& n : names) {
            CMRefHandle handle = 0;
            ASSERT_EQ(CMNameCreateForRange(n.name, n.first, n.last, 0, &handle), 0u);
        }
        // Taken last, so that TearDown compares only what the test itself added.
        valueTextBytes_ = LeastSheet::ValueTextBytes();
    }
    void TearDown() override
    {
        // Both counts are checked before the documents close: an evaluation has to give back its
        // range objects and typed texts itself, and closing must not hide one that was left.
        EXPECT_EQ(sheet_.live, 0) << "range objects left";
        EXPECT_EQ(LeastSheet::ValueTextBytes(), valueTextBytes_) << "typed values left";
        CEDocCloseAll();
        EngineFuncTest::TearDown();
    }

    // Fills the table of names with functions that run only when a formula asks for the name. They
    // run after this method has returned, so they capture their words and pointers by value; the
    // range lists pointed to are members of the fixture and outlive the evaluations.
    void Publish()
    {
        auto word = [](uint8_t type, int32_t w) {
            return [type, w](TKValue* v) {
                // Going through uint32_t first keeps a negative word to 32 bits: -7 is stored as
                // 0xFFFFFFF9, without its sign spread over a wider uintptr_t.
                TKValueSet(v, uintptr_t(uint32_t(w)), type);
                return true;
            };
        };
        auto object = [](LeastSheet::RangeList* list) {
            return [list](TKValue* v) {
                // The cast to TKcObject comes before the one to an integer, so that the payload
                // holds the address of the TKcObject part, which need not be the address of the
                // whole list.
                v->payload = reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(list));
                v->type = kTKValObject;
                v->flags = 0;
                return true;
            };
        };
        auto& n = sheet_.names;
        n["user"] = {1, [](TKValue* v) {
                         TKValueSetString(v, "Ann", 0);
                         return true;
                     }};
        n["count"] = {2, word(kTKValLong, 42)};
        n["short"] = {11, word(kTKValShort, -7)};
        n["ratio"] = {3, [](TKValue* v) {
                          TKValueSetReal(v, 0.25);
                          return true;
                      }};
        n["busy"] = {4, [](TKValue* v) {
                         TKValueSet(v, 1, kTKValLong);
                         v->flags |= 0x08;
                         return true;
                     }};
        n["flag"] = {5, word(kTKValBool, 1)};
        n["none"] = {12, word(kTKValNone, 0)};
        // Two ways to fail: this name answers that it has no value, and the next one throws while
        // it is being asked.
        n["gone"] = {6, [](TKValue*) { return false; }};
        n["raise"] = {7, [](TKValue*) -> bool { TKThrow(kCMErrOutOfMemory); }};
        n["ranges"] = {8, object(&ranges_)};
        n["long"] = {9, object(&long_)};
        n["empty"] = {10, object(&empty_)};
        n["cell"] = {151, object(&cell_)};
    }

    ScratchFolder folder_{"appinfo"};
    std::string root_, costs_;
    LeastSheet sheet_;
    size_t valueTextBytes_ = 0;
    LeastSheet::RangeList ranges_{
        {{At(0, 0), At(1, 1), "A:A1..B2"}, {At(2, 2), At(2, 2), "A:C3"}, {At(3, 3, 1), At(3, 3, 1), "B:D4"}}};
    LeastSheet::RangeList long_{{{At(0, 0), At(0, 0), std::string(400, 'a')},
                                 {At(0, 1), At(0, 1), std::string(400, 'b')},
                                 {At(0, 2), At(0, 2), std::string(400, 'c')}}};
    LeastSheet::RangeList empty_{{}};
    LeastSheet::RangeList cell_{{{At(1, 1), At(2, 2), "A:B2..C3"}}};
};

TEST_F(AppInfoTest, AppInfoCases) { RunCases("appinfo_cases.txt"); }

// Range texts are joined while they fit into 849 bytes: a third of 400 is left out.
TEST_F(AppInfoTest, RangeTextsThatDoNotFitAreLeftOut)
{
    // Two texts and the separator take 400 + 1 + 400 = 801 bytes; another separator and text would
    // need 1202.
    EXPECT_EQ(Eval("@INFO(\"long\")"), "\"" + std::string(400, 'a') + ";" + std::string(400, 'b') + "\"");
    // The range whose text is dropped had its object made too, so it must also be released for the
    // live count in TearDown to reach 0.
    EXPECT_EQ(sheet_.made, 3);
}

// A file that exists on disk but is not open, and one that is open by a name of another case.
TEST_F(AppInfoTest, FilesOnDiskAndOpenFiles)
{
    std::string costs = "\"" + costs_ + "\"";
    EXPECT_EQ(Eval("@FILEISOPEN(" + costs + ";1)"), "1");
    EXPECT_EQ(Eval("@FILEISOPEN(" + costs + ")"), "1");
    std::string sales = "\"" + W32LinuxToDos(root_ + "/Sales.wk4") + "\"";
    // The file is made on disk only. The open document of that base name is in C:\BOOKS, so with 0
    // the answer is no, while 1 also accepts a file that merely exists.
    std::ofstream(root_ + "/Sales.wk4") << "x";
    EXPECT_EQ(Eval("@FILEISOPEN(" + sales + ";1)"), "1");
    EXPECT_EQ(Eval("@FILEISOPEN(" + sales + ";0)"), "0");
    std::string folder = "\"" + W32LinuxToDos(root_) + "\"";
    // The folder exists on disk, but only a file counts.
    EXPECT_EQ(Eval("@FILEISOPEN(" + folder + ";1)"), "0");
    // A name longer than a path can be names no file.
    EXPECT_EQ(Eval("@FILEISOPEN(\"C:\\" + std::string(300, 'A') + "\";1)"), "ERR");
}

// A value that came from a cell stands for that cell; a value that did not, for none.
TEST_F(AppInfoTest, RangeNameOfAValueFromACell)
{
    // The pushed value remembers its cell, C3, which lies in SECOND alone. The function replaces
    // its argument by the result, so one drop empties the stack again.
    CMPushCellValue(At(2, 2));
    AtRangeNameOfCell(1);
    EXPECT_EQ(Describe(), "\"SECOND\"");
    FMNStackDrop();
    // A plain 1 has no cell behind it, hence ERR and not some default name.
    FMNStackPushOne();
    AtRangeNameOfCell(1);
    EXPECT_EQ(Describe(), "ERR");
    FMNStackDrop();
    EXPECT_EQ(EvalWithNameGone("@RANGENAMEOFCELL(GONE)"), "ERR");
}

// The OLE tool's link interface of the range's owner, as a stand-in that remembers its question.
class StandInLink : public ATcOleLink {
public:
    // A text that was not given is joined as "-", which keeps it apart from an empty one. The
    // answer is written even when the call returns false, so a caller that ignored the return
    // value would show the answer instead of ERR.
    bool Link(CMCellAddr cell, const char* const texts[4], ATcSheetRange*, bool countsGiven,
              CECellValue* out) override
    {
        asked = cell;
        joined.clear();
        for (int i = 0; i < 4; ++i) joined += std::string(texts[i] ? texts[i] : "-") + "|";
        counts = countsGiven;
        *out = answer;
        return answers;
    }
    CMCellAddr asked = 0;
    std::string joined;
    bool counts = false, answers = true;
    CECellValue answer{};
};

class OleLinkTest : public AppInfoTest {
protected:
    void SetUp() override
    {
        AppInfoTest::SetUp();
        sheet_.oleLink = &link_;
        link_.answer.kind = kCEValueNumber;
        link_.answer.payload.number = 5;
    }
    // The value of a formula evaluated as if in a cell.
    std::string EvalIn(const std::string& text, CMCellAddr cell)
    {
        // A formula that does not compile returns here as "compile" and its code, before anything
        // is on the stack, so a test expecting "ERR" also proves that the formula compiled.
        Compiled c = Compile(text, false);
        if (c.result) return "compile " + std::to_string(c.result);
        FMEvalAtCell(c.code.data(), cell);
        std::string value = Describe();
        FMNStackDrop();
        // The formula's references are released for kCell, whatever cell it was evaluated at. That
        // comes last, when the result is already copied into a string.
        FMFormulaReleaseRefs(kCell, c.code.data());
        return value;
    }
    StandInLink link_;
};

TEST_F(OleLinkTest, BlocksFromTheEvaluatingCell)
{
    // Without counts the block is the evaluating cell alone, E7, and the link is told that none
    // were given.
    EXPECT_EQ(EvalIn("@OLELINK(\"app\";\"topic\";\"item\")", At(4, 6)), "5");
    EXPECT_EQ(link_.joined, "app|topic|item|-|");
    EXPECT_FALSE(link_.counts);
    EXPECT_EQ(link_.asked, At(4, 6));
    EXPECT_EQ(sheet_.lastFirst, At(4, 6));
    EXPECT_EQ(sheet_.lastLast, At(4, 6));
    // Two rows, three columns, and every sheet up to the file's last.
    EXPECT_EQ(EvalIn("@OLELINK(\"app\";\"topic\";\"item\";\"fmt\";2;3)", At(4, 6)), "5");
    EXPECT_EQ(link_.joined, "app|topic|item|fmt|");
    EXPECT_TRUE(link_.counts);
    // From column 4, row 6: two rows end at 6 + 2 - 1 = 7, three columns at 4 + 3 - 1 = 6, and the
    // sheet count left out runs to sheet 2.
    EXPECT_EQ(sheet_.lastLast, At(6, 7, 2));
    // One count: every column and sheet, clamped to the grid and the file.
    EXPECT_EQ(EvalIn("@OLELINK(\"a\";\"b\";\"c\";\"d\";70000)", At(250, 65000, 1)), "5");
    // 65000 + 70000 - 1 is past the last row, so the row stops at 65535; the column runs to 255
    // and the sheet from 1 to 2.
    EXPECT_EQ(sheet_.lastLast, At(255, 65535, 2));
    // Counts below 1 count 1.
    EXPECT_EQ(EvalIn("@OLELINK(\"a\";\"b\";\"c\";\"d\";0;-5;0)", At(4, 6)), "5");
    EXPECT_EQ(sheet_.lastLast, At(4, 6));
}

TEST_F(OleLinkTest, ArgumentPatterns)
{
    // Counts are taken only after a fourth text, they must be numbers, and there are at most three
    // of them; the texts before them must be strings.
    const char* refused[] = {
        "@OLELINK(\"a\";\"b\";\"c\";2)",
        "@OLELINK(\"a\";\"b\";1)",
        "@OLELINK(\"a\";1;\"b\";\"c\")",
        "@OLELINK(\"a\";\"b\";\"c\";\"d\";\"e\")",
        "@OLELINK(\"a\";\"b\";\"c\";\"d\";1;2;3;4)",
        "@OLELINK(1;2;3)",
    };
    for (const char* formula : refused) EXPECT_EQ(EvalIn(formula, At(4, 6)), "ERR") << formula;
    // The arguments are judged before a range object is made, so a refused call makes none.
    EXPECT_EQ(sheet_.made, 0);
}

TEST_F(OleLinkTest, Answers)
{
    // What the link answers and what the cell then shows. A blank and a formula kind both become
    // an empty text, and the from-formula bit makes no difference to a string.
    struct {
        uint8_t kind;
        const char* text;
        const char* value;
    } cases[] = {
        {kCEValueBlank, nullptr, "\"\""},
        {kCEValueString, "yes", "\"yes\""},
        {kCEValueString | kCEValueFromFormula, "calc", "\"calc\""},
        {kCEValueNA, nullptr, "NA"},
        {kCEValueErr, nullptr, "ERR"},
        {kCEValueNumber, nullptr, "5"},
        {kCEValueFormula, nullptr, "\"\""},
    };
    for (const auto& c : cases) {
        link_.answer = {};
        link_.answer.kind = c.kind;
        if (c.text)
            link_.answer.payload.text = c.text;
        else
            link_.answer.payload.number = 5;
        EXPECT_EQ(EvalIn("@OLELINK(\"a\";\"b\";\"c\")", At(4, 6)), c.value) << int(c.kind);
    }
    // A link that declines and an owner without a link interface give the same ERR.
    link_.answers = false;
    EXPECT_EQ(EvalIn("@OLELINK(\"a\";\"b\";\"c\")", At(4, 6)), "ERR");
    sheet_.oleLink = nullptr;
    EXPECT_EQ(EvalIn("@OLELINK(\"a\";\"b\";\"c\")", At(4, 6)), "ERR");
    // No range object over the block: NA.
    sheet_.sheetsWithoutRanges = {2};
    // The link is still null here, yet the result is NA and not ERR: the range object is asked for
    // before the link.
    EXPECT_EQ(EvalIn("@OLELINK(\"a\";\"b\";\"c\")", At(4, 6, 2)), "NA");
}

TEST_F(AppInfoTest, SettingsAccessors)
{
    // The settings are changed in place and nothing is registered again, so the accessors must
    // read them at each call.
    std::strcpy(intl_.decimal, ",");
    intl_.decimalLength = 1;
    intl_.country = 49;
    const char* text = nullptr;
    // Starts at a wrong length, so that the 1 below must have been written by the accessor.
    uint32_t length = 9;
    EXPECT_EQ(AtPrefsDecimalSeparator(&text, &length), 1u);
    EXPECT_STREQ(text, ",");
    EXPECT_EQ(length, 1u);
    AtDecimalSeparator(&text, &length);
    EXPECT_STREQ(text, ",");
    EXPECT_EQ(AtPrefsCountry(), 49);
    // Without the engine's tables there are no settings.
    FMSetInfoHooks(nullptr);
    // With the tables gone the accessors report failure, length 0 and country 0 and do not reach
    // through a null table.
    FMSetValueConvHooks(nullptr);
    EXPECT_EQ(AtPrefsDecimalSeparator(&text, &length), 0u);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(AtPrefsCountry(), 0);
    // Both tables go back so that what runs after this test finds them. The checks above are
    // EXPECTs, which carry on after a failure, so this point is still reached.
    FMSetValueConvHooks(CEValueConvHooks());
    FMSetInfoHooks(CEInfoHooks());
}

}  // namespace
