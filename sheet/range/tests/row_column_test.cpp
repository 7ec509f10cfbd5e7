// Row and column settings of a range: heights and widths with their limits (0 hides), flags
// that turn on only for exactly 1 or for any non-zero value, rows kept at their height or
// fitted again, every worksheet of a range over several sheets, hiding refused for whole rows
// or columns and while the layout is locked (resets still work), and the corner coordinates.
#include "testsupport/range/format_fixture.h"

namespace {

// Sets row and column properties on ranges and checks the result in the row and column lists of
// the display database. Set wraps a number in a value and passes it to SHRangeDimSetProperty
// inside Try, whose return is the code raised or 0, so refusals are compared like any other
// result. RowUnits, RowFlags and ColumnFlags then read single entries back, by default on sheet 0.
// Hiding, fitting and resetting have calls of their own, which run through Try directly.
class RowColumn : public FormatTest {
protected:
    uint32_t Set(SHcRange* r, uint32_t id, uint32_t v)
    {
        TKValue value;
        TKValueInitRecord(&value);
        // The value is always stored as a long, so uint32_t(-1) in the cases below stands for a
        // negative height and must be refused.
        TKValueSet(&value, v, kTKValLong);
        return Try([&] { SHRangeDimSetProperty(r, &value, id, kSHModeSet); });
    }
    int32_t RowUnits(uint16_t row, uint16_t sheet = 0)
    {
        // The entry's size is worked out with the sheet's default size at hand and then turned
        // into the units that the height property takes, so a row set to 255 reads back as 255.
        return SHGruToRowUnits(
            SHDimEntrySize(cadb_->rowList->EntryAt(sheet, row), cadb_->rowList->DefaultSize(sheet), 1, 0));
    }
    uint32_t RowFlags(uint16_t row, uint16_t sheet = 0) { return cadb_->rowList->EntryAt(sheet, row)->flags; }
    uint32_t ColumnFlags(uint16_t column, uint16_t sheet = 0)
    {
        return cadb_->columnList->EntryAt(sheet, column)->flags;
    }
};

TEST_F(RowColumn, HeightsAndWidthsKeepTheirLimits)
{
    SHcRange* rows = Range({0, 2, 0, 0, 3, 0});
    // For each property the largest accepted value comes first and the refused ones after it, so
    // the sizes read after the loop also show that a refusal changes nothing: still 255 and 240.
    const struct {
        uint32_t id, value, code;
    } cases[] = {
        {kSHPropRangeRowHeight, 255, 0},
        {kSHPropRangeRowHeight, 256, kSHErrRowHeight},
        {kSHPropRangeRowHeight, uint32_t(-1), kSHErrRowHeight},
        {kSHPropColumnWidth, 240, 0},
        {kSHPropColumnWidth, 241, kSHErrColumnWidth},
        {kSHPropColumnWidth, uint32_t(-3), kSHErrColumnWidth},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Set(rows, c.id, c.value), c.code) << std::hex << c.id << " " << c.value;
    EXPECT_EQ(RowUnits(2), 255);
    EXPECT_EQ(RowFlags(3) & 0x1010000u, 0x1010000u) << "own size, kept height";
    EXPECT_EQ(SHColumnWidthChars(ws_, 0), 240);
    // 0 hides.
    EXPECT_EQ(Set(rows, kSHPropRangeRowHeight, 0), 0u);
    EXPECT_TRUE(RowFlags(2) & kSHDimHidden);
    EXPECT_EQ(Set(rows, kSHPropColumnWidth, 0), 0u);
    EXPECT_TRUE(ColumnFlags(0) & kSHDimHidden);
}

TEST_F(RowColumn, SomeFlagsTurnOnOnlyForOne)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    // Each 2 comes before its 1, while the flag is still clear, to show that 2 does not turn it
    // on. The hidden flags take any non-zero value, and the 0 after it must clear them again.
    const struct {
        uint32_t id, value;
        bool on;
    } cases[] = {
        {kSHPropAlignOverColumns, 2, false},    {kSHPropAlignOverColumns, 1, true},
        {kSHPropHorizontalPageBreak, 2, false}, {kSHPropHorizontalPageBreak, 1, true},
        {kSHPropVerticalPageBreak, 2, false},   {kSHPropVerticalPageBreak, 1, true},
        {kSHPropIsColumnHidden, 2, true},       {kSHPropIsColumnHidden, 0, false},
        {kSHPropIsRowHidden, 7, true},          {kSHPropIsRowHidden, 0, false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Set(r, c.id, c.value), 0u) << std::hex << c.id;
        bool on = false;
        switch (c.id) {
        case kSHPropAlignOverColumns:
            // The range covers columns and rows 1 to 2, so this reads its last cell, while the
            // page breaks are read at its first row and first column.
            on = FormatAt(2, 2) & 0x1000;
            break;
        case kSHPropHorizontalPageBreak:
            on = RowFlags(1) & kSHDimPageBreak;
            break;
        case kSHPropVerticalPageBreak:
            on = ColumnFlags(1) & kSHDimPageBreak;
            break;
        case kSHPropIsColumnHidden:
            on = (ColumnFlags(1) & kSHDimHidden) && (ColumnFlags(2) & kSHDimHidden);
            break;
        default:
            on = RowFlags(2) & kSHDimHidden;
            break;
        }
        EXPECT_EQ(on, c.on) << std::hex << c.id << " " << c.value;
    }
    EXPECT_FALSE(RowFlags(2) & kSHDimPageBreak) << "a page break goes before the first row only";
}

