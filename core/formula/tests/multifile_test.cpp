// Formulas of a second loaded file, whose sheets start past the first file's: its own cells,
// ranges, names and other sheets are read where they lie, the first file's cells stay apart,
// the code decompiles into text that compiles back to the same bytes, and sheets inserted or
// deleted in either file leave them reading the same cells.
#include "core/formula/tests/decompile_fixture.h"

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmsheets.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkundo.h"

#include <cstdio>
#include <cstring>

namespace {

CMCellAddr At(uint32_t sheet, uint32_t column, uint32_t row) { return CMAddrMake(column, row, sheet); }

// The test's own bodies of the @functions it calls (the library's live above the engine): every
// argument's numbers added, each cell of a range read where the range resolves to; a range
// that no longer resolves gives ERR.
void SumCells(int32_t count)
{
    // Each argument is popped exactly once, also after a dead range was met, so the single result
    // ends up alone on the stack.
    double total = 0;
    bool dead = false;
    for (int32_t i = 0; i < count; ++i) {
        if (!NStackIsRange()) {
            double x = 0;
            FMNStackPopValue(&x);
            total += x;
            continue;
        }
        CMRefRecord range;
        // Resolving turns the record into global sheets, which is what the cell reads below need.
        if (CMRefResolve(CMRefGet(FMNStackPopPointer()), &range, 0) != 0) {
            dead = true;
            continue;
        }
        // The walk covers the whole block between the two corners, so A1..B:B2 includes two rows
        // and two columns on each of two sheets.
        for (uint32_t sheet = CMAddrSheet(range.first); sheet <= CMAddrSheet(range.last); ++sheet)
            for (uint32_t column = CMAddrColumn(range.first); column <= CMAddrColumn(range.last); ++column)
                for (uint32_t row = CMAddrRow(range.first); row <= CMAddrRow(range.last); ++row)
                    total += CMCellNumber(At(sheet, column, row));
    }
    if (dead)
        FMNStackPushErr();
    else
        NStackPushReal(total);
}

void CountColumns(int32_t)
{
    // Takes exactly one range whatever the count says. The columns are counted from the record as
    // it is, without resolving it.
    CMRefHandle ref = FMNStackPopPointer();
    NStackPushReal(double(CMRefColCount(CMRefGet(ref))));
}

uint32_t FunctionNumber(const char* name)
{
    // The index counts from the first function, so the base is added to get the opcode. The name
    // must exist: an unknown one gives index -1 and would address the opcode before the first
    // function.
    return uint32_t(FMFunctionIndex(name, uint32_t(std::strlen(name)))) + kFMFirstFunction;
}

class MultiFileTest : public DecompileTest {
protected:
    void SetUp() override
    {
        DecompileTest::SetUp();
        // The engine is started before the bodies are exchanged, so that the saved bodies are
        // those in force after startup.
        FMEngineStartup();
        for (const Body& b : bodies_) {
            // Saved in the order of bodies_, because TearDown pairs the two lists by index.
            saved_.push_back(FMOpBody(FunctionNumber(b.name)));
            FMSetOpBody(FunctionNumber(b.name), b.body);
        }
        ASSERT_EQ(CMAppendSheets(3, &second_), 0u);
        ASSERT_EQ(CMFileFirstSheet(uint32_t(second_)), 3);
        ASSERT_EQ(CMSetSheetName("Costs", 1, int16_t(second_), 1), 0u);
        // The first file: A1 1, B1 2, B:A1 4. The second: A1 10, A2 20, B1 40, B2 80, B:A1 100,
        // B:B1 300, C:A1 1000.
        const struct {
            CMCellAddr at;
            double value;
        } numbers[] = {{At(0, 0, 0), 1},   {At(0, 1, 0), 2},   {At(1, 0, 0), 4},  {At(3, 0, 0), 10},
                       {At(3, 0, 1), 20},  {At(3, 1, 0), 40},  {At(3, 1, 1), 80}, {At(4, 0, 0), 100},
                       {At(4, 1, 0), 300}, {At(5, 0, 0), 1000}};
        for (const auto& n : numbers) ASSERT_EQ(CMPutNumber(n.at, &n.value), 0u);
        // Names of the second file, in global sheets: B1..B2 and the single cell B:B1.
        CMRefRecord range;
        CMRefHandle name = 0;
        // Both names are defined over global sheets 3 and 4 but belong to the second file, whose
        // formulas can then use them unqualified.
        ASSERT_EQ(CMNameDefine("PAIR", CMRefMakeRange(&range, At(3, 1, 0), At(3, 1, 1)), int16_t(second_),
                               &name, 1),
                  0u);
        ASSERT_EQ(
            CMNameDefine("FAR", CMRefMakeRange(&range, At(4, 1, 0), At(4, 1, 0)), int16_t(second_), &name, 1),
            0u);
    }
    void TearDown() override
    {
        // Checked before the stack is reinitialised, which would hide any entries left over.
        EXPECT_EQ(FMNStackDepth(), 0u) << "entries left on the value stack";
        FMNStackInit();
        for (size_t i = 0; i < saved_.size(); ++i) FMSetOpBody(FunctionNumber(bodies_[i].name), saved_[i]);
        DecompileTest::TearDown();
    }

