// The Range trait's properties: the reader of row, column, format and style settings over a
// whole range with its mixed and state marks, the routing of calls to their handlers, and
// properties set and read through the kernel's dispatch by id giving what the direct calls
// give.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/range/shrangestartup.h"
#include "shell/vrdmembers.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/range/range_fixture.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds on the range fixture: it adds the member tables that dispatch by id goes through and an
// English text module as the main module. Its helpers cover both ways in, with Read calling the
// reader directly while the tests go through TKInvokeById and TKSetById themselves.
class RangeProps : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        SHRangeRegisterMembers();
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        // The old main module is read before the swap, because TearDown has nothing else to
        // restore it from.
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
    }
    // Undoes SetUp backwards: the main module goes back first, then the members are withdrawn, and
    // the base fixture is torn down last, since both were put in place after it.
    void TearDown() override
    {
        TKSetMainModule(previousMain_);
        SHRangeUnregisterMembers();
        RangeTest::TearDown();
    }
    // An initialised empty record. A caller that gets a text or an object back in it must end with
    // TKValueClear.
    static TKValue Fresh()
    {
        TKValue v;
        TKValueInitRecord(&v);
        return v;
    }
    // The reader's answer for the range and property.
    TKValue Read(SHcRange* r, uint32_t id)
    {
        TKValue v = Fresh();
        SHGetRangeDimProperty(r, &v, id);
        return v;
    }
    // Applies one update to rows first to last, both included and counted from 0 like the rows of
    // an extent, so Rows(2, 3, ...) is seen by a range {0, 2, 0, 0, 3, 0}. It works on the list
    // itself, with no range or property handler taking part.
    void Rows(uint32_t first, uint32_t last, SHDimUpdate u)
    {
        cadb_->rowList->BandApply(0, first, 0, last, u, false);
    }
    void Columns(uint32_t first, uint32_t last, SHDimUpdate u)
    {
        cadb_->columnList->BandApply(0, first, 0, last, u, false);
    }
    uint32_t texts_ = 0;
    uint32_t previousMain_ = 0;
};