TEST_F(RowColumn, RowsKeepTheirHeightOrFollowTheirTextsAgain)
{
    SHcRange* r = Range({0, 0, 0, 0, 1, 0});
    // A height of 40 makes the return to the default visible. The 0 given to kSHPropRowHeight next
    // is a choice not to fit, whereas 0 for kSHPropRangeRowHeight would hide the rows.
    ASSERT_EQ(Set(r, kSHPropRangeRowHeight, 40), 0u);
    // Not fitted: the rows are marked fixed and take the default height.
    ASSERT_EQ(Set(r, kSHPropRowHeight, 0), 0u);
    EXPECT_TRUE(RowFlags(0) & kSHDimExplicit);
    EXPECT_EQ(RowUnits(0), SHDefaultRowHeightChars(ws_));
    // Fitted again: FitTallest clears the mark and keeps no default height of its own.
    ASSERT_EQ(Set(r, kSHPropRangeRowHeight, 40), 0u);
    ASSERT_EQ(Try([&] { SHRangeFitTallest(r); }), 0u);
    EXPECT_FALSE(RowFlags(0) & kSHDimExplicit);
    EXPECT_EQ(RowUnits(1), SHGruToRowUnits(cadb_->rowList->DefaultSize(0)));
    // A reset goes back to the default height, and its undo to the row's own.
    ASSERT_EQ(Set(r, kSHPropRangeRowHeight, 30), 0u);
    TKUndoStep* step = nullptr;
    // Try hands out the undo step of this one command, so performing it takes back only the reset
    // and gives 30, not the earlier 40.
    ASSERT_EQ(Try([&] { SHRangeResetRowHeight(r); }, &step), 0u);
    EXPECT_EQ(RowUnits(0), SHGruToRowUnits(cadb_->rowList->DefaultSize(0)));
    TKUndoPerform(step);
    EXPECT_EQ(RowUnits(0), 30);
}

TEST_F(RowColumn, EveryWorksheetOfTheRangeChanges)
{
    SHcRange* r = Range({3, 0, 1, 4, 0, 2});
    ASSERT_EQ(Set(r, kSHPropColumnWidth, 20), 0u);
    // The range spans sheets 1 and 2, so sheet 0 must keep its width of 9. The reset is checked on
    // column 4, the range's other column.
    for (uint16_t s : {0, 1, 2}) EXPECT_EQ(SHColumnWidthChars(sheets_[s], 3), s == 0 ? 9 : 20) << s;
    ASSERT_EQ(Try([&] { SHRangeResetColumnWidth(r); }), 0u);
    for (uint16_t s : {1, 2}) EXPECT_EQ(SHColumnWidthChars(sheets_[s], 4), 9) << s;
}

