// Rows and columns inserted and deleted under formulas that point before, into, across and after
// the change: a table of cases as formula text, each undone back to the store as it was byte for
// byte; values follow their cells; names follow their ranges; copies relocate relative, absolute
// and mixed references; a moved precedent takes its dependants along.
#include "core/formula/tests/cells_fixture.h"

#include "core/cellmgr/cmcopy.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmshift.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"

#include <sstream>

namespace {

class SpanShiftTest : public CellsTest {
protected:
    void SetUp() override
    {
        CellsTest::SetUp();
        TKUndoCreate();
        for (uint32_t row = 0; row < 100; ++row) {
            Number(CMAddrMake(0, row, 0), row + 1);
            Number(CMAddrMake(1, row, 0), 2 * (row + 1));
        }
    }
    void TearDown() override
    {
        TKUndoTerminate();
        ASSERT_EQ(CMStoreClear(0), 0u);
        CellsTest::TearDown();
    }

    // A cell or range of sheet A by its text.
    static CMRefRecord Range(const std::string& text)
    {
        CMRefRecord r{};
        const char* p = text.c_str();
        int kind = CMParseRef(&p, 0, &r, 0);
        EXPECT_LE(kind, kCMParseCell) << text;
        CMRefRecord range;
        return *CMRefMakeRange(&range, r.first, kind == kCMParseCell ? r.first : r.last);
    }
    static CMCellAddr At(const std::string& text) { return Range(text).first; }
    // Every used cell with its type and contents (a formula's code and the records it reads), and
    // the chain of formula cells.
    static std::vector<std::string> State()
    {
        std::vector<std::string> out;
        AddCells(CMAddrMake(0, 0, 0), CMAddrMake(255, 65535, CMSheetsUsed() - 1), &out);
        AddChain(&out);
        return out;
    }
    static uint32_t Shift(const std::string& what, const std::string& lines, const std::string& range)
    {
        CMRefRecord r = Range(range);
        bool cells = lines == "row-cells" || lines == "column-cells";
        bool rows = lines == "rows" || lines == "row-cells";
        if (what == "insert") return rows ? CMInsertRows(&r, cells) : CMInsertColumns(&r, cells);
        return rows ? CMDeleteRows(&r, cells) : CMDeleteColumns(&r, cells);
    }
};

struct ShiftCase {
    int line;
    std::string what, lines, range, cell, text, afterCell, afterText;
};

std::vector<ShiftCase> ReadShiftCases(const std::string& file)
{
    std::vector<ShiftCase> cases;
    ShiftCase c;
    for (const CaseLine& line : ReadCaseLines(file)) {
        std::istringstream in(line.text);
        std::string key;
        in >> key;
        std::string rest;
        std::getline(in >> std::ws, rest);
        std::istringstream words(rest);
        if (key == "shift:") {
            c = ShiftCase{line.number, "", "", "", "", "", "", ""};
            words >> c.what >> c.lines >> c.range;
        } else if (key == "formula:" && c.line) {
            words >> c.cell;
            std::getline(words >> std::ws, c.text);
        } else if (key == "after:" && !c.text.empty()) {
            words >> c.afterCell;
            std::getline(words >> std::ws, c.afterText);
            cases.push_back(c);
            c = ShiftCase{};
        } else {
            RefuseCaseLine(file, line, "not a shift case line");
        }
    }
    return cases;
}

TEST_F(SpanShiftTest, ReferencesFollowTheTableOfCasesAndUndoGivesEverythingBack)
{
    std::vector<ShiftCase> cases = ReadShiftCases("spanshift_cases.txt");
    ASSERT_FALSE(cases.empty());
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE("spanshift_cases.txt line " + std::to_string(c.line));
        Store(At(c.cell), c.text);
        Recalc();
        std::vector<std::string> before = State();
        Begin();
        ASSERT_EQ(Shift(c.what, c.lines, c.range), 0u);
        EXPECT_EQ(Text(At(c.afterCell)), c.afterText);
        EndAndUndo();
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Text(At(c.cell)), c.text);
        ASSERT_EQ(CMCellErase(At(c.cell), 1), 0u);
    }
}

TEST_F(SpanShiftTest, ValuesStayWithTheirCellsAndDestroyedReferencesGiveErr)
{
    Store(At("D1"), "+A1+A100");
    Store(At("D2"), "+A50*2");
    Store(At("D3"), "+A6+A7");
    Store(At("D60"), "+A61+1");
    Recalc();
    EXPECT_EQ(Value(At("D1")), "101");
    EXPECT_EQ(Value(At("D2")), "100");
    EXPECT_EQ(Value(At("D60")), "62");
    std::vector<std::string> before = State();

    Begin();
    ASSERT_EQ(Shift("delete", "rows", "A5..A9"), 0u);
    Recalc();
    EXPECT_EQ(Text(At("D1")), "+A1+A95");
    EXPECT_EQ(Value(At("D1")), "101");
    EXPECT_EQ(Text(At("D2")), "+A45*2");
    EXPECT_EQ(Value(At("D2")), "100");
    EXPECT_EQ(Value(At("D3")), "ERR");
    EXPECT_EQ(Text(At("D55")), "+A56+1");
    EXPECT_EQ(Value(At("D55")), "62");
    EXPECT_EQ(Value(At("A5")), "10");
    // A number typed into a moved cell reaches the formulas that read it.
    Number(At("A45"), 1000);
    Recalc();
    EXPECT_EQ(Value(At("D2")), "2000");

    EndAndUndo();
    Recalc();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Value(At("D3")), "13");

    Begin();
    ASSERT_EQ(Shift("insert", "rows", "A1..A3"), 0u);
    Recalc();
    EXPECT_EQ(Text(At("D4")), "+A4+A103");
    EXPECT_EQ(Value(At("D4")), "101");
    EXPECT_EQ(Value(At("D5")), "100");
    EXPECT_EQ(Value(At("A4")), "1");
    EndAndUndo();
    EXPECT_EQ(State(), before);
}