// Prepares a few rows, columns and one cell, then reads ranges that lie wholly inside them, wholly
// outside or across the border. Across a border the value is the first row's or column's and the
// mixed flag tells of the rest.
TEST_F(RangeProps, TheReaderAnswersForTheWholeRangeAndMarksWhatDiffers)
{
    // Rows 2 and 3 get a height of 20 converted to the list's unit; the reader must convert it
    // back, as the cases expect 20 again.
    Rows(2, 3, {kSHDimOwnSize | kSHDimExplicit, kSHDimOwnSize | kSHDimExplicit, SHRowUnitsToGru(20), 0});
    Rows(6, 6, {kSHDimPageBreak, kSHDimPageBreak, 0, 0});
    // Sizes in the column list are 120 to a character here: 14 * 120 = 1680 is read back as a
    // width of 14.
    Columns(1, 1, {kSHDimOwnSize, kSHDimOwnSize, 14 * 120, 0});
    Columns(3, 3, {kSHDimHidden, kSHDimHidden, 0, 0});
    // Only cell (0, 0) gets this format bit. The last two cases read it: alone it gives 1, and
    // together with cell (1, 0) it gives 1 and mixed.
    SetFormat(0, 0, 0x1000, 0x1000);

    const struct {
        const char* id;
        // Column, row and sheet of the first corner, then of the last. {0, 2, 0, 0, 4, 0} is
        // column 0, rows 2 to 4: two rows of height 20 and one default row, hence 20, mixed and
        // state marked.
        std::initializer_list<uint16_t> extent;
        uint32_t property;
        uint32_t value;
        // Page breaks are the exception: the first row alone decides. Rows 6 to 7 with a break at
        // 6 give 1, rows 5 to 6 give 0, and neither is mixed although the rows differ.
        bool mixed;
        bool stateMarked;  // some rows keep their height (columns: own widths) and others not
    } cases[] = {
        {"uniform height", {0, 2, 0, 0, 3, 0}, kSHPropRangeRowHeight, 20, false, false},
        {"height over a default row", {0, 2, 0, 0, 4, 0}, kSHPropRangeRowHeight, 20, true, true},
        {"default width", {4, 0, 0, 6, 0, 0}, kSHPropColumnWidth, 9, false, false},
        {"own width beside a default", {1, 0, 0, 2, 0, 0}, kSHPropColumnWidth, 14, true, true},
        {"break before the first row", {0, 6, 0, 0, 7, 0}, kSHPropHorizontalPageBreak, 1, false, false},
        {"break only further down", {0, 5, 0, 0, 6, 0}, kSHPropHorizontalPageBreak, 0, false, false},
        {"no column break", {0, 0, 0, 0, 0, 0}, kSHPropVerticalPageBreak, 0, false, false},
        {"hidden column", {3, 0, 0, 3, 0, 0}, kSHPropIsColumnHidden, kSHDimHidden, false, false},
        {"hidden and shown columns", {3, 0, 0, 4, 0, 0}, kSHPropIsColumnHidden, kSHDimHidden, true, false},
        {"shown rows", {0, 0, 0, 0, 9, 0}, kSHPropIsRowHidden, 0, false, false},
        {"widths by default", {4, 0, 0, 5, 0, 0}, kSHPropIsColumnWidthDefault, 1, false, false},
        {"an own width", {1, 0, 0, 1, 0, 0}, kSHPropIsColumnWidthDefault, 0, false, false},
        {"fixed heights", {0, 2, 0, 0, 3, 0}, kSHPropRowHeight, 0, false, false},
        {"fixed and fitted heights", {0, 3, 0, 0, 4, 0}, kSHPropRowHeight, 0, true, false},
        {"aligned over columns", {0, 0, 0, 0, 0, 0}, kSHPropAlignOverColumns, 1, false, false},
        {"aligned first cell only", {0, 0, 0, 1, 0, 0}, kSHPropAlignOverColumns, 1, true, false},
    };
    for (const auto& c : cases) {
        TKValue v = Read(Range(c.extent), c.property);
        EXPECT_EQ(uint32_t(v.payload), c.value) << c.id;
        EXPECT_EQ((v.flags & kTKValMixed) != 0, c.mixed) << c.id;
        // The state is a field of two bits, so both are masked and compared: 0x8 when marked, 0
        // otherwise. Hidden beside shown columns are mixed but leave this field at 0, so the two
        // marks are independent.
        EXPECT_EQ(v.extra & 0xC, c.stateMarked ? 0x8u : 0u) << c.id;
    }
}

TEST_F(RangeProps, StyleNamesAndTheIdsTheReaderLeavesAlone)
{
    SHcRange* r = Range({0, 0, 0, 1, 1, 0});
    for (uint32_t id : {uint32_t(kSHPropStyleName), uint32_t(kSHPropStyleNameNamed)}) {
        TKValue v = Read(r, id);
        EXPECT_EQ(v.type, kTKValText);
        EXPECT_STREQ(TKValueText(&v), "Default");
        EXPECT_EQ(v.flags & kTKValMixed, 0);
        TKValueClear(&v);
    }
    for (uint32_t id : {uint32_t(kSHPropContents), uint32_t(kSHPropDisplayText), uint32_t(kSHPropRangeName),
                        uint32_t(kSHPropUpperLeftX)}) {
        TKValue v = Fresh();
        // The record is loaded with 77 beforehand, so that a reader which leaves it alone can be
        // told from one that clears it or writes a 0.
        TKValueSet(&v, 77, kTKValLong);
        SHGetRangeDimProperty(r, &v, id);
        EXPECT_EQ(v.payload, 77u) << std::hex << id;
        EXPECT_EQ(v.type, kTKValLong);
    }
}