TEST_F(RowColumn, HidingIsRefusedForWholeLinesAndALockedLayout)
{
    SHcRange* wholeRows = Range({0, 4, 0, 255, 5, 0});
    SHcRange* wholeColumns = Range({2, 0, 0, 2, 65535, 0});
    // Rows 4 to 5 over columns 0 to 255 take in every column, so hiding their columns would leave
    // none; column 2 over all 65536 rows is the same case for rows. Hiding only those two rows is
    // allowed.
    EXPECT_EQ(Try([&] { SHRangeHideColumns(wholeRows); }), uint32_t(kSHErrAllColumnsHidden));
    EXPECT_EQ(Try([&] { SHRangeHideRows(wholeColumns); }), uint32_t(kSHErrAllRowsHidden));
    EXPECT_EQ(Try([&] { SHRangeHideRows(wholeRows); }), 0u);
    EXPECT_TRUE(RowFlags(5) & kSHDimHidden);

    SHcRange* r = Range({1, 1, 0, 1, 1, 0});
    // The width is changed before the layout is locked, so that the reset under the lock has
    // something to put back: 20 returns to 9.
    ASSERT_EQ(Set(r, kSHPropColumnWidth, 20), 0u);
    book_->flags |= 0x100;
    EXPECT_EQ(Try([&] { SHRangeHideColumns(r); }), uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Try([&] { SHRangeUnhideRows(r); }), uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Set(r, kSHPropColumnWidth, 12), uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Try([&] { SHRangeResetColumnWidth(r); }), 0u);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), 9);
    // Only the lock bit is cleared. The checks made under the lock are EXPECTs, which do not leave
    // the test on failure, so this line is still reached.
    book_->flags &= ~0x100u;
}

TEST_F(RowColumn, StylesByNameAndCorners)
{
    SHcRange* r = Range({1, 1, 0, 2, 3, 0});
    TKValue name;
    TKValueInitRecord(&name);
    TKValueSetString(&name, "No such style", 0);
    EXPECT_EQ(Try([&] { SHRangeDimSetProperty(r, &name, kSHPropStyleName, kSHModeSet); }),
              uint32_t(kSHErrNoSuchStyle));
    TKValueClear(&name);

    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The flag 1 sums the sizes before cell 1, 1, which gives the upper left corner; the 0 below
    // sums through cell 2, 3, which gives the lower right.
    SHCellOffset(ws_, &x0, &y0, 1, 1, 1, 0);
    SHCellOffset(ws_, &x1, &y1, 2, 3, 0, 0);
    const struct {
        uint32_t id;
        int32_t expected;
    } corners[] = {
        {kSHPropUpperLeftX, x0}, {kSHPropUpperLeftY, y0}, {kSHPropLowerRightX, x1}, {kSHPropLowerRightY, y1}};
    for (const auto& c : corners) {
        TKValue v;
        TKValueInitRecord(&v);
        SHRangeCornerProperty(r, &v, c.id, kSHModeGet);
        EXPECT_EQ(TKValueLong(&v), c.expected) << std::hex << c.id;
        // A fresh value shows that set mode writes nothing into it: it must still be marked empty
        // after the call.
        TKValue untouched;
        TKValueInitRecord(&untouched);
        SHRangeCornerProperty(r, &untouched, c.id, kSHModeSet);
        EXPECT_EQ(untouched.flags, kTKValEmpty) << "only reads";
    }
    // Makes sure that the corners compared above really differ, as equal offsets would let a
    // mixed-up corner pass.
    EXPECT_LT(x0, x1);
    EXPECT_LT(y0, y1);
}

}  // namespace
