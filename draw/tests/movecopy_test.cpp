// The worksheet range's move and copy commands by id: the formulas that refer to a moved block
// follow it, copied formulas are adjusted, formats and drawings go with the cells, undo puts
// everything back; protected cells and blocks that leave the sheet are refused before anything
// changes; the fill from a range's first cell copies what the first cell carries.
#include "cellengine/cerangecmd.h"
#include "draw/draw.h"
#include "draw/drsheetanchor.h"
#include "draw/drstartup.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tktool.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shtool.h"
#include "testsupport/range/format_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a range's move and copy commands through the dispatcher by number, then reads back entries,
// formats and drawings. Run wraps the target as the command's argument and turns a raised error
// into its code, so a test can check both the refusal and that the cells are unchanged. X and Y
// give cell edges in the drawing's units, for comparison with an object's bounds. Columns, rows
// and sheets count from zero, so {3, 1, 0} is cell D2 of the first sheet.
class MoveCopy : public RangeMethodTest {
protected:
    void SetUp() override
    {
        RangeMethodTest::SetUp();
        SHRangeStartup();
        DRStartup();
        // Both startups come before the tool is made, and TearDown deletes the tool before it
        // shuts them down.
        drawTool_ = DRAWToolCt(0);  // the factory of the worksheets' drawing models
    }
    void TearDown() override
    {
        delete drawTool_;
        RangeMethodTest::TearDown();
        DRShutdown();
        SHRangeShutdown();
    }
    // The range's command by id with the target as its argument, as one command: 0 or the code.
    uint32_t Run(SHcRange* range, uint32_t id, TKcObject* target)
    {
        return Try([&] {
            TKValue argument;
            TKValueInitRecord(&argument);
            // The argument holds the target's address as a plain object, not as a range, which
            // lets a test pass a worksheet and see it refused.
            TKValueSet(&argument, reinterpret_cast<uintptr_t>(target), kTKValObject);
            TKExecuteCommand(range, nullptr, id, &argument, 1, 0, 0);
        });
    }
    std::string EntryOn(uint16_t column, uint16_t row, uint16_t sheet)
    {
        char text[600] = {};
        const uint16_t cell[3] = {column, row, sheet};
        SHCellEntryText(Range({0, 0, sheet, 0, 0, sheet}), cell, text, sizeof text);
        return text;
    }
    void SetProtected(uint32_t sheet, bool on)
    {
        SHSheetInfoChange change;
        change.mask = kSHInfoDisplayOptions;
        // The present options are read first and only the protection bit is changed, so the
        // sheet's other display options stay as they were.
        const uint32_t options = cadb_->displayContext->displayOptions;
        change.displayOptions = on ? options | kSHOptProtected : options & ~kSHOptProtected;
        cadb_->displayContext->SetSheets(sheet, sheet, change, false);
    }
    int32_t X(uint16_t column)
    {
        int32_t x = 0, y = 0;
        // This is the column's left edge, so X(1) is also the right edge of column 0; the y that
        // comes with it is not used.
        SHCellOffset(ws_, &x, &y, column, 0, 1, 0);
        return x;
    }
    int32_t Y(uint16_t row)
    {
        int32_t x = 0, y = 0;
        SHCellOffset(ws_, &x, &y, 0, row, 1, 0);
        return y;
    }
    DRcDrawObject* Drawing(const DRRect& at)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(at, false, 0);
        SHGetSheetDrawModel(ws_)->AddObject(o, 0);
        // The anchors are set once the object is in the sheet's model; they tie it to the cells
        // under its bounds, with which it is then expected to move.
        o->UpdateAnchors(0);
        return o;
    }
    DRcDrawTool* drawTool_ = nullptr;
};

