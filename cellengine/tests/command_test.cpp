// Range commands and the document's cell operations on a small fixture: each changes the cells,
// and undoing its step gives the fixture back exactly; protected cells refuse the change with the
// check's code and nothing changes.
#include "cellengine/cecells.h"
#include "cellengine/cedocops.h"
#include "cellengine/cenames.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cesheet.h"
#include "framework/kernel/tkdispatch.h"
#include "testsupport/engine/folder_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Sheet A holds 1 to 4 in column A, ten times that in column B and a label in C1. Sheet B refers
// to those cells, so a command that shifts or moves them also has to deal with formulas on another
// sheet, and its undo has to put those back too.
class CommandTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        // A1..C4 of sheet A and a formula on sheet B that reads them.
        for (uint16_t row = 0; row < 4; ++row) {
            Number(0, row, 0, row + 1);
            Formula(1, row, 0, ("+A" + std::to_string(row + 1) + "*10").c_str());
        }
        CECellValue label{};
        label.kind = kCEValueString;
        label.payload.text = "north";
        CESetCellValue(doc_, &label, 2, 0, 0);
        // The sum spans both columns: 1+2+3+4 and 10+20+30+40 make 110.
        Formula(0, 0, 1, "@SUM(A:A1..A:B4)");
        Formula(1, 0, 1, "+A:C1");
    }
    void TearDown() override
    {
        // One test installs a protection check. It is withdrawn here before the base fixture takes
        // the documents down, and for the other tests this does nothing.
        CESetSheetServices(nullptr);
        FolderTest::TearDown();
    }
    // Every cell of A1..H12 of the first three sheets, as text.
    std::vector<std::string> Snapshot()
    {
        // Formula cells appear as their formula text, so an altered reference shows as well as an
        // altered value. The 8 columns, 12 rows and 3 sheets give 288 strings; a change outside
        // that block would go unnoticed, so targets must lie inside it.
        std::vector<std::string> cells;
        for (uint16_t s = 0; s < 3; ++s)
            for (uint16_t c = 0; c < 8; ++c)
                for (uint16_t r = 0; r < 12; ++r) cells.push_back(Text(c, r, s));
        return cells;
    }
};

// The document parameter serves the operations that work on a document; the range commands ignore
// it and use the range objects their lambdas capture.
struct CommandCase {
    const char* id;
    std::function<void(CEDocument*)> run;
};