    // The value that code leaves on the stack, as text.
    static std::string Evaluate(const std::vector<uint8_t>& code)
    {
        FMEvalFormula(code.data());
        // Whatever is left is dropped, so one bad formula does not disturb the evaluation of the
        // next.
        if (FMNStackDepth() != 1) {
            FMNStackDropN(FMNStackDepth());
            return "unbalanced";
        }
        uint8_t tag = FMNStackClassifyTop();
        std::string value = tag == kFMTagErr ? "ERR" : tag == kFMTagNA ? "NA" : "";
        if (value.empty()) {
            char buffer[40];
            // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as
            // "-0".
            std::snprintf(buffer, sizeof buffer, "%g", FMNStackAt(0)->number + 0.0);
            value = buffer;
        }
        FMNStackDropN(1);
        return value;
    }

    // The code keeps its reference records here, so it can be evaluated. After a successful
    // compile the caller releases them with FMFormulaReleaseRefs and the same cell.
    static Compiled CompileAt(const std::string& text, FMCellPosition cell)
    {
        Compiled c;
        FMCode buffer[kFMCodeBuffer] = {};
        c.result = FMCompileFormula(text.c_str(), cell, buffer, &c.offset, &c.length, &c.flags, false);
        c.code.assign(buffer, buffer + c.length);
        return c;
    }

