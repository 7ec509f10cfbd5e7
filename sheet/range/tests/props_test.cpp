// The Range trait's properties: the reader of row, column, format and style settings over a
// whole range with its mixed and state marks, the routing of calls to their handlers, and
// properties set and read through the kernel's dispatch by id giving what the direct calls
// give.
#include "core/formula/tests/english_texts.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "sheet/range/tests/range_fixture.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

class RangeProps : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        SHRangeRegisterMembers();
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
    }
    void TearDown() override
    {
        TKSetMainModule(previousMain_);
        SHRangeUnregisterMembers();
        RangeTest::TearDown();
    }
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

TEST_F(RangeProps, TheReaderAnswersForTheWholeRangeAndMarksWhatDiffers)
{
    Rows(2, 3, {kSHDimOwnSize | kSHDimExplicit, kSHDimOwnSize | kSHDimExplicit, SHRowUnitsToGru(20), 0});
    Rows(6, 6, {kSHDimPageBreak, kSHDimPageBreak, 0, 0});
    Columns(1, 1, {kSHDimOwnSize, kSHDimOwnSize, 14 * 120, 0});
    Columns(3, 3, {kSHDimHidden, kSHDimHidden, 0, 0});
    SetFormat(0, 0, 0x1000, 0x1000);

    const struct {
        const char* id;
        std::initializer_list<uint16_t> extent;
        uint32_t property;
        uint32_t value;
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
        {"fixed heights", {0, 2, 0, 0, 3, 0}, kSHPropIsRowHeightFitTallest, 0, false, false},
        {"fixed and fitted heights", {0, 3, 0, 0, 4, 0}, kSHPropIsRowHeightFitTallest, 0, true, false},
        {"aligned over columns", {0, 0, 0, 0, 0, 0}, kSHPropAlignOverColumns, 1, false, false},
        {"aligned first cell only", {0, 0, 0, 1, 0, 0}, kSHPropAlignOverColumns, 1, true, false},
    };
    for (const auto& c : cases) {
        TKValue v = Read(Range(c.extent), c.property);
        EXPECT_EQ(uint32_t(v.payload), c.value) << c.id;
        EXPECT_EQ((v.flags & kTKValMixed) != 0, c.mixed) << c.id;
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
        TKValueSet(&v, 77, kTKValLong);
        SHGetRangeDimProperty(r, &v, id);
        EXPECT_EQ(v.payload, 77u) << std::hex << id;
        EXPECT_EQ(v.type, kTKValLong);
    }
}

TEST_F(RangeProps, TheEnclosingTableIsFoundNextToTheRangeAndGrownToItsEdges)
{
    // A table at B2..D5 of sheet 0.
    for (uint16_t row = 1; row <= 4; ++row)
        for (uint16_t column = 1; column <= 3; ++column) ASSERT_EQ(Enter(column, row, "7"), 0u);
    auto table = [&](std::initializer_list<uint16_t> extent) {
        TKValue v = Fresh();
        SHGetRangeDimProperty(Range(extent), &v, kSHPropEnclosingTable);
        EXPECT_EQ(v.type, kTKValObject);
        std::array<uint16_t, 6> e{};
        if (TDcRange* found = SHRangeOf(reinterpret_cast<TKcObject*>(v.payload)))
            SHGetRangeExtent(found, e.data());
        TKValueClear(&v);
        return e;
    };
    using E = std::array<uint16_t, 6>;
    EXPECT_EQ(table({2, 2, 0, 2, 2, 0}), (E{1, 1, 0, 3, 4, 0})) << "a cell inside";
    EXPECT_EQ(table({2, 5, 0, 2, 5, 0}), (E{1, 1, 0, 3, 4, 0})) << "one row below its last row";
    EXPECT_EQ(table({9, 9, 0, 9, 9, 0}), (E{9, 9, 0, 9, 9, 0})) << "nothing around";
    EXPECT_EQ(table({2, 2, 0, 2, 2, 1}), (E{2, 2, 0, 2, 2, 1})) << "over two sheets";
    EXPECT_EQ(table({2, 2, 0, 9, 9, 0}), (E{2, 2, 0, 9, 9, 0})) << "the last corner finds nothing: not grown";
}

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

    book_->flags |= 0x100;
    TKValue locked = Fresh();
    TKInvokeById(r, 0, kSHPropIsColumnHidden, &locked, 0);
    EXPECT_EQ(locked.extra & 0xC, 0x8u);
    book_->flags &= ~0x100u;
}