TEST_F(CommandTest, EachCommandChangesTheCellsAndItsUndoGivesTheFixtureBack)
{
    // An extent lists the first column, row and sheet and then the last ones, all zero-based: {1,
    // 1, 0, 1, 1, 0} is B2 of sheet A.
    RGcRange* b2 = Make({1, 1, 0, 1, 1, 0});
    RGcRange* a1a3 = Make({0, 0, 0, 0, 2, 0});
    RGcRange* e1 = Make({4, 0, 0, 4, 0, 0});
    RGcRange* a1b2 = Make({0, 0, 0, 1, 1, 0});
    RGcRange* e5 = Make({4, 4, 0, 4, 4, 0});
    RGcRange* a1c2 = Make({0, 0, 0, 2, 1, 0});
    RGcRange* a1a6 = Make({0, 0, 0, 0, 5, 0});
    RGcRange* e1f2 = Make({4, 0, 0, 5, 1, 0});
    RGcRange* c1 = Make({2, 0, 0, 2, 0, 0});
    // The range's command by id with the target as its argument.
    auto byId = [](RGcRange* range, uint32_t id, RGcRange* target) {
        // The payload is an untyped word that is read back as a TKcObject pointer, so the range is
        // converted to that base first; casting the RGcRange pointer directly need not give the
        // same address.
        TKValue argument;
        TKValueInitRecord(&argument);
        TKValueSet(&argument, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(target)), kTKValObject);
        TKExecuteCommand(range, nullptr, id, &argument, 1, 0, 0);
    };
    // The lambdas capture the ranges by reference, so they must run while this test's locals
    // exist. Since every case is undone before the next, each one starts from the same cells and
    // the order carries no meaning.
    const CommandCase cases[] = {
        {"insert rows", [&](CEDocument*) { EXPECT_EQ(RGRangeInsertRows(b2, 0), 0u); }},
        {"insert columns", [&](CEDocument*) { EXPECT_EQ(RGRangeInsertColumns(b2, 0), 0u); }},
        {"delete rows", [&](CEDocument*) { EXPECT_EQ(RGRangeDeleteRows(b2, 0), 0u); }},
        {"delete columns", [&](CEDocument*) { EXPECT_EQ(RGRangeDeleteColumns(b2, 0), 0u); }},
        {"insert cells", [&](CEDocument*) { EXPECT_EQ(RGRangeInsertRows(b2, 1), 0u); }},
        {"copy", [&](CEDocument*) { RGRangeCopyTo(a1a3, e1, false); }},
        {"copy values", [&](CEDocument*) { RGRangeCopyToRecalc(a1b2, e1, false); }},
        {"move", [&](CEDocument*) { EXPECT_EQ(RGRangeMoveTo(a1b2, e5, false), 0u); }},
        {"copy by id", [&](CEDocument*) { byId(a1a3, kRGCmdCopyTo, e1); }},
        {"move by id", [&](CEDocument*) { byId(a1b2, kRGCmdMoveTo, e5); }},
        {"transpose", [&](CEDocument*) { RGRangeTranspose(a1c2, e1, 0); }},
        {"fill from the first cell", [&](CEDocument*) { RGRangeFillFromFirst(a1a6); }},
        {"paste links", [&](CEDocument*) { RGRangePasteLink(e1f2, a1b2, 1); }},
        {"erase", [&](CEDocument*) { RGRangeErase(a1b2, 1, 0); }},
        {"parse text",
         [&](CEDocument*) {
             // The format line is derived from C1 itself and then used to parse it. Its text
             // belongs to the value, which is therefore cleared only after the parse.
             TKValue format;
             TKValueInitRecord(&format);
             RGRangeParseFormat(c1, 0, &format);
             RGRangeParseText(c1, e1f2, TKValueText(&format));
             TKValueClear(&format);
         }},
        {"insert a sheet", [&](CEDocument* doc) { EXPECT_EQ(CEInsertSheets(doc, 0, 1, 1), 0u); }},
        {"delete a sheet", [&](CEDocument* doc) { EXPECT_EQ(CEDeleteSheets(doc, 1, 1), 0u); }},
        {"move a block",
         [&](CEDocument* doc) {
             // A1..B4 goes to D6..E9: both blocks are 2 columns by 4 rows, and the target ends
             // within the 12 rows that Snapshot() reads.
             const uint16_t from[6] = {0, 0, 0, 1, 3, 0}, to[6] = {3, 5, 0, 4, 8, 0};
             EXPECT_EQ(CECopyMoveRange(doc, from, to, 0x800), 0u);
         }},
        {"copy between range objects",
         [&](CEDocument*) {
             const uint8_t options[2] = {0x08, 0x01};
             CERangeCopyMove(a1b2, e5, options);
         }},
        {"erase a block",
         [&](CEDocument* doc) {
             // This block is A2..C3, which cuts through the numbers and formulas without covering
             // the whole fixture.
             const uint16_t block[6] = {0, 1, 0, 2, 2, 0};
             CERangeErase(doc, block, 1, true);
         }},
    };
    const std::vector<std::string> fixture = Snapshot();
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Everything a command changes is collected in one step, so the single TKUndoPerform below
        // has to take all of it back.
        TKUndoBeginStep(0, kTKStepUndoable, true);
        c.run(doc_);
        TKUndoEndStep();
        // Without this check a command that did nothing would pass, because its undo would
        // trivially match the fixture.
        EXPECT_NE(Snapshot(), fixture) << "the command changed nothing";
        TKUndoPerform(nullptr);
        EXPECT_EQ(Snapshot(), fixture);
        // The range objects are shared by all cases, and a command such as inserting rows or
        // moving cells can change what they cover. They are refreshed once the cells are back, so
        // the next case works on the intended places.
        for (RGcRange* r : ranges_) r->RefreshExtent();
    }
}

TEST_F(CommandTest, PastedLinksReadTheSourceAtTheSamePlace)
{
    RGcRange* source = Make({0, 0, 0, 1, 1, 0});
    RGcRange* target = Make({4, 0, 0, 5, 1, 0});
    // With a last argument of 0 the links are absolute, with 1 they are relative. Each target cell
    // reads the source cell at the same offset: F2 is one column and one row into the target and
    // so reads B2.
    RGRangePasteLink(target, source, 0);
    EXPECT_EQ(Text(4, 0, 0), "+$A$1");
    EXPECT_EQ(Text(5, 1, 0), "+$B$2");
    // The links need a recalculation before their values can be read. B2 is +A2*10 with 2 in A2,
    // hence 20.
    CMRecalcWait(1, 0);
    EXPECT_EQ(Value(5, 1, 0), 20);
    RGRangePasteLink(target, source, 1);
    EXPECT_EQ(Text(5, 1, 0), "+B2");
}