// Extents count from 0, so the table B2..D5 is columns 1 to 3 and rows 1 to 4, or {1, 1, 0, 3, 4,
// 0}.
TEST_F(RangeProps, TheEnclosingTableIsFoundNextToTheRangeAndGrownToItsEdges)
{
    // A table at B2..D5 of sheet 0.
    for (uint16_t row = 1; row <= 4; ++row)
        for (uint16_t column = 1; column <= 3; ++column) ASSERT_EQ(Enter(column, row, "7"), 0u);
    // Asks for the table around an extent and gives back the extent of the range it gets. If the
    // object is no range the array stays all zeros, which matches none of the expectations below.
    auto table = [&](std::initializer_list<uint16_t> extent) {
        TKValue v = Fresh();
        SHGetRangeDimProperty(Range(extent), &v, kSHPropEnclosingTable);
        EXPECT_EQ(v.type, kTKValObject);
        std::array<uint16_t, 6> e{};
        if (TDcRange* found = SHRangeOf(reinterpret_cast<TKcObject*>(v.payload)))
            SHGetRangeExtent(found, e.data());
        // The extent is copied out before this, because the record's hold on the object ends here.
        TKValueClear(&v);
        return e;
    };
    using E = std::array<uint16_t, 6>;
    EXPECT_EQ(table({2, 2, 0, 2, 2, 0}), (E{1, 1, 0, 3, 4, 0})) << "a cell inside";
    // Row 5 is empty but touches row 4, the table's last, and that is enough to find the table.
    EXPECT_EQ(table({2, 5, 0, 2, 5, 0}), (E{1, 1, 0, 3, 4, 0})) << "one row below its last row";
    EXPECT_EQ(table({9, 9, 0, 9, 9, 0}), (E{9, 9, 0, 9, 9, 0})) << "nothing around";
    // A range over more than one sheet comes back with its own extent, even though its cell on
    // sheet 0 lies inside the table.
    EXPECT_EQ(table({2, 2, 0, 2, 2, 1}), (E{2, 2, 0, 2, 2, 1})) << "over two sheets";
    // The first corner (2, 2) is inside the table, but (9, 9) has nothing around it. Both corners
    // must find something before the range is grown.
    EXPECT_EQ(table({2, 2, 0, 9, 9, 0}), (E{2, 2, 0, 9, 9, 0})) << "the last corner finds nothing: not grown";
}

// Here the property is asked of the worksheet, through its view options, and the answer is a range
// object. The pointer is set to column 2, row 5, and the same extent must come back.
TEST_F(RangeProps, AWorksheetsActiveCellIsARangeOverItsCellPointer)
{
    // Paired with SHRangeShutdown at the end; the request for the active cell is made between the
    // two.
    SHRangeStartup();
    const SHCellRange pointer{2, 5, 0, 2, 5, 0};
    ws_->SetCellPointer(&pointer, 0);
    TKValue v = Fresh();
    ws_->viewOptions.Request(&v, kSHPropActiveCell, kSHRequestRead);
    ASSERT_EQ(v.type, kTKValObject);
    std::array<uint16_t, 6> e{};
    if (TDcRange* found = SHRangeOf(reinterpret_cast<TKcObject*>(v.payload)))
        SHGetRangeExtent(found, e.data());
    TKValueClear(&v);
    EXPECT_EQ(e, (std::array<uint16_t, 6>{2, 5, 0, 2, 5, 0}));
    // Read-only: a set changes nothing.
    TKValue other = Fresh();
    TKValueSet(&other, 1, kTKValLong);
    // The set is ignored without raising anything: the code is 0 and the pointer's row is still 5.
    EXPECT_EQ(TKCatch([&] { ws_->viewOptions.Request(&other, kSHPropActiveCell, kSHRequestSet); }).code, 0u);
    EXPECT_EQ(ws_->cellPointer.firstRow, 5u);
    SHRangeShutdown();
}