TEST_F(MoveCopy, AMoveByIdTakesTheFormulasThatReferToItItsFormatsAndDrawings)
{
    // A1 holds 1, A2 holds 2, A3 adds the two, and C1 refers to A3 from outside the block that
    // will move.
    Fill({{"1", "", "+A3*10"}, {"2"}, {"+A1+A2"}});
    Command([&] { SetFormat(0, 0, 0x200, 0x200); });
    // The drawing covers exactly A2, so after the move it is expected over D3, with its top at
    // Y(2).
    DRcDrawObject* drawing = Drawing({X(0), Y(1), X(1), Y(2)});
    // The target is a single cell that names only the upper left corner: A1 to A3 go to D2 to D4,
    // three columns right and one row down.
    EXPECT_EQ(Run(Range({0, 0, 0, 0, 2, 0}), kRGCmdMoveTo, Range({3, 1, 0, 3, 1, 0})), 0u);
    EXPECT_EQ(Entries(3, 1, 3, 3), "1|2|+D2+D3|");
    EXPECT_EQ(Entries(0, 0, 0, 2), "|||");
    EXPECT_EQ(Entries(2, 0, 2, 0), "+D4*10|") << "the formula follows the moved cell";
    EXPECT_EQ(FormatAt(3, 1) & 0x200, 0x200u);
    EXPECT_EQ(FormatAt(0, 0) & 0x200, 0u);
    EXPECT_EQ(drawing->bounds.left, X(3));
    EXPECT_EQ(drawing->bounds.top, Y(2));
    // One undo takes back entries, formats and the drawing's place together. The format set on A1
    // earlier belongs to a command of its own and stays.
    TKUndoPerform(nullptr);
    EXPECT_EQ(Entries(0, 0, 0, 2), "1|2|+A1+A2|");
    EXPECT_EQ(Entries(2, 0, 2, 0), "+A3*10|");
    EXPECT_EQ(Entries(3, 1, 3, 3), "|||");
    EXPECT_EQ(FormatAt(0, 0) & 0x200, 0x200u);
    EXPECT_EQ(drawing->bounds.top, Y(1));
}

TEST_F(MoveCopy, ACopyByIdAdjustsRelativeReferencesAndRepeatsARowDownTheTarget)
{
    Fill({{"1"}, {"+A1*2", "+$A$1"}});
    // The target is one column wide and three rows high, so the two-cell row is repeated three
    // times at its own width. From A2 to C4 is two columns and two rows, which turns A1 into C3,
    // then C4 and C5 further down; $A$1 stays.
    EXPECT_EQ(Run(Range({0, 1, 0, 1, 1, 0}), kRGCmdCopyTo, Range({2, 3, 0, 2, 5, 0})), 0u);
    EXPECT_EQ(Entries(2, 3, 3, 5), "+C3*2|+$A$1|+C4*2|+$A$1|+C5*2|+$A$1|");
    EXPECT_EQ(Entries(0, 0, 1, 1), "1||+A1*2|+$A$1|") << "the source stays";
    TKUndoPerform(nullptr);
    EXPECT_EQ(Entries(2, 3, 3, 5), "||||||");
}