TEST_F(CommandTest, TheFirstColumnIsParsedByAFormatLineThatGoesAboveIt)
{
    RGcRange* c1 = Make({2, 0, 0, 2, 0, 0});
    RGcRange* e1 = Make({4, 0, 0, 5, 1, 0});
    CECellValue first{};
    EXPECT_EQ(RGRangeCheckFormatLine(c1, &first), 0x800bc124u) << "a label that is not a format line";
    TKValue format;
    TKValueInitRecord(&format);
    RGRangeParseFormat(c1, 0, &format);
    // The text is copied because clearing the value below releases it, and the line is needed
    // until the end of the test.
    const std::string line = TKValueText(&format);
    TKValueClear(&format);
    ASSERT_FALSE(line.empty());
    // Parsing stores the format line in C1 and pushes the input down, so "north" moves to C2, and
    // its field is written to the output range at E1.
    RGRangeParseText(c1, e1, line.c_str());
    EXPECT_EQ(Text(2, 0, 0), "'" + line) << "the format line above the input";
    EXPECT_EQ(Text(2, 1, 0), "'north");
    EXPECT_EQ(Text(4, 0, 0), "'north") << "the field of the input's one line";
    uint16_t e[6];
    c1->Extent(e, kRGFlagNormalised);
    // The input range has grown from C1 to C1..C2 and now takes in the format line. That is why
    // the check on the same object, which failed before, succeeds next.
    EXPECT_EQ(std::vector<uint16_t>(e, e + 6), (std::vector<uint16_t>{2, 0, 0, 2, 1, 0}));
    EXPECT_EQ(RGRangeCheckFormatLine(c1, &first), 0u);
    RGcRange* b2 = Make({1, 1, 0, 1, 1, 0});
    EXPECT_EQ(RGRangeCheckFormatLine(b2, &first), 0x800bc143u) << "a number is no format line";
    EXPECT_EQ(TKCatch([&] { RGRangeParseText(b2, e1, line.c_str()); }).code, 0x800bc145u);
    // An empty line is refused with the code that the check gave for a label that is not a format
    // line.
    EXPECT_EQ(TKCatch([&] { RGRangeParseText(c1, e1, ""); }).code, 0x800bc124u);
}

TEST_F(CommandTest, TheRowsAreSortedByTheNumberedItemsAndTheSortIsUndone)
{
    RGcRange* rows = Make({0, 0, 0, 2, 3, 0});
    RGcRange* keyA = Make({0, 0, 0, 0, 3, 0});
    // Item 0 is the first sort key and the last argument its order: 1 for descending, 0 for
    // ascending.
    CENumberedItemSet(folder_, 0, keyA, 1);  // column A, descending
    const std::vector<std::string> fixture = Snapshot();
    TKUndoBeginStep(0, kTKStepUndoable, true);
    RGRangeSort(rows);
    TKUndoEndStep();
    // Column A was 1, 2, 3, 4 and is now 4, 3, 2, 1. B1 still multiplies the A cell of its own
    // row, giving 40, and the label from the first row ends up in the fourth.
    EXPECT_EQ(Value(0, 0, 0), 4);
    EXPECT_EQ(Value(0, 3, 0), 1);
    EXPECT_EQ(Value(1, 0, 0), 40) << "the formulas move with their rows";
    EXPECT_EQ(Text(2, 3, 0), "'north");
    TKUndoPerform(nullptr);
    EXPECT_EQ(Snapshot(), fixture);
    // One cell stands for the data range that the last sort kept.
    RGRangeSort(rows);
    EXPECT_EQ(Value(0, 0, 0), 4);
    CENumberedItemSet(folder_, 0, keyA, 0);
    // B2 alone gives nothing to sort, so an ascending result in A1 shows that A1..C4 was used
    // again.
    RGcRange* one = Make({1, 1, 0, 1, 1, 0});
    RGRangeSort(one);
    EXPECT_EQ(Value(0, 0, 0), 1) << "ascending again over the kept data range";
    // A key outside the rows, and header rows that leave none, are refused.
    RGcRange* keyE = Make({4, 0, 0, 4, 3, 0});
    // Column E lies outside A..C, so the key has no cell in the rows being sorted.
    CENumberedItemSet(folder_, 0, keyE, 0);
    EXPECT_EQ(TKCatch([&] { RGRangeSort(rows); }).code, kCEErrKeyOutside);
    CENumberedItemSet(folder_, 0, keyA, 0);
    // Word 3 switches header rows on and word 4 counts them. Four headers in a four-row range
    // leave no row to sort, which is refused; with one, the sort starts at the second row.
    folder_->words[3] = 1;
    folder_->words[4] = 4;
    EXPECT_EQ(TKCatch([&] { RGRangeSort(rows); }).code, kCEErrHeaderRows);
    folder_->words[4] = 1;
    RGRangeSort(rows);
    EXPECT_EQ(Value(0, 0, 0), 1) << "the header row stays";
    EXPECT_EQ(Value(0, 1, 0), 2);
}