TEST_F(RangeProps, MethodsRunByIdAndUnservedMembersAreRefused)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    TKExecuteCommand(r, nullptr, kSHMethodToggleOutline, nullptr, 0, 0, 0);
    uint32_t style = 0;
    EXPECT_EQ(SHGetRangeBorder(r, kSHPropOutlineBorderStyle, &style, true), 1u);
    EXPECT_EQ(style, kSHBorderThin);
    EXPECT_STREQ(TKCommandName(0x01181515), "SetGalleryStyle");
    EXPECT_STREQ(TKCommandName(0x0118151E), "EditSelectAll");
    // A named method that is not served raises; a dimension set reaches its handler.
    EXPECT_NE(TKCatch([&] { TKExecuteCommand(r, nullptr, 0x0118151E, nullptr, 0, 0, 0); }).code, 0u);
    TKValue v = Fresh();
    TKValueSet(&v, 12, kTKValLong);
    EXPECT_EQ(TKCatch([&] { TKSetById(r, 0, kSHPropColumnWidth, &v, 0); }).code, 0u);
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
    bool operator==(const SheetState&) const = default;
};

class DispatchEqualsDirect : public RangeProps {
protected:
    SheetState State(uint16_t sheet)
    {
        SheetState s;
        for (uint32_t row = 0; row < 8; ++row)
            for (uint32_t column = 0; column < 8; ++column) {
                s.edges.push_back(SHBorderCellAt(cadb_->borderLayer, sheet, column, row)->word);
                s.formats.push_back(FormatAt(uint16_t(column), uint16_t(row), sheet));
            }
        for (SHDimensionList* list : {cadb_->columnList, cadb_->rowList})
            for (uint32_t i = 0; i < 8; ++i) {
                s.sizes.push_back(list->Size(sheet, i));
                s.flags.push_back(list->EntryAt(sheet, i)->flags);
            }
        char text[64];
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
    struct Case {
        const char* id;
        uint32_t property;
        uint32_t number;  // a 16-bit style or colour
        const char* text;  // a text value instead
        std::function<void(SHcRange*, TKValue*)> direct;
    };
    auto border = [](uint32_t id) {
        return [id](SHcRange* r, TKValue* v) { SHRangeBorderProperty(r, v, id, kSHModeSet); };
    };
    auto contents = [](SHcRange* r, TKValue* v) {
        SHRangeContentsProperty(r, v, kSHPropContents, kSHModeSet);
    };
    const Case cases[] = {
        {"grid lines", kSHPropGridBorderStyle, 257, nullptr, border(kSHPropGridBorderStyle)},
        {"outline double", kSHPropOutlineBorderStyle, 258, nullptr, border(kSHPropOutlineBorderStyle)},
        {"outline colour", kSHPropOutlineBorderColor, 12, nullptr, border(kSHPropOutlineBorderColor)},
        {"inner none", kSHPropInnerBorderStyle, 256, nullptr, border(kSHPropInnerBorderStyle)},
        {"colour on no line", kSHPropInnerBorderColor, 40, nullptr, border(kSHPropInnerBorderColor)},
        {"horizontal dashes", kSHPropHorizBorderStyle, 261, nullptr, border(kSHPropHorizBorderStyle)},
        {"vertical thick", kSHPropVertBorderStyle, 259, nullptr, border(kSHPropVertBorderStyle)},
        {"vertical colour", kSHPropVertBorderColor, 7, nullptr, border(kSHPropVertBorderColor)},
        {"left none", kSHPropLeftBorderStyle, 256, nullptr, border(kSHPropLeftBorderStyle)},
        {"right colour", kSHPropRightBorderColor, 95, nullptr, border(kSHPropRightBorderColor)},
        {"top thin", kSHPropTopBorderStyle, 257, nullptr, border(kSHPropTopBorderStyle)},
        {"bottom dotted", kSHPropBottomBorderStyle, 264, nullptr, border(kSHPropBottomBorderStyle)},
        {"not a style", kSHPropBottomBorderStyle, 300, nullptr, border(kSHPropBottomBorderStyle)},
        {"contents", kSHPropContents, 0, "+6*7", contents},
    };
    for (const Case& c : cases) {
        TKValue byId = Fresh(), direct = Fresh();
        if (c.text) {
            TKValueSetString(&byId, c.text, 0);
            TKValueSetString(&direct, c.text, 0);
        } else {
            TKValueSet(&byId, c.number, kTKValShort);
            TKValueSet(&direct, c.number, kTKValShort);
        }
        SHcRange* a = Range({1, 1, 0, 3, 4, 0});
        SHcRange* b = Range({1, 1, 1, 3, 4, 1});
        TKSetById(a, 0, c.property, &byId, 0);
        Command([&] { c.direct(b, &direct); });
        EXPECT_EQ(State(0), State(1)) << c.id;
        TKValue readById = Fresh();
        TKInvokeById(a, 0, c.property, &readById, 0);
        TKValue readDirect = Fresh();
        if (c.text)
            SHRangeContentsProperty(b, &readDirect, c.property, kSHModeGet);
        else
            SHRangeBorderProperty(b, &readDirect, c.property, kSHModeGet);
        EXPECT_EQ(readById.type, readDirect.type) << c.id;
        EXPECT_EQ(readById.flags & kTKValMixed, readDirect.flags & kTKValMixed) << c.id;
        if (c.text)
            EXPECT_STREQ(TKValueText(&readById), TKValueText(&readDirect)) << c.id;
        else
            EXPECT_EQ(readById.payload, readDirect.payload) << c.id;
        for (TKValue* v : {&byId, &direct, &readById, &readDirect}) TKValueClear(v);
    }
}

TEST_F(DispatchEqualsDirect, ASetByIdIsOneUndoStep)
{
    SHcRange* a = Range({1, 1, 0, 3, 4, 0});
    const SheetState before = State(0);
    TKValue v = Fresh();
    TKValueSet(&v, 12, kTKValShort);
    TKSetById(a, 0, kSHPropOutlineBorderColor, &v, 0);  // a thin line, then its colour
    ASSERT_NE(State(0), before);
    TKUndoPerform(nullptr);
    EXPECT_EQ(State(0), before);
}

TEST_F(DispatchEqualsDirect, RangeNameByIdAndDirectly)
{
    SHcRange* r = Range({0, 0, 0, 1, 1, 0});
    auto set = [&](const char* text, bool byId) {
        TKValue v = Fresh();
        TKValueSetString(&v, text, 0);
        if (byId)
            TKSetById(r, 0, kSHPropRangeName, &v, 0);
        else
            Command([&] { SHRangeNameProperty(r, &v, kSHModeSet); });
        TKValueClear(&v);
    };
    auto name = [&] {
        TKValue v = Fresh();
        TKInvokeById(r, 0, kSHPropRangeName, &v, 0);
        std::string text = v.type == kTKValText && TKValueText(&v) ? TKValueText(&v) : "";
        TKValueClear(&v);
        return text;
    };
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
    EXPECT_EQ(v.extra & 0xC, 0x8u);
    TKValueSetString(&v, "COSTS", 0);
    EXPECT_EQ(TKCatch([&] { Command([&] { SHRangeNameProperty(r, &v, kSHModeSet); }); }).code,
              uint32_t(kSHErrReadOnly));
    TKValueClear(&v);
    book_->flags &= ~0x100u;
    EXPECT_EQ(name(), "");
}

}  // namespace