// Only column 3 of columns 3 to 4 is hidden, so the answer is mixed and the comparison of that
// flag has something to show.
TEST_F(RangeProps, ReadsThroughDispatchAreTheReadersAndLockedReadsAreMarkedReadOnly)
{
    SHcRange* r = Range({3, 0, 0, 4, 0, 0});
    Columns(3, 3, {kSHDimHidden, kSHDimHidden, 0, 0});
    TKValue direct = Read(r, kSHPropIsColumnHidden);
    TKValue dispatched = Fresh();
    TKInvokeById(r, 0, kSHPropIsColumnHidden, &dispatched, 0);
    EXPECT_EQ(dispatched.payload, direct.payload);
    EXPECT_EQ(dispatched.type, direct.type);
    EXPECT_EQ(dispatched.flags & kTKValMixed, direct.flags & kTKValMixed);
    EXPECT_EQ(dispatched.extra & 0xC, 0u);

    // This flag makes the workbook read-only. The read still succeeds, but dispatch now puts 0x8
    // in the state field that was 0 just before. The flag is cleared again before the fixture is
    // torn down.
    book_->flags |= 0x100;
    TKValue locked = Fresh();
    TKInvokeById(r, 0, kSHPropIsColumnHidden, &locked, 0);
    EXPECT_EQ(locked.extra & 0xC, 0x8u);
    book_->flags &= ~0x100u;
}

// Runs methods by number and checks their effect through direct calls, so an id that is routed to
// the wrong handler shows up.
TEST_F(RangeProps, MethodsRunById)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    // The range has no border yet, so the toggle turns the outline on, with a thin line.
    TKExecuteCommand(r, nullptr, kSHMethodToggleOutline, nullptr, 0, 0, 0);
    uint32_t style = 0;
    EXPECT_EQ(SHGetRangeBorder(r, kSHPropOutlineBorderStyle, &style, true), 1u);
    EXPECT_EQ(style, kSHBorderThin);
    EXPECT_STREQ(TKCommandName(0x01181515), "SetGalleryStyle");
    EXPECT_STREQ(TKCommandName(0x0118151E), "EditSelectAll");
    // Without a cell edited in place the in-cell methods do nothing.
    EXPECT_EQ(TKCatch([&] { TKExecuteCommand(r, nullptr, kSHMethodCellEditCopy, nullptr, 0, 0, 0); }).code,
              0u);
    // A dimension set reaches its handler.
    TKValue v = Fresh();
    TKValueSet(&v, 12, kTKValLong);
    EXPECT_EQ(TKCatch([&] { TKSetById(r, 0, kSHPropColumnWidth, &v, 0); }).code, 0u);
    // Column 1 is the first column of the range, and its width is read from the worksheet, not
    // through the property just set.
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), 12);
}

// What a set leaves on one sheet: every edge word and format code of the block around the
// range, the sizes and flags of its columns and rows, and the text the range's first cell
// offers.
struct SheetState {
    std::vector<uint32_t> edges, formats;
    std::vector<int32_t> sizes;
    std::vector<uint32_t> flags;
    std::string entry;
    // Compares every member, so a new field joins all the comparisons between sheets as soon as
    // State fills it.
    bool operator==(const SheetState&) const = default;
};

// Does the same work by id on sheet 0 and by direct call on sheet 1, and compares snapshots of the
// two. This only holds if both sheets start alike and every step is done on both.
class DispatchEqualsDirect : public RangeProps {
protected:
    // Takes columns and rows 0 to 7, while the ranges set in these tests cover columns 1 to 3 and
    // rows 1 to 4. A change that spills over the edge of the range is therefore caught too.
    SheetState State(uint16_t sheet)
    {
        SheetState s;
        for (uint32_t row = 0; row < 8; ++row)
            for (uint32_t column = 0; column < 8; ++column) {
                s.edges.push_back(SHBorderCellAt(cadb_->borderLayer, sheet, column, row)->word);
                s.formats.push_back(FormatAt(uint16_t(column), uint16_t(row), sheet));
            }
        // Columns come first, then rows, so sizes and flags each hold 16 entries: 0 to 7 for the
        // columns and 8 to 15 for the rows.
        for (SHDimensionList* list : {cadb_->columnList, cadb_->rowList})
            for (uint32_t i = 0; i < 8; ++i) {
                s.sizes.push_back(list->Size(sheet, i));
                s.flags.push_back(list->EntryAt(sheet, i)->flags);
            }
        char text[64];
        // Cell (1, 1) is the top left cell of the ranges under test, the one whose text a set of
        // the contents changes.
        const uint16_t cell[3] = {1, 1, sheet};
        SHCellEntryText(Range({1, 1, sheet, 1, 1, sheet}), cell, text, sizeof text);
        s.entry = text;
        return s;
    }
};