    struct Body {
        const char* name;
        FMBody body;
    };
    // N can share the body of SUM because the tests give it one argument of one cell, whose sum is
    // the cell's own value.
    static constexpr Body bodies_[] = {{"SUM", SumCells}, {"N", SumCells}, {"COLS", CountColumns}};
    std::vector<FMBody> saved_;
    int32_t second_ = -1;
};

TEST_F(MultiFileTest, FormulasOfTheSecondFileReadItsOwnCells)
{
    // Cell C1 of the second file's first sheet, in the file's own numbering.
    const FMCellPosition cell{At(0, 2, 0), int16_t(second_)};
    // The numbers are chosen so that a sum shows which cells went in: A1..C:A1 is 10 + 100 + 1000
    // = 1110, and PAIR is 40 + 80 = 120.
    struct Case {
        const char* text;
        const char* value;
        const char* decompiled;
    } cases[] = {
        {"+A1", "10", "+A1"},
        {"+$A$2", "20", "+$A$2"},
        {"+B:A1", "100", "+Costs:A1"},
        {"+Costs:A1+C:A1", "1100", "+Costs:A1+C:A1"},
        {"@SUM(A1..B1)", "50", "@SUM(A1..B1)"},
        {"@SUM($A$1..$A$2)", "30", "@SUM($A$1..$A$2)"},
        {"@SUM(A1..C:A1)", "1110", "@SUM(A1..C:A1)"},
        {"@SUM(B:A1..C:A1)", "1100", "@SUM(Costs:A1..C:A1)"},
        {"@N(B:A1)", "100", "@N(Costs:A1)"},
        {"@COLS(A1..B2)", "2", "@COLS(A1..B2)"},
        {"@SUM(PAIR)", "120", "@SUM(PAIR)"},
        {"+FAR*2", "600", "+FAR*2"},
        {"@N(FAR)", "300", "@N(FAR)"},
    };
    for (const Case& c : cases) {
        Compiled first = CompileAt(c.text, cell);
        ASSERT_EQ(first.result, 0u) << c.text;
        EXPECT_EQ(Evaluate(first.code), c.value) << c.text;
        std::string text = Decompile(first.code, 0, 2000, cell);
        EXPECT_EQ(text, c.decompiled) << c.text;
        // Compiled again while the first code still holds its records. The bytes contain handles,
        // so they only match if equal references are interned to the same record.
        Compiled again = CompileAt(text, cell);
        ASSERT_EQ(again.result, 0u) << text;
        EXPECT_EQ(again.code, first.code) << c.text;
        FMFormulaReleaseRefs(cell, again.code.data());
        FMFormulaReleaseRefs(cell, first.code.data());
    }
}

TEST_F(MultiFileTest, TheSameTextInEachFileReadsThatFilesCells)
{
    const FMCellPosition inFirst{At(0, 2, 0), 0}, inSecond{At(0, 2, 0), int16_t(second_)};
    const struct {
        const char* text;
        const char* first;
        const char* second;
    } cases[] = {
        {"+A1+B1", "3", "50"},
        {"@SUM(A1..B1)", "3", "50"},
        {"@SUM(A1..B:A1)", "5", "110"},
    };
    for (const auto& c : cases) {
        // Both are compiled before either is evaluated, so the two sets of references exist side
        // by side. The last case adds 1 + 4 in the first file and 10 + 100 in the second.
        Compiled a = CompileAt(c.text, inFirst), b = CompileAt(c.text, inSecond);
        ASSERT_EQ(a.result, 0u) << c.text;
        ASSERT_EQ(b.result, 0u) << c.text;
        EXPECT_EQ(Evaluate(a.code), c.first) << c.text;
        EXPECT_EQ(Evaluate(b.code), c.second) << c.text;
        FMFormulaReleaseRefs(inFirst, a.code.data());
        FMFormulaReleaseRefs(inSecond, b.code.data());
    }
}

TEST_F(MultiFileTest, SheetLettersStopAtTheFilesLastSheet)
{
    // D is the second file's first sheet, but sheet letters count within the formula's own file.
    const FMCellPosition inFirst{At(0, 2, 0), 0}, inSecond{At(0, 2, 0), int16_t(second_)};
    for (const char* text : {"+D:A1", "@SUM(A1..D:A1)"})
        for (FMCellPosition cell : {inFirst, inSecond}) {
            Compiled c = CompileAt(text, cell);
            // Each file has only sheets A to C, so D is refused in both, although a global sheet 3
            // exists.
            EXPECT_EQ(c.result, kFMCompileSyntax) << text << " in file " << cell.fileId;
        }
}

TEST_F(MultiFileTest, RangesOfTheSecondFileResolveToItsGlobalSheets)
{
    const FMCellPosition cell{At(0, 2, 0), int16_t(second_)};
    Compiled c = CompileAt("@SUM(A1..B:B2)", cell);
    ASSERT_EQ(c.result, 0u);
    // Bytes 1 to 4 are a handle only if the code starts with a reference, so this has to hold
    // before they are read.
    ASSERT_EQ(c.code[0], kFMOpRef);
    const CMRefRecord* record = CMRefGet(FMGet32(c.code.data() + 1));
    ASSERT_NE(record, nullptr);
    CMRefRecord resolved;
    ASSERT_EQ(CMRefResolve(record, &resolved, 0), 0u);
    // The file's own sheets 0 and 1 become 3 and 4 when its first sheet is added.
    EXPECT_EQ(resolved.first, At(3, 0, 0));
    EXPECT_EQ(resolved.last, At(4, 1, 1));
    CMRefRecord own;
    // The opposite view of the same record, with the file id kept and the sheets counted from the
    // file's start.
    ASSERT_EQ(CMRefResolveToFile(record, &own, 0), 0u);
    EXPECT_EQ(own.fileId, second_);
    EXPECT_EQ(own.first, At(0, 0, 0));
    EXPECT_EQ(own.last, At(1, 1, 1));
    FMFormulaReleaseRefs(cell, c.code.data());
}

TEST_F(MultiFileTest, ALinkOfTheSecondFileKeepsTheLinksOwnSheets)
{
    const FMCellPosition cell{At(0, 2, 0), int16_t(second_)};
    const struct {
        const char* text;
        uint32_t firstSheet;
    } cases[] = {{"+<<other.wk>>A1", 0}, {"@SUM(<<other.wk>>B:A1..B:B3)", 1}};
    for (const auto& c : cases) {
        Compiled first = CompileAt(c.text, cell);
        ASSERT_EQ(first.result, 0u) << c.text;
        ASSERT_EQ(first.code[0], kFMOpRef) << c.text;
        const CMRefRecord* record = CMRefGet(FMGet32(first.code.data() + 1));
        ASSERT_NE(record, nullptr) << c.text;
        // A link is told from a loaded file by its id, which lies below -2 here.
        EXPECT_LT(record->fileId, -2) << c.text;
        // The sheet stays 0 or 1 as typed. Shifting it by the second file's start would give 3 or
        // 4 and point outside the link's own numbering.
        EXPECT_EQ(CMAddrSheet(record->first), c.firstSheet) << c.text;
        std::string decompiled = Decompile(first.code, 0, 2000, cell);
        Compiled again = CompileAt(decompiled, cell);
        ASSERT_EQ(again.result, 0u) << decompiled;
        EXPECT_EQ(again.code, first.code) << c.text;
        FMFormulaReleaseRefs(cell, again.code.data());
        FMFormulaReleaseRefs(cell, first.code.data());
    }
}

TEST_F(MultiFileTest, ASecondFilesRangeIsWrittenInItsOwnSheetLetters)
{
    const FMCellPosition cell{At(0, 2, 0), int16_t(second_)};
    Compiled c = CompileAt("@SUM(A1..B:B2)", cell);
    ASSERT_EQ(c.result, 0u);
    const CMRefRecord* record = CMRefGet(FMGet32(c.code.data() + 1));
    ASSERT_NE(record, nullptr);
    // A corner on the context's own sheet is written without a letter: seen from sheet A only B:B2
    // carries one, seen from sheet B only A:A1 does. Seen from another file both corners are
    // lettered and a file part comes first.
    const struct {
        const char* id;
        CMTextContext context;
        const char* text;
    } cases[] = {
        {"own file", {At(0, 2, 0), int16_t(second_)}, "A1..B:B2"},
        {"own file, another sheet", {At(1, 2, 0), int16_t(second_)}, "A:A1..B2"},
        {"first file", {At(0, 2, 0), 0}, "<<?>>A:A1..B:B2"},
    };
    for (const auto& t : cases) {
        char buffer[64];
        // The conversion gets the cursor by address, while the finished text is read from the
        // start of the buffer.
        char* cursor = buffer;
        ASSERT_TRUE(CMRefToTextInFile(record, &t.context, &cursor, sizeof buffer, 0)) << t.id;
        EXPECT_STREQ(buffer, t.text) << t.id;
    }
    FMFormulaReleaseRefs(cell, c.code.data());
}

// Formulas stored on the second file's first sheet (A) and on Costs (B), recalculated after
// sheets are inserted into or deleted from either file.
class MultiFileSheetsTest : public MultiFileTest {
protected:
    void SetUp() override
    {
        MultiFileTest::SetUp();
        // The undo log must exist before the deletion test opens its steps.
        TKUndoCreate();
        for (const Formula& f : kFormulas) {
            FMCode code[kFMCodeBuffer];
            uint32_t offset, length;
            FMFormulaFlags flags;
            // The address uses the file's own sheet number; the file id passed with it to the
            // compiler and to the store places the formula in the second file.
            const CMCellAddr at = At(f.sheet, 2, f.row);
            ASSERT_EQ(FMCompileFormula(f.text, {at, int16_t(second_)}, code, &offset, &length, &flags, false),
                      0u)
                << f.text;
            ASSERT_EQ(CMFormulaStore(at, uint16_t(second_), code, length, 0, nullptr, 0), 0u) << f.text;
        }
        Recalc();
    }
    void TearDown() override
    {
        TKUndoTerminate();
        // The stored formulas contain reference handles, so the cells are emptied before the base
        // fixtures take down what these refer to.
        ASSERT_EQ(CMStoreClear(0), 0u);
        MultiFileTest::TearDown();
    }