// A1 of sheet 0 holds 1; each case protects one sheet and runs one command.
TEST_F(MoveCopy, ProtectedCellsAreRefusedBeforeAnythingChanges)
{
    Fill({{"1"}});
    struct Case {
        const char* what;
        uint32_t command;
        uint16_t protectedSheet;
        uint16_t targetSheet;
        uint32_t code;
    };
    // A move empties its source, so protection on either side refuses it; a copy only reads its
    // source, so protection there does not matter.
    const Case cases[] = {
        {"a move onto a protected sheet", kRGCmdMoveTo, 1, 1, kCEErrProtected},
        {"a copy onto a protected sheet", kRGCmdCopyTo, 1, 1, kCEErrProtected},
        {"a move within a protected sheet", kRGCmdMoveTo, 0, 0, kCEErrProtected},
        {"a move out of a protected sheet", kRGCmdMoveTo, 0, 1, kCEErrProtected},
        {"a copy out of a protected sheet", kRGCmdCopyTo, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetProtected(c.protectedSheet, true);
        const uint16_t t = c.targetSheet;
        EXPECT_EQ(Run(Range({0, 0, 0, 0, 0, 0}), c.command, Range({1, 1, t, 1, 1, t})), c.code);
        EXPECT_EQ(EntryOn(0, 0, 0), "1");
        // The target is B2 of the case's sheet: still empty after a refusal, a copy of A1
        // otherwise.
        EXPECT_EQ(EntryOn(1, 1, t), c.code ? "" : "1");
        // Protection is lifted before anything is undone, so the next case starts with no sheet
        // protected.
        SetProtected(c.protectedSheet, false);
        if (!c.code) TKUndoPerform(nullptr);
    }
}

TEST_F(MoveCopy, ABlockThatWouldLeaveTheSheetOrATargetThatIsNoRangeIsRefused)
{
    Fill({{"1", "2"}, {"3"}});
    // Row 65535 is the last one, so the second of the two rows would have to go to 65536.
    EXPECT_EQ(Run(Range({0, 0, 0, 0, 1, 0}), kRGCmdMoveTo, Range({0, 65535, 0, 0, 65535, 0})),
              uint32_t(kSHErrBlockDoesNotFit));
    // Likewise column 255 is the last, and the block is two columns wide.
    EXPECT_EQ(Run(Range({0, 0, 0, 1, 0, 0}), kRGCmdCopyTo, Range({255, 0, 0, 255, 0, 0})),
              uint32_t(kSHErrBlockDoesNotFit));
    EXPECT_EQ(Run(Range({0, 0, 0, 0, 0, 2}), kRGCmdMoveTo, Range({4, 4, 1, 4, 4, 1})),
              uint32_t(kSHErrBlockDoesNotFit))
        << "three sheets from the second of three";
    EXPECT_EQ(Run(Range({0, 0, 0, 0, 0, 0}), kRGCmdMoveTo, ws_), uint32_t(kTKErrCoreUnusable))
        << "the argument's conversion refuses a worksheet";
    EXPECT_EQ(Entries(0, 0, 1, 1), "1|2|3||");
    EXPECT_EQ(EntryOn(255, 0, 0), "");
}

// With the SHEET tool in the application's registry, the engine's fill from the first cell makes
// a worksheet range of that cell, which copies its drawing over the range.
TEST_F(MoveCopy, TheFillFromTheFirstCellCopiesTheFirstCellsDrawingOverTheRange)
{
    TKcTool* tool = SHEETToolCt(0);
    ASSERT_NE(tool, nullptr);
    char library[8] = "SHEET";
    // The entry and the registry are locals whose addresses go into global state, so the previous
    // registry has to be put back before the test returns.
    TKToolEntry entry{kSHToolId, kTKToolIdGiven, library, library, nullptr, tool};
    TKToolRegistry registry{};
    registry.tools = &entry;
    registry.toolCount = registry.toolCapacity = 1;
    TKToolRegistry* previous = TKAppToolRegistry();
    TKSetAppToolRegistry(&registry);
    Fill({{"7"}});
    Drawing({X(0), Y(0), X(1), Y(1)});
    Command([&] { RGRangeFillFromFirst(Range({0, 0, 0, 0, 2, 0})); });
    EXPECT_EQ(Entries(0, 0, 0, 2), "7|7|7|");
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws_);
    // The first cell's drawing gives one copy for the whole range, not one for each cell: the
    // original and a single object stretched from Y(0) to Y(3).
    ASSERT_EQ(model->Count(), 2u);
    DRcDrawObject* copy = model->At(1);
    EXPECT_EQ(copy->bounds.top, Y(0));
    EXPECT_EQ(copy->bounds.bottom, Y(3)) << "scaled from the cell onto the range";
    // The old registry returns before the tool is deleted, so the application never holds an entry
    // for a tool that is gone.
    TKSetAppToolRegistry(previous);
    delete tool;
}

}  // namespace