// Every case is set by id through dispatch on sheet 0 and by the direct call on sheet 1, over
// the same block after the same earlier cases; both sheets must then agree, and so must the
// value read back each way.
TEST_F(DispatchEqualsDirect, ForATableOfProperties)
{
    using Handler = std::function<void(SHcRange*, TKValue*, uint32_t id, uint16_t mode)>;
    // The table below keeps references to these handlers, so they are named objects that live as
    // long as it does.
    const Handler border = [](SHcRange* r, TKValue* v, uint32_t id, uint16_t mode) {
        SHRangeBorderProperty(r, v, id, mode);
    };
    const Handler contents = [](SHcRange* r, TKValue* v, uint32_t id, uint16_t mode) {
        SHRangeContentsProperty(r, v, id, mode);
    };
    // Reading and setting dimensions are two functions; this joins them under the one signature
    // the table needs and chooses by the mode.
    const Handler dimension = [](SHcRange* r, TKValue* v, uint32_t id, uint16_t mode) {
        if (mode == kSHModeGet)
            SHGetRangeDimProperty(r, v, id);
        else
            SHRangeDimSetProperty(r, v, id, mode);
    };
    // The order of the rows matters, since nothing is reset between them: the colour on no line
    // needs the inner lines removed just before, and showing columns or rows needs them hidden
    // first. A row put in the middle changes the ground for all that follow.
    const struct {
        const char* id;
        uint32_t property;
        uint8_t type;  // the value's type as the member table declares it
        uint32_t number;
        const char* text;  // a text value instead
        const Handler& handler;
    } cases[] = {
        {"grid lines", kSHPropGridBorderStyle, kTKValShort, 257, nullptr, border},
        {"outline double", kSHPropOutlineBorderStyle, kTKValShort, 258, nullptr, border},
        {"outline colour", kSHPropOutlineBorderColor, kTKValShort, 12, nullptr, border},
        {"inner none", kSHPropInnerBorderStyle, kTKValShort, 256, nullptr, border},
        {"colour on no line", kSHPropInnerBorderColor, kTKValShort, 40, nullptr, border},
        {"horizontal dashes", kSHPropHorizBorderStyle, kTKValShort, 261, nullptr, border},
        {"vertical thick", kSHPropVertBorderStyle, kTKValShort, 259, nullptr, border},
        {"vertical colour", kSHPropVertBorderColor, kTKValShort, 7, nullptr, border},
        {"left none", kSHPropLeftBorderStyle, kTKValShort, 256, nullptr, border},
        {"right colour", kSHPropRightBorderColor, kTKValShort, 95, nullptr, border},
        {"top thin", kSHPropTopBorderStyle, kTKValShort, 257, nullptr, border},
        {"bottom dotted", kSHPropBottomBorderStyle, kTKValShort, 264, nullptr, border},
        {"not a style", kSHPropBottomBorderStyle, kTKValShort, 300, nullptr, border},
        {"contents", kSHPropContents, kTKValText, 0, "+6*7", contents},
        {"row height", kSHPropRangeRowHeight, kTKValLong, 20, nullptr, dimension},
        {"column width", kSHPropColumnWidth, kTKValLong, 14, nullptr, dimension},
        {"aligned over columns", kSHPropAlignOverColumns, kTKValLong, 1, nullptr, dimension},
        {"row page break", kSHPropHorizontalPageBreak, kTKValLong, 1, nullptr, dimension},
        {"column page break", kSHPropVerticalPageBreak, kTKValLong, 1, nullptr, dimension},
        {"widths by default", kSHPropIsColumnWidthDefault, kTKValBool, 1, nullptr, dimension},
        {"heights fitted", kSHPropRowHeight, kTKValBool, 1, nullptr, dimension},
        {"columns hidden", kSHPropIsColumnHidden, kTKValLong, 1, nullptr, dimension},
        {"columns shown", kSHPropIsColumnHidden, kTKValLong, 0, nullptr, dimension},
        {"rows hidden", kSHPropIsRowHidden, kTKValLong, 1, nullptr, dimension},
        {"rows shown", kSHPropIsRowHidden, kTKValLong, 0, nullptr, dimension},
        {"the default style", kSHPropStyleName, kTKValText, 0, "Default", dimension},
    };
    for (const auto& c : cases) {
        // Each way gets a record of its own, so nothing a handler does to its value can reach the
        // other.
        TKValue byId = Fresh(), direct = Fresh();
        for (TKValue* v : {&byId, &direct}) {
            if (c.text)
                TKValueSetString(v, c.text, 0);
            else
                TKValueSet(v, c.number, c.type);
        }
        SHcRange* a = Range({1, 1, 0, 3, 4, 0});
        SHcRange* b = Range({1, 1, 1, 3, 4, 1});
        TKSetById(a, 0, c.property, &byId, 0);
        // The direct call needs Command around it, whereas the set by id is made bare, as dispatch
        // makes an undo step of its own.
        Command([&] { c.handler(b, &direct, c.property, kSHModeSet); });
        EXPECT_EQ(State(0), State(1)) << c.id;
        TKValue readById = Fresh(), readDirect = Fresh();
        TKInvokeById(a, 0, c.property, &readById, 0);
        c.handler(b, &readDirect, c.property, kSHModeGet);
        EXPECT_EQ(readById.type, readDirect.type) << c.id;
        EXPECT_EQ(readById.flags & kTKValMixed, readDirect.flags & kTKValMixed) << c.id;
        // Texts are compared by their characters, because two records with equal texts need not
        // have equal payloads.
        if (readById.type == kTKValText)
            EXPECT_STREQ(TKValueText(&readById), TKValueText(&readDirect)) << c.id;
        else
            EXPECT_EQ(readById.payload, readDirect.payload) << c.id;
        for (TKValue* v : {&byId, &direct, &readById, &readDirect}) TKValueClear(v);
    }
}