    static void Recalc()
    {
        CMRecalcAll();
        // Repeats while a pass returns nonzero, four times at most, so that a recalculation that
        // never settles cannot hang the test.
        for (int i = 0; i < 4 && FMRecalcPass(0); ++i) {}
    }

    struct Formula {
        uint32_t sheet, row;  // of the second file, in column C
        const char* text;
    };
    // The order matches kBefore and the expected lists, which are compared entry by entry. The
    // last formula lies on Costs and looks back at sheet A, so it shows what happens when its
    // target moves or goes while its own sheet stays.
    static constexpr Formula kFormulas[] = {
        {0, 0, "+A1"},        {0, 1, "@SUM(A1..B1)"}, {0, 2, "@N(B:A1)"}, {0, 3, "@SUM(A1..C:A1)"},
        {0, 4, "@SUM(PAIR)"}, {1, 2, "+A:A1*2"},
    };

    // Each formula's text and value, "(none)" for one whose sheet is gone; sheetOf gives where
    // the second file's sheets A and B are now (-1: deleted).
    std::vector<std::string> Formulas(const int32_t (&sheetOf)[2]) const
    {
        std::vector<std::string> out;
        // Looked up on each call, because a sheet inserted into or deleted from the first file
        // shifts the second one.
        int32_t first = CMFileFirstSheet(uint32_t(second_));
        for (const Formula& f : kFormulas) {
            // With the first file grown to four sheets, Costs is found at global sheet 4 + 1 = 5.
            // A sheet marked -1 is not looked up at all.
            CMFormulaRecord* r = sheetOf[f.sheet] < 0
                                     ? nullptr
                                     : CMCellFormula(At(uint32_t(first + sheetOf[f.sheet]), 2, f.row));
            if (!r) {
                out.push_back("(none)");
                continue;
            }
            char text[256];
            // The position comes from the record and not from the table, so the text is written
            // for where the formula now stands.
            FMDecompileFormulaFor(text, sizeof text - 1, CMFormulaCode(r), CMFormulaLength(r), r->address,
                                  nullptr, nullptr);
            // The value is the one stored in the record, so the result is only current after
            // Recalc.
            uint32_t kind = CMValueKind(r->value);
            char value[40];
            if (kind == kCMValueErr)
                std::snprintf(value, sizeof value, "ERR");
            else
                std::snprintf(value, sizeof value, "%g", CMValueNumber(r->value));
            out.push_back(std::string(text) + " = " + value);
        }
        return out;
    }
    static constexpr int32_t kUnmoved[2] = {0, 1};
    const std::vector<std::string> kBefore = {
        "+A1 = 10",         "@SUM(A1..B1) = 50", "@N(Costs:A1) = 100", "@SUM(A1..C:A1) = 1110",
        "@SUM(PAIR) = 120", "+A:A1*2 = 20",
    };
};

TEST_F(MultiFileSheetsTest, InsertedSheetsLeaveTheSecondFilesFormulasReadingTheirCells)
{
    // Confirms the starting texts and values, since the cases below are judged against the same
    // list.
    ASSERT_EQ(Formulas(kUnmoved), kBefore);
    const struct {
        const char* id;
        int16_t file;  // -1: the second file
        // With before set to 1 the new sheet takes this position; with 0 it lands one behind it.
        // The deletion that restores the file computes its sheet the same way.
        uint32_t position, before;
        int32_t sheetOf[2];
        // A sheet inserted inside A..C widens the range to D, and the blank sheet adds nothing to
        // the 1110. One inserted in front of sheet A also stretches A1..C:A1 in the text, because
        // the first corner is written without its letter on the formula's own sheet.
        std::vector<std::string> after;  // empty: as before
    } cases[] = {
        {"before the first file's first sheet", 0, 0, 1, {0, 1}, {}},
        {"after the first file's last sheet", 0, 2, 0, {0, 1}, {}},
        {"after the second file's last sheet", -1, 2, 0, {0, 1}, {}},
        {"before Costs",
         -1,
         1,
         1,
         {0, 2},
         {"+A1 = 10", "@SUM(A1..B1) = 50", "@N(Costs:A1) = 100", "@SUM(A1..D:A1) = 1110", "@SUM(PAIR) = 120",
          "+A:A1*2 = 20"}},
        {"before the second file's first sheet",
         -1,
         0,
         1,
         {1, 2},
         {"+A1 = 10", "@SUM(A1..B1) = 50", "@N(Costs:A1) = 100", "@SUM(A1..D:A1) = 1110", "@SUM(PAIR) = 120",
          "+B:A1*2 = 20"}},
    };
    for (const auto& c : cases) {
        // The second file's id is known only at run time, so the table marks it with -1.
        int16_t file = c.file < 0 ? int16_t(second_) : c.file;
        ASSERT_EQ(CMInsertSheets(file, c.position, 1, c.before), 0u) << c.id;
        Recalc();
        EXPECT_EQ(Formulas(c.sheetOf), c.after.empty() ? kBefore : c.after) << c.id;
        // The inserted sheet deleted again gives every formula back as it was.
        ASSERT_EQ(CMDeleteSheets(file, c.position + (c.before ? 0 : 1), 1), 0u) << c.id;
        Recalc();
        EXPECT_EQ(Formulas(kUnmoved), kBefore) << c.id;
    }
}

TEST_F(MultiFileSheetsTest, DeletedSheetsLeaveTheSecondFilesFormulasReadingWhatIsLeft)
{
    const struct {
        const char* id;
        int16_t file;  // -1: the second file
        uint32_t first;
        int32_t sheetOf[2];
        // A single cell on a deleted sheet becomes @ERR, while a range that loses an inner sheet
        // closes up: A1..C:A1 turns into A1..B:A1 and adds 10 + 1000 = 1010.
        std::vector<std::string> after;  // empty: as before
    } cases[] = {
        {"the first file's first sheet", 0, 0, {0, 1}, {}},
        {"Costs",
         -1,
         1,
         {0, -1},
         {"+A1 = 10", "@SUM(A1..B1) = 50", "@N(@ERR) = ERR", "@SUM(A1..B:A1) = 1010", "@SUM(PAIR) = 120",
          "(none)"}},
        {"the second file's first sheet",
         -1,
         0,
         {-1, 0},
         {"(none)", "(none)", "(none)", "(none)", "(none)", "+@ERR*2 = ERR"}},
    };
    for (const auto& c : cases) {
        // The step has to be open before the deletion, so that the deletion is recorded in it.
        ASSERT_NE(TKUndoBeginStep(0, kTKStepUndoable, true), nullptr);
        ASSERT_EQ(CMDeleteSheets(c.file < 0 ? int16_t(second_) : c.file, c.first, 1), 0u) << c.id;
        Recalc();
        EXPECT_EQ(Formulas(c.sheetOf), c.after.empty() ? kBefore : c.after) << c.id;
        // Ended before the undo is performed, and only after the formulas were compared in their
        // deleted state.
        TKUndoEndStep();
        TKUndoPerform(nullptr);
        // Values are compared as well as texts, so the formulas are calculated again after the
        // undo.
        Recalc();
        EXPECT_EQ(Formulas(kUnmoved), kBefore) << c.id;
    }
}

}  // namespace