TEST_F(SpanShiftTest, RangeNamesFollowTheirRangesAndDieWithThem)
{
    CMRefHandle name = 0;
    CMRefRecord total = Range("A12..A14"), cell = Range("A12"), gone = Range("A6..A7");
    ASSERT_EQ(CMNameCreateForRange("TOTAL", total.first, total.last, 0, &name), 0u);
    ASSERT_EQ(CMNameCreateForRange("RATE", cell.first, cell.last, 0, &name), 0u);
    ASSERT_EQ(CMNameCreateForRange("GONE", gone.first, gone.last, 0, &name), 0u);
    Store(At("D1"), "+RATE*2");
    Store(At("D2"), "+TOTAL");
    Store(At("D3"), "+GONE");
    Recalc();
    EXPECT_EQ(Value(At("D1")), "24");

    Begin();
    ASSERT_EQ(Shift("delete", "rows", "A5..A9"), 0u);
    Recalc();
    EXPECT_EQ(Text(At("D1")), "+RATE*2");
    EXPECT_EQ(Value(At("D1")), "24");
    EXPECT_EQ(Text(At("D2")), "+TOTAL");
    CMRefRecord range;
    ASSERT_EQ(CMRefResolve(CMRefGet(CMNameLookup("TOTAL", 5, 0)), &range, 0), 0u);
    EXPECT_EQ(range.first, At("A7"));
    EXPECT_EQ(range.last, At("A9"));
    EXPECT_STREQ(CMCellFindNameAny(At("A7"), 0x07), "RATE");
    EXPECT_EQ(Value(At("D3")), "ERR");
    EndAndUndo();
    Recalc();
    ASSERT_EQ(CMRefResolve(CMRefGet(CMNameLookup("TOTAL", 5, 0)), &range, 0), 0u);
    EXPECT_EQ(range.first, At("A12"));
    EXPECT_STREQ(CMCellFindNameAny(At("A12"), 0x07), "RATE");
    EXPECT_EQ(Text(At("D3")), "+GONE");
}

TEST_F(SpanShiftTest, CopiesRelocateRelativeAbsoluteAndMixedReferences)
{
    Store(At("D2"), "+A1+$A$1+A$1+$A1+B3+$B$3+B1..B3+$B$1..$B$3");
    Recalc();
    std::vector<std::string> before = State();
    CMRefRecord from = Range("D2"), to = Range("F5");
    Begin();
    ASSERT_EQ(CMCopyRange(&from, &to, kCMCopyContents), 0u);
    EXPECT_EQ(Text(At("F5")), "+C4+$A$1+C$1+$A4+D6+$B$3+D4..D6+$B$1..$B$3");
    EXPECT_EQ(Text(At("D2")), "+A1+$A$1+A$1+$A1+B3+$B$3+B1..B3+$B$1..$B$3");
    EndAndUndo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Text(At("F5")), "(none)");
}

TEST_F(SpanShiftTest, MovingAPrecedentUpdatesItsDependants)
{
    Store(At("D1"), "+A1*10");
    Store(At("E1"), "+A2+A3");
    Store(At("E3"), "+A1..A3");
    Store(At("E2"), "+D1+1");
    Recalc();
    std::vector<std::string> before = State();
    CMRefRecord from = Range("A1..A3"), to = Range("G10");
    Begin();
    ASSERT_EQ(CMCopyRange(&from, &to, kCMCopyMove | kCMCopyContents), 0u);
    EXPECT_EQ(Text(At("D1")), "+G10*10");
    EXPECT_EQ(Text(At("E1")), "+G11+G12");
    EXPECT_EQ(Text(At("E3")), "+G10..G12");
    EXPECT_EQ(Text(At("E2")), "+D1+1");
    EXPECT_EQ(Value(At("G11")), "2");
    EXPECT_EQ(CMCellTypeByte(At("A2")), 0u);
    Recalc();
    EXPECT_EQ(Value(At("D1")), "10");
    EXPECT_EQ(Value(At("E1")), "5");
    // A formula that moves keeps what it reads; what reads it follows it.
    CMRefRecord formula = Range("D1"), target = Range("H1");
    ASSERT_EQ(CMCopyRange(&formula, &target, kCMCopyMove | kCMCopyContents), 0u);
    EXPECT_EQ(Text(At("H1")), "+G10*10");
    EXPECT_EQ(Text(At("E2")), "+H1+1");
    Recalc();
    EXPECT_EQ(Value(At("E2")), "11");
    EndAndUndo();
    EXPECT_EQ(State(), before);
}

TEST_F(SpanShiftTest, TransposedFormulasAreRelocatedAsCopies)
{
    Store(At("D1"), "+A1*2");
    Store(At("E1"), "+$A$1+B1");
    CMRefRecord from = Range("D1..E1"), to = Range("G5");
    ASSERT_EQ(CMTranspose(&from, &to, 0), 0u);
    EXPECT_EQ(Text(At("G5")), "+D5*2");
    EXPECT_EQ(Text(At("G6")), "+$A$1+D6");
    Recalc();
    EXPECT_EQ(Value(At("G5")), "0");
}

}  // namespace