// The clear commands by id through the shell's member table and ClearByParts directly.
TEST_F(DispatchEqualsDirect, ClearByIdAndDirectly)
{
    VRDRegisterMemberTables();
    const struct {
        const char* id;
        // A sum of bits: 63 is 1 + 2 + 4 + 8 + 16 + 32, and so takes in both the data (1) and the
        // borders (8).
        int32_t parts;  // -1: no argument (the data alone)
    } cases[] = {{"borders", 8}, {"data", 1}, {"no argument", -1}, {"everything", 63}};
    for (const auto& c : cases) {
        // Both sheets are filled again before each case, because the case before has cleared some
        // or all of it, and a clear of empty cells would prove nothing.
        for (uint16_t sheet : {uint16_t(0), uint16_t(1)}) {
            SHcRange* r = Range({1, 1, sheet, 3, 4, sheet});
            Command([&] {
                SHRangeEnterData(Range({1, 1, sheet, 1, 1, sheet}), "+6*7", 0);
                SHSetRangeBorder(r, kSHPropGridBorderStyle, 258);
            });
        }
        TKValue parts = Fresh();
        // For -1 this value is never used: the command is told of 0 arguments and the direct call
        // gets a null pointer.
        TKValueSet(&parts, uint32_t(c.parts), kTKValShort);
        SHcRange* a = Range({1, 1, 0, 3, 4, 0});
        TKExecuteCommand(a, nullptr, kSHCmdClearParts, &parts, c.parts < 0 ? 0 : 1, 0, 0);
        SHcRange* b = Range({1, 1, 1, 3, 4, 1});
        Command([&] { SHRangeClearByParts(b, c.parts < 0 ? nullptr : &parts, 1); });
        EXPECT_EQ(State(0), State(1)) << c.id;
    }
    // The last case cleared everything, so the formula's text must be gone. Without this check,
    // two clears that both did nothing would still agree.
    EXPECT_EQ(State(0).entry, "");
    // ExtEditClear does nothing.
    SHcRange* a = Range({1, 1, 0, 3, 4, 0});
    // Puts lines back first, so that there is something the command could remove.
    Command([&] { SHSetRangeBorder(a, kSHPropGridBorderStyle, 258); });
    const SheetState before = State(0);
    TKExecuteCommand(a, nullptr, kSHCmdExtEditClear, nullptr, 0, 0, 0);
    EXPECT_EQ(State(0), before);
    VRDWithdrawMemberTables();
}