namespace {

// A range name of the same text in each file, made as a user makes it (the list of names by range
// kept in order): the formulas of each file show their own file's name.
TEST_F(MultiFileTest, ARangeNameOfTheSameTextInEachFileShowsInThatFilesFormulas)
{
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameCreateForRange("TOTAL", At(0, 0, 0), At(0, 1, 0), 0x41, &name), 0u);
    // The same text is accepted twice because this range lies on global sheet 3 and so belongs to
    // the second file. The handle from the first call is overwritten, as the test needs neither.
    ASSERT_EQ(CMNameCreateForRange("TOTAL", At(3, 0, 0), At(3, 1, 0), 0x41, &name), 0u);
    const struct {
        FMCellPosition cell;
        const char* value;
    } cases[] = {{{At(0, 2, 0), 0}, "3"}, {{At(0, 2, 0), int16_t(second_)}, "50"}};
    // 1 + 2 = 3 in the first file and 10 + 40 = 50 in the second, so the value alone shows which
    // TOTAL the compiler picked.
    for (const auto& c : cases) {
        Compiled compiled = CompileAt("@SUM(TOTAL)", c.cell);
        ASSERT_EQ(compiled.result, 0u) << c.cell.fileId;
        EXPECT_EQ(Evaluate(compiled.code), c.value) << c.cell.fileId;
        EXPECT_EQ(Decompile(compiled.code, 0, 2000, c.cell), "@SUM(TOTAL)") << c.cell.fileId;
        FMFormulaReleaseRefs(c.cell, compiled.code.data());
    }
}

}  // namespace