TEST_F(CommandTest, TheSortKeyCommandsByIdAndASortOfExactlyTheRangesRows)
{
    // A3 and A4 stay put: the rows sorted are A1..C2 only, whatever the header setting says.
    RGcRange* rows = Make({0, 0, 0, 2, 1, 0});
    // The key covers the same two rows as the range, A1..A2.
    RGcRange* keyA = Make({0, 0, 0, 0, 1, 0});
    keyA->AddRef(0);  // the argument's hold does not end it; the fixture deletes it
    TKValue args[3];
    // The command takes the key's number, its range and its order, in that sequence.
    for (TKValue& v : args) TKValueInitRecord(&v);
    TKValueSet(&args[0], 0, kTKValLong);
    TKValueSet(&args[1], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(keyA)), kTKValObject);
    TKValueSet(&args[2], 1, kTKValLong);
    TKExecuteCommand(folder_, nullptr, kCEDocSortDefineKey, args, 3, 0, 0);
    // Clearing gives up the arguments' hold on the key range and leaves all three values empty,
    // which the last part of this test relies on.
    for (TKValue& v : args) TKValueClear(&v);
    // Word 5 counts the defined keys; it returns to 0 after the reset and stays 0 after a refused
    // definition.
    EXPECT_EQ(folder_->words[5], 1u);
    uint32_t flag = 0;
    RGcRange* key = CENumberedItemGet(folder_, 0, &flag);
    ASSERT_NE(key, nullptr);
    // The returned range object is handed to the fixture, which deletes it with the others.
    ranges_.push_back(key);
    EXPECT_EQ(flag, 1u) << "descending";
    folder_->words[3] = 1;
    RGRangeSortRows(rows);
    // A1 and A2 held 1 and 2 and have changed places, although the header setting is on; a first
    // row held back as a header would have left nothing to swap. A3 lies below the range and keeps
    // its 3.
    EXPECT_EQ(Value(0, 0, 0), 2);
    EXPECT_EQ(Value(0, 1, 0), 1);
    EXPECT_EQ(Value(0, 2, 0), 3);
    TKExecuteCommand(folder_, nullptr, kCEDocSortResetKeys, nullptr, 0, 0, 0);
    EXPECT_EQ(folder_->words[5], 0u);
    RGRangeSortRows(rows);
    EXPECT_EQ(Value(0, 0, 0), 2) << "nothing without keys";
    // A key that is no range is refused.
    TKValueSet(&args[0], 0, kTKValLong);
    // The middle argument is still empty from the clearing above, so the command gets a number and
    // an order but no range.
    TKValueSet(&args[2], 0, kTKValLong);
    EXPECT_NE(TKCatch([&] { TKExecuteCommand(folder_, nullptr, kCEDocSortDefineKey, args, 3, 0, 0); }).code,
              0u);
    EXPECT_EQ(folder_->words[5], 0u);
}