// With no line present, setting the colour makes two changes, and a single undo must take back
// both.
TEST_F(DispatchEqualsDirect, ASetByIdIsOneUndoStep)
{
    SHcRange* a = Range({1, 1, 0, 3, 4, 0});
    const SheetState before = State(0);
    TKValue v = Fresh();
    TKValueSet(&v, 12, kTKValShort);
    TKSetById(a, 0, kSHPropOutlineBorderColor, &v, 0);  // a thin line, then its colour
    // Makes sure the set had an effect; otherwise the comparison after the undo would pass for
    // nothing.
    ASSERT_NE(State(0), before);
    TKUndoPerform(nullptr);
    EXPECT_EQ(State(0), before);
}

TEST_F(DispatchEqualsDirect, RangeNameByIdAndDirectly)
{
    SHcRange* r = Range({0, 0, 0, 1, 1, 0});
    // Sets the name by either way; an empty text takes the name away.
    auto set = [&](const char* text, bool byId) {
        TKValue v = Fresh();
        TKValueSetString(&v, text, 0);
        if (byId)
            TKSetById(r, 0, kSHPropRangeName, &v, 0);
        else
            Command([&] { SHRangeNameProperty(r, &v, kSHModeSet); });
        TKValueClear(&v);
    };
    // Reads through dispatch whichever way the name was set, and gives an empty string both for no
    // text and for an empty one.
    auto name = [&] {
        TKValue v = Fresh();
        TKInvokeById(r, 0, kSHPropRangeName, &v, 0);
        std::string text = v.type == kTKValText && TKValueText(&v) ? TKValueText(&v) : "";
        TKValueClear(&v);
        return text;
    };
    // Each round ends without a name, so the second starts from the same state as the first.
    for (bool byId : {true, false}) {
        set("SALES", byId);
        EXPECT_EQ(name(), "SALES") << byId;
        set("", byId);
        EXPECT_EQ(name(), "") << byId;
        set("", byId);  // without a name nothing happens
        EXPECT_EQ(name(), "") << byId;
    }
    book_->flags |= 0x100;
    TKValue v = Fresh();
    TKInvokeById(r, 0, kSHPropRangeName, &v, 0);
    // Reading the name of a read-only workbook works and is marked with 0x8; only the set below is
    // refused.
    EXPECT_EQ(v.extra & 0xC, 0x8u);
    TKValueSetString(&v, "COSTS", 0);
    // TKCatch stands outside Command, so it receives the error after it has passed out of the
    // command.
    EXPECT_EQ(TKCatch([&] { Command([&] { SHRangeNameProperty(r, &v, kSHModeSet); }); }).code,
              uint32_t(kSHErrReadOnly));
    TKValueClear(&v);
    book_->flags &= ~0x100u;
    // The refused set must not have left COSTS behind. The flag is cleared first, so this is an
    // ordinary read.
    EXPECT_EQ(name(), "");
}

}  // namespace