TEST_F(CommandTest, OneCellAndTheCellsOfARange)
{
    RGcRange* r = Make({1, 2, 0, 2, 4, 1});  // 3 rows, 2 columns, 2 sheets
    RGcRange* cell = RGRangeCellAt(r, 0, 0, 0);
    ranges_.push_back(cell);
    uint16_t e[6];
    cell->Extent(e, kRGFlagNormalised);
    EXPECT_EQ(std::vector<uint16_t>(e, e + 6), (std::vector<uint16_t>{1, 2, 0, 1, 2, 0}));
    // An offset of 3 is outside this range in every direction, as it has 3 rows, 2 columns and 2
    // sheets.
    TKCaught past = TKCatch([&] { RGRangeCellAt(r, 3, 0, 0); });
    EXPECT_EQ(past.code, 0x800cc10au);

    CECellCollection cells(r, 0);
    EXPECT_EQ(cells.Count(), 12u);
    // Indexes start at 0 and run down the 3 rows before moving to the next column, so 3 is row 0
    // of column 1 within the range, that is C3.
    RGcRange* third = cells.Item(3);  // down the rows first: the first row of the second column
    ASSERT_NE(third, nullptr);
    third->Extent(e, kRGFlagNormalised);
    EXPECT_EQ(std::vector<uint16_t>(e, e + 6), (std::vector<uint16_t>{2, 2, 0, 2, 2, 0}));
    // The count is 12, so 11 is the last index. An index outside 0 to 11 gives null and does not
    // raise, unlike RGRangeCellAt.
    EXPECT_EQ(cells.Item(12), nullptr);
    EXPECT_EQ(cells.Item(-1), nullptr);
    // While nobody else holds the cell object it moves from cell to cell.
    EXPECT_EQ(cells.Item(4), third);
    TKPtrCell held;
    TKPtrCellInit(&held);
    // This second reference stops the collection from moving the object, so the next Item() has to
    // return another one.
    TKPtrSet(&held, third);
    RGcRange* fifth = cells.Item(5);
    EXPECT_NE(fifth, third) << "a held object is left where it is";
    TKPtrFree(&held, 0);

    TKcIterIface* walk = cells.NewIterator();
    uint32_t seen = 0;
    for (TKcObject* c = walk->First(); c; c = walk->Next()) ++seen;
    EXPECT_EQ(seen, 12u);
    // The iterator belongs to the caller and is deleted through its concrete class, not through
    // the interface.
    delete static_cast<CECellEnumerator*>(walk);

    // The offsets count from the range's first cell, B3 of sheet A: 2 rows, 1 column and 1 sheet
    // further is C5 of sheet B, so the result equals r.
    RGcRange* offset = CERangeToOffset(r, 2, 1, 1);
    ranges_.push_back(offset);
    offset->Extent(e, kRGFlagNormalised);
    EXPECT_EQ(std::vector<uint16_t>(e, e + 6), (std::vector<uint16_t>{1, 2, 0, 2, 4, 1}));
    // Column 255 is the last one, so going one column further leaves the grid and raises.
    RGcRange* edge = Make({255, 0, 0, 255, 0, 0});
    EXPECT_EQ(TKCatch([&] { CERangeToOffset(edge, 0, 1, 0); }).code, 0x800cc10bu);
}

TEST_F(CommandTest, ProtectedCellsRefuseTheChangeWithTheChecksCode)
{
    // The services are registered by address, so they are static and outlast the call that
    // installs them.
    static CESheetServices services;
    // The answer is 1 when the block contains column 1 and row 1 and starts on sheet 0. A1..B2
    // meets this; E1 does not, because its first column is 4.
    services.rangeProtected = [](const CEDocument*, const uint16_t e[6]) -> uint32_t {
        // B2 of sheet A is protected.
        return e[0] <= 1 && e[3] >= 1 && e[1] <= 1 && e[4] >= 1 && e[2] == 0 ? 1u : 0u;
    };
    CESetSheetServices(&services);
    const std::vector<std::string> fixture = Snapshot();
    RGcRange* a1b2 = Make({0, 0, 0, 1, 1, 0});
    RGcRange* b2 = Make({1, 1, 0, 1, 1, 0});
    RGcRange* e1 = Make({4, 0, 0, 4, 0, 0});
    // The erase covers three cells besides the protected one, and the copy has an unprotected
    // source. So one protected cell is enough to refuse a whole block, and a copy is checked at
    // its target.
    const CommandCase refused[] = {
        {"erase", [&](CEDocument*) { RGRangeErase(a1b2, 1, 0); }},
        {"copy onto it", [&](CEDocument*) { RGRangeCopyTo(e1, b2, false); }},
        {"delete its rows", [&](CEDocument*) { RGRangeDeleteRows(b2, 0); }},
    };
    for (const CommandCase& c : refused) {
        TKCaught caught = TKCatch([&] { c.run(doc_); });
        EXPECT_TRUE(caught.raised) << c.id;
        EXPECT_EQ(caught.code, kCEErrProtected) << c.id;
        // The comparison takes in the unprotected cells too: A1 must not have been erased before
        // B2 was found to be protected.
        EXPECT_EQ(Snapshot(), fixture) << c.id;
    }
}

}  // namespace
