// The worksheet over a document's display database and cells: the positions and sizes its
// geometry answers over sized, hidden and outlined rows and columns, sizing and hiding over the
// sheet or its group with the refusal to hide everything, cell-pointer moves to the ends of
// data over gaps and hidden columns, the current region, and the sheet services it answers.
#include "cellengine/cedoc.h"
#include "cellengine/celabel.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmworksheet.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "platform/gfx/gfxmapping.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/sheets_fixture.h"

#include <vector>

namespace {

// Six sheets leave room for a group of sheets 2 to 4 with ungrouped neighbours on both sides.
constexpr uint32_t kSheets = 6;

// Hears a worksheet's notices to its views.
struct ViewProbe final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        // The data is read as a size notice under these two codes alone, so the test of the code
        // must come before the cast. The notice is copied, which lets a test read it after the
        // sender has returned.
        if (code == kSHMsgColumnsChanged || code == kSHMsgRowsChanged)
            sized.push_back({code, *reinterpret_cast<const SHSizeNotice*>(data)});
        return 0;
    }
    struct Sized {
        uint32_t code;
        SHSizeNotice notice;
    };
    std::vector<Sized> sized;
};

class Worksheet : public SheetsTest {
protected:
    Worksheet() : SheetsTest(kSheets, kSheets, false) {}
    // Fills a cell; the tests care that it holds data, not which number. A failed assertion here
    // ends this helper but not the test that called it.
    void Number(uint32_t column, uint32_t row, uint32_t sheet = 0)
    {
        double v = 1;
        ASSERT_EQ(CMPutNumber(CMAddrMake(column, row, sheet), &v), 0u);
    }
    // Writes the hidden flag straight into the dimension list, past SHHideColumns and SHHideRows,
    // so neither their refusal to hide everything nor a cell-pointer move comes into play.
    void Hide(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last)
    {
        list->BandApply(sheet, first, sheet, last, {kSHDimHidden, kSHDimHidden, 0, 0}, false);
    }
};

// The columns end up as 0 and 1 at the default 1080, 2 to 4 at 2400, 5 to 9 hidden, 10 at 120 and
// the rest at 1080. Rows 3 and 4 are hidden, and rows 10 to 12 carry outline level 2.
TEST_F(Worksheet, GeometryAnswersPositionsAndSizesOverSizedHiddenAndOutlinedEntries)
{
    const int32_t w = 9 * 120;  // the default column width
    // The arguments run from sheet and first entry to sheet and last entry; the third value in the
    // braces is the size, here 20 characters of 120 units.
    cadb_->columnList->BandApply(0, 2, 0, 4, {0x1010000, 0x10000, 20 * 120, 0}, false);
    Hide(cadb_->columnList, 0, 5, 9);
    cadb_->columnList->BandApply(0, 10, 0, 10, {0x1010000, 0x10000, 120, 0}, false);
    // Column 1 gets an outline level but keeps its width: a level alone must not change any
    // position below.
    cadb_->columnList->BandApply(0, 1, 0, 1, {0x8FFFF, kSHDimLevelPresent | 1, 0, 0}, false);
    Hide(cadb_->rowList, 0, 3, 4);
    cadb_->rowList->BandApply(0, 10, 0, 12, {0x8FFFF, kSHDimLevelPresent | 2, 0, 0}, false);

    // Distance 4560 is 1080 + 1080 + 2400, the left edge of column 3. At 9360 the visible columns
    // up to 4 are used up, and the answer is hidden column 5 with the width 2400 of the run before
    // it. One unit more lands in column 10.
    const struct {
        int32_t distance;
        uint32_t column;
        int32_t remainder, width;
    } columns[] = {
        {0, 0, 0, w},
        {w - 1, 0, w - 1, w},
        {w, 1, 0, w},
        {2 * w + 2400, 3, 0, 2400},
        {2 * w + 3 * 2400, 5, 0, 2400},  // the end of the walked runs: the hidden column after them
        {2 * w + 3 * 2400 + 1, 10, 1, 120},  // hidden columns are skipped
        {2 * w + 3 * 2400 + 120, 11, 0, 120},  // the width of the run walked last
    };
    for (const auto& c : columns) {
        uint32_t column = 0;
        // Starting from -1 shows that an expected remainder of 0 was really written.
        int32_t remainder = -1, width = -1;
        SHDistanceToColumn(ws_, c.distance, &column, &remainder, &width, true);
        EXPECT_EQ(column, c.column) << c.distance;
        EXPECT_EQ(remainder, c.remainder) << c.distance;
        EXPECT_EQ(width, c.width) << c.distance;
    }
    uint32_t column = 0;
    int32_t remainder = 0, width = 0;
    SHDistanceToColumn(ws_, 1 << 30, &column, &remainder, &width, true);
    // A distance beyond the sheet's right edge ends at the last column instead of failing.
    EXPECT_EQ(column, 255u);

    // Rows follow the display context's mapping; hidden rows are skipped.
    WGLHCTX ctx = SHWorksheetContext(ws_);
    int32_t h = cadb_->rowList->DefaultSize(0);
    uint32_t row = 0;
    int32_t height = 0;
    SHDistanceToRow(ws_, 3 * h, &row, &remainder, &height, true);
    // As with columns, a distance that ends exactly where the visible run ends gives the hidden
    // entry after it, row 3; half a row further, rows 3 and 4 are skipped and row 5 answers.
    EXPECT_EQ(row, 3u);
    EXPECT_EQ(remainder, 0);
    SHDistanceToRow(ws_, 3 * h + h / 2, &row, &remainder, &height, true);
    EXPECT_EQ(row, 5u);
    // Rows go through the context's mapping, so the remainder is allowed to be off by rounding.
    EXPECT_NEAR(remainder, h / 2, 20);
    EXPECT_EQ(height, h);
    SHDistanceToRow(ws_, 1 << 30, &row, &remainder, &height, true);
    EXPECT_EQ(row, 65535u);

    auto map = [&](int32_t v, uint32_t mode) { return WGLMapGRULogRel(ctx, v, mode); };
    // Each column is mapped by itself and the results are added. Mapping the sum of 9480 once
    // could round differently, so the expected value is built in the same way. The five hidden
    // columns add nothing.
    EXPECT_EQ(SHColumnsWidth(ws_, ctx, 0, 10), 2 * map(w, 5) + 3 * map(2400, 5) + map(120, 5));
    EXPECT_EQ(SHColumnsWidth(ws_, ctx, 6, 8), 0);
    EXPECT_EQ(SHRowsHeight(ws_, ctx, 0, 5), 4 * map(h, 9));
    uint32_t zeros = 0;
    // Unmapped, the same columns give 2160 + 7200 + 120 = 9480, and the five hidden ones are
    // counted in zeros.
    EXPECT_EQ(SHSumDimensions(cadb_->columnList, 0, 0, 10, &zeros, 0), 2 * w + 3 * 2400 + 120);
    EXPECT_EQ(zeros, 5u);
    // Of columns 250 to 300 only 250 to 255 exist, six columns of 1080.
    EXPECT_EQ(SHSumDimensions(cadb_->columnList, 0, 250, 300, &zeros, 0), 6 * w);  // clamped to the list
    EXPECT_EQ(SHColumnWidthChars(ws_, 3), 20);
    EXPECT_EQ(SHColumnWidthChars(ws_, 6), 0);
    EXPECT_EQ(SHDefaultColumnWidthChars(ws_), 9);
    EXPECT_EQ(SHColumnWidth(ws_, ctx, 7), 0);

    int32_t size = 0;
    EXPECT_TRUE(SHDimUniformSize(cadb_->columnList, 0, 2, 0, 9, &size));  // hidden ones do not count
    EXPECT_EQ(size, 2400);
    // Column 10, at 120, joins the range and breaks the uniform 2400.
    EXPECT_FALSE(SHDimUniformSize(cadb_->columnList, 0, 2, 0, 10, &size));
    uint32_t flags = 0;
    EXPECT_TRUE(SHDimUniformFlags(cadb_->rowList, 0, 10, 0, 12, 0x8FFFF, &flags));
    EXPECT_EQ(flags, kSHDimLevelPresent | 2);
    // Row 9 has no outline level, so including it makes the flags differ.
    EXPECT_FALSE(SHDimUniformFlags(cadb_->rowList, 0, 9, 0, 12, 0x8FFFF, &flags));

    EXPECT_EQ(SHDimHighestLevel(cadb_->rowList, 0, 0, 65535), 2u);
    // The range starts after the outlined rows and runs past the last row; the end beyond the list
    // is tolerated and no level is found.
    EXPECT_EQ(SHDimHighestLevel(cadb_->rowList, 0, 13, 70000), 0u);
    int32_t bars[2] = {};
    SHOutlineBarSize(ws_, ctx, bars);
    // A bar has one step more than the highest level: row level 2 gives three steps of 170 across,
    // and column level 1 gives two steps down.
    EXPECT_EQ(bars[0], 3 * map(170, 5));
    EXPECT_EQ(bars[1], 2 * map(170, 9));
    EXPECT_EQ(SHOutlineLevel(ws_, true, 11), 2u);
    EXPECT_EQ(SHOutlineLevel(ws_, false, 0), 0u);

    const struct {
        uint32_t column, row, visible;
    } cells[] = {{2, 2, 1}, {6, 2, 0}, {2, 3, 0}, {10, 5, 1}};
    for (const auto& c : cells) EXPECT_EQ(SHCellVisible(ws_, c.column, c.row, false), c.visible);
    uint32_t c = 9, r = 4;
    // The search goes back towards the origin: from hidden column 9 to 4 and from hidden row 4 to
    // 2.
    SHLastVisibleCell(ws_, &c, &r);
    EXPECT_EQ(c, 4u);
    EXPECT_EQ(r, 2u);
    // Done last, because once the sheet is hidden its cells count as invisible whatever their rows
    // and columns.
    SHSetSheetHidden(ws_, 1);
    EXPECT_EQ(SHCellVisible(ws_, 2, 2, false), 0u);
}

// With no range attached there is no sheet to ask, so flags and widths come from the display
// context's and the lists' defaults. Distance 3245 is three columns of 1080 and 5 left over.
TEST_F(Worksheet, AWorksheetWithoutOwnRangeWorksOnDefaults)
{
    auto* loose = new (kTKAllocUnmanaged, kTKGeneralPool) SHcMVDS(0, nullptr, cadb_, doc_, 0);
    EXPECT_EQ(loose->CurrentSheet(), kSHNoSheet);
    EXPECT_EQ(SHCurSheetFlags(loose), cadb_->displayContext->displayOptions);
    EXPECT_EQ(SHCurSheetOpt10(loose), 0u);
    uint32_t column = 0;
    int32_t remainder = 0, width = 0;
    SHDistanceToColumn(loose, 3 * 9 * 120 + 5, &column, &remainder, &width, true);
    EXPECT_EQ(column, 3u);
    EXPECT_EQ(remainder, 5);
    EXPECT_EQ(SHColumnWidthChars(loose, 7), 9);
    delete loose;
}

// A worksheet's records name it through its token: the oldest step dropped after the worksheet
// went (the log keeps one undoable step) runs their release without touching its memory.
TEST_F(Worksheet, TheOldestStepDroppedAfterItsWorksheetWentTouchesNothing)
{
    auto* gone = new (kTKAllocUnmanaged, kTKGeneralPool) SHcMVDS(0, nullptr, cadb_, doc_, 0);
    const SHCellRange cell{2, 3, 0, 2, 3, 0};
    // The step records the cell pointer of a worksheet that is deleted while the step is still in
    // the log.
    TKUndoStep* first = Command([&] { gone->SetCellPointer(&cell, kTKUndoMode); });
    ASSERT_EQ(TKUndoNewestStep(), first);
    delete gone;
    const uint32_t column = ws_->cellPointer.firstColumn, row = ws_->cellPointer.firstRow;
    // This second step pushes the first one out of the log, and the release of the first step's
    // records runs after their worksheet is gone.
    TKUndoStep* second = Command([&] { ws_->SetCellPointer(&cell, kTKUndoMode); });
    EXPECT_EQ(TKUndoNewestStep(), second);
    EXPECT_EQ(second->prev, nullptr) << "the step of the deleted worksheet was dropped";
    // The surviving step still works: undoing it puts the cell pointer back where it was before
    // the command.
    TKUndoPerform(second);
    EXPECT_EQ(ws_->cellPointer.firstColumn, column);
    EXPECT_EQ(ws_->cellPointer.firstRow, row);
}

TEST_F(Worksheet, PaneRecordsAreAddedAndRemovedForTheViews)
{
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(SHPaneAdd(ws_, {i * 10, i * 20, {}, uint32_t(i)}), uint32_t(i));
    SHPaneRemove(ws_, 2);
    // An index past the end is ignored, so five of the six records remain. The later ones moved
    // down by one: index 2 now holds the record with flags 3, and index 4 the one whose first
    // position is 50.
    SHPaneRemove(ws_, 9);
    ASSERT_EQ(SHPaneCount(ws_), 5u);
    EXPECT_EQ(SHPaneAt(ws_, 2)->flags, 3u);
    EXPECT_EQ(SHPaneAt(ws_, 4)->first, 50);
    EXPECT_EQ(SHPaneAt(ws_, 5), nullptr);
}

TEST_F(Worksheet, SizingAndHidingSpanTheGroupAndRefuseToHideEverything)
{
    // Hiding every column is refused before anything changes; all but one is not.
    TKCaught failed = TKCatch([&] { Command([&] { SHHideColumns(ws_, 0, 255); }); });
    EXPECT_EQ(failed.code, uint32_t(kSHErrAllColumnsHidden));
    // The refusal came before any column was touched, so even the first one of the range is still
    // visible.
    EXPECT_EQ(SHCellVisible(ws_, 0, 0, false), 1u);
    // Column 255 stays visible, which is enough for the command to be accepted.
    EXPECT_FALSE(TKCatch([&] { Command([&] { SHHideColumns(ws_, 0, 254); }); }));
    EXPECT_EQ(SHCellVisible(ws_, 254, 0, false), 0u);
    EXPECT_EQ(SHCellVisible(ws_, 255, 0, false), 1u);
    // Column 255 is the last one showing, so hiding it by a width of 0 meets the same refusal as
    // hiding all columns at once.
    EXPECT_EQ(TKCatch([&] { Command([&] { SHSetColumnWidth(ws_, 255, 255, 0); }); }).code,
              uint32_t(kSHErrAllColumnsHidden));  // a width of 0 hides
    // The cell pointer left a hidden cell.
    EXPECT_EQ(ws_->cellPointer.firstColumn, 255u);
    EXPECT_EQ(TKCatch([&] { Command([&] { SHHideRows(ws_, 0, 65535); }); }).code,
              uint32_t(kSHErrAllRowsHidden));
    Command([&] { SHUnhideColumns(ws_, 0, 254); });

    // A width given to a sheet of a group goes to every sheet of it, not beyond.
    cadb_->GroupSheets(2, 4, 2);
    // The command goes to sheet 3, and the loop below finds 1800 on sheets 2, 3 and 4 and the old
    // 1080 on the others.
    Command([&] { SHSetColumnWidth(sheets_[3], 1, 1, 15); });
    for (uint32_t s = 0; s < kSheets; ++s)
        EXPECT_EQ(cadb_->columnList->Size(s, 1), s >= 2 && s <= 4 ? 15 * 120 : 9 * 120) << s;
    // Sheet 5 is outside the group: it takes 480 alone, and sheet 4 keeps its 1800.
    Command([&] { SHSetColumnWidth(sheets_[5], 1, 1, 4); });
    EXPECT_EQ(cadb_->columnList->Size(5, 1), 4 * 120);
    EXPECT_EQ(cadb_->columnList->Size(4, 1), 15 * 120);

    // Heights in character units; undo gives back the size.
    TKUndoStep* step = Command([&] { SHSetRowHeight(ws_, 7, 7, 2); });
    EXPECT_EQ(cadb_->rowList->Size(0, 7), SHCharsToUnits(SHWorksheetContext(ws_), 2));
    // A height set by hand marks the row as explicit, which tells it from a row at the default
    // height.
    EXPECT_TRUE(cadb_->rowList->EntryAt(0, 7)->flags & kSHDimExplicit);
    TKUndoPerform(step);
    EXPECT_EQ(cadb_->rowList->Size(0, 7), cadb_->rowList->DefaultSize(0));
    Command([&] { SHSetColumnWidth(ws_, 8, 8, 3); });
    // After the reset, column 8 has no width of its own, so it shows 1080 now and follows the
    // sheet's default to 1440 after the next command. Sheet 1 keeps its own default.
    Command([&] { SHResetColumnWidth(ws_, 8, 8); });
    EXPECT_EQ(cadb_->columnList->Size(0, 8), 9 * 120);
    Command([&] { SHSetDefaultColumnWidth(ws_, 12); });
    EXPECT_EQ(cadb_->columnList->Size(0, 8), 12 * 120);
    EXPECT_EQ(cadb_->columnList->Size(1, 8), 9 * 120);
}

TEST_F(Worksheet, ViewsHearOfSizeChangesOnlyWhenATotalMoved)
{
    ViewProbe probe;
    ws_->AddLink(&probe, kSHMsgColumnsChanged, 0);
    // Two columns go from 1080 to 1440 each, so their total moves from 2160 to 2880. The views
    // hear one notice before the change, phase 0, and one after it, phase 1.
    Command([&] { SHSetColumnWidth(ws_, 3, 4, 12); });
    ASSERT_EQ(probe.sized.size(), 2u);
    EXPECT_EQ(probe.sized[0].notice.phase, 0u);
    EXPECT_EQ(probe.sized[1].notice.phase, 1u);
    EXPECT_EQ(probe.sized[1].notice.first, 3u);
    EXPECT_EQ(probe.sized[1].notice.last, 4u);
    probe.sized.clear();
    Command([&] { SHSetColumnWidth(ws_, 3, 4, 12); });  // the same total: only the notice before
    ASSERT_EQ(probe.sized.size(), 1u);
    EXPECT_EQ(probe.sized[0].notice.phase, 0u);
    probe.sized.clear();
    Command([&] { SHSetColumnWidth(sheets_[1], 3, 4, 7); });  // another sheet
    EXPECT_TRUE(probe.sized.empty());

    // The display database loaded again: the worksheet hears its new lists.
    TKUndoTerminate();
    // The undo log is ended and made anew before the load, so the steps recorded so far are gone
    // when the lists are replaced.
    TKUndoCreate();
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive writer(kTKModeNotNew);
    writer.Open(&stream, kTKArchiveWriting);
    TKArchiveRecord out{0, 1, nullptr, &writer, nullptr, nullptr};
    cadb_->Save(&out);
    writer.Close();
    // The writer is closed first; then the stream is rewound so that the reader starts at the
    // first byte.
    stream.Seek(0, 0);
    TKcStreamArchive reader(kTKModeNotNew);
    reader.Open(&stream, kTKArchiveReading);
    TKArchiveRecord in{0, 1, &reader, nullptr, nullptr, nullptr};
    cadb_->Load(&in);
    // The worksheet and its renderer hold pointers into the display database. After a load both
    // must point to the new lists, and the saved width of 12 characters must show through them.
    EXPECT_EQ(ws_->columnList, cadb_->columnList);
    ASSERT_NE(ws_->renderer, nullptr);
    EXPECT_EQ(ws_->renderer->formatLayer, cadb_->formatLayer);
    EXPECT_EQ(SHColumnWidthChars(ws_, 3), 12);
    // The link made before the load still works: changing the width from 12 to 2 again brings both
    // notices.
    Command([&] { SHSetColumnWidth(ws_, 3, 3, 2); });
    EXPECT_EQ(probe.sized.size(), 2u);
    // The probe lives on this function's stack while the worksheet lives on, so its links must go
    // before it does.
    probe.ReleaseLinks();
}

TEST_F(Worksheet, TheCellPointerMovesToTheEndsOfDataOverGapsAndHiddenColumns)
{
    // B2:D4 and B6, then F2 after a gap; a column of the data's right lies hidden later.
    for (uint32_t c = 1; c <= 3; ++c)
        for (uint32_t r = 1; r <= 3; ++r) Number(c, r);
    Number(1, 5);
    Number(5, 1);
    struct Case {
        // The returned value is the number of steps that could not be made. From row 2, five steps
        // up make two and leave three.
        const char* name;
        uint32_t column, row, code, count;
        uint32_t toColumn, toRow, left;
    };
    // With no view attached, a page is 20 rows or 8 columns. End right goes from column 1 to the
    // block's edge at 3, then over the gap to 5, then to 255. End of data joins the last column,
    // from F2, with the last row, from B6, though that cell itself is blank. Code 13 moves nothing
    // and returns the whole count.
    const Case cases[] = {
        {"left from A", 0, 0, kSHMoveLeft, 3, 0, 0, 3},
        {"right", 0, 0, kSHMoveRight, 2, 2, 0, 0},
        {"up past the top", 4, 2, kSHMoveUp, 5, 4, 0, 3},
        {"page down", 0, 10, kSHMovePageDown, 1, 0, 30, 0},
        {"page right", 0, 0, kSHMovePageRight, 2, 16, 0, 0},
        {"home", 7, 9, kSHMoveHome, 1, 0, 0, 0},
        {"end right in data", 1, 1, kSHMoveEndRight, 1, 3, 1, 0},
        {"end right over the gap", 3, 1, kSHMoveEndRight, 1, 5, 1, 0},
        {"end right past the data", 5, 1, kSHMoveEndRight, 1, 255, 1, 0},
        {"end down twice", 1, 1, kSHMoveEndDown, 2, 1, 5, 0},
        {"end left to home", 3, 2, kSHMoveEndLeft, 3, 0, 2, 1},
        {"end of data", 0, 0, kSHMoveEndOfData, 1, 5, 5, 0},
        {"nothing", 2, 2, 13, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        uint32_t column = c.column, row = c.row, sheet = 0;
        uint32_t left = SHMoveCell(ws_, &column, &row, &sheet, c.code, c.count);
        EXPECT_EQ(column, c.toColumn) << c.name;
        EXPECT_EQ(row, c.toRow) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(sheet, 0u) << c.name;
    }
    // Hidden columns are stepped over, and an edge that lands on one moves on.
    Hide(cadb_->columnList, 0, 5, 9);
    uint32_t column = 4, row = 0, sheet = 0;
    // Columns 5 to 9 are hidden, so a single step from column 4 arrives at 10 and counts as one.
    EXPECT_EQ(SHMoveCell(ws_, &column, &row, &sheet, kSHMoveRight, 1), 0u);
    EXPECT_EQ(column, 10u);
    column = 3, row = 1;
    // The next data to the right is in column 5, now hidden, so the move goes on to the first
    // visible column after it.
    SHMoveCell(ws_, &column, &row, &sheet, kSHMoveEndRight, 1);
    EXPECT_EQ(column, 10u);
    // Within a view's bounds: not left of the titles, home after them.
    SHViewBounds bounds{2, 3, 4, 5, 100, 1000, 0, 0};
    // The worksheet keeps a pointer to this local variable, so it must be cleared before the test
    // ends.
    ws_->view = &bounds;
    column = 4, row = 8;
    // The bounds let the pointer go no further left than column 2: two of the five steps are made
    // and three are left. Home then goes to column 4, row 5 rather than to the sheet's first cell.
    EXPECT_EQ(SHMoveCell(ws_, &column, &row, &sheet, kSHMoveLeft, 5), 3u);
    EXPECT_EQ(column, 2u);
    EXPECT_EQ(SHMoveCell(ws_, &column, &row, &sheet, kSHMoveHome, 1), 0u);
    EXPECT_EQ(column, 4u);
    EXPECT_EQ(row, 5u);
    ws_->view = nullptr;
}

TEST_F(Worksheet, SheetMovesSkipHiddenSheets)
{
    SHSetSheetHidden(sheets_[1], 1);
    SHSetSheetHidden(sheets_[2], 1);
    uint32_t column = 0, row = 0, sheet = 0;
    // Hidden sheets 1 and 2 are passed over and do not use up a step.
    EXPECT_EQ(SHMoveCell(ws_, &column, &row, &sheet, kSHMoveNextSheet, 1), 0u);
    EXPECT_EQ(sheet, 3u);
    sheet = 5;
    // Sheet 5 is the last one, so neither step can be made and both are returned.
    EXPECT_EQ(SHMoveCell(sheets_[5], &column, &row, &sheet, kSHMoveNextSheet, 2), 2u);
    EXPECT_EQ(sheet, 5u);
    EXPECT_EQ(SHMoveCell(sheets_[5], &column, &row, &sheet, kSHMovePrevSheet, 2), 0u);
    EXPECT_EQ(sheet, 3u);
    SHSetSheetHidden(sheets_[0], 1);
    // With sheets 0 to 2 hidden, the first sheet means the first visible one.
    EXPECT_EQ(SHMoveCell(sheets_[5], &column, &row, &sheet, kSHMoveFirstSheet, 1), 0u);
    EXPECT_EQ(sheet, 3u);
    // The next sheet with data, over a hidden one.
    Number(4, 4, 2);
    Number(4, 4, 4);
    column = 4, row = 4, sheet = 3;
    EXPECT_EQ(SHMoveCell(sheets_[3], &column, &row, &sheet, kSHMoveNextDataSheet, 1), 0u);
    EXPECT_EQ(sheet, 4u);
}

// The block is columns 1 to 3 by rows 1 to 3. The cell at column 4, row 2 widens it to column 4,
// while the empty column 5 keeps out the cell in column 6 and the empty rows 4 to 6 keep out the
// one in row 7.
TEST_F(Worksheet, TheCurrentRegionIsTheBlockOfDataAroundACell)
{
    for (uint32_t c = 1; c <= 3; ++c)
        for (uint32_t r = 1; r <= 3; ++r) Number(c, r);
    Number(4, 2);  // E3 continues the cell's row
    Number(6, 1);  // G2 lies beyond a gap
    Number(1, 7);
    SHCellRange region{};
    ASSERT_TRUE(SHCurrentRegion(ws_, 2, 2, &region));
    EXPECT_EQ(region.firstColumn, 1u);
    EXPECT_EQ(region.firstRow, 1u);
    EXPECT_EQ(region.lastColumn, 4u);
    EXPECT_EQ(region.lastRow, 3u);
    EXPECT_EQ(region.firstSheet, 0u);
    // A filled cell with no filled neighbour is a region of its own.
    ASSERT_TRUE(SHCurrentRegion(ws_, 1, 7, &region));
    EXPECT_EQ(region.firstColumn, 1u);
    EXPECT_EQ(region.lastColumn, 1u);
    EXPECT_EQ(region.firstRow, 7u);
    EXPECT_EQ(region.lastRow, 7u);
    EXPECT_FALSE(SHCurrentRegion(ws_, 0, 0, &region));  // a blank cell
}

TEST_F(Worksheet, TheServicesSetFormatsAndAlignmentsAndCopyACellsFormatsWithUndo)
{
    // The services are reached through the cell engine's table, the same way the engine calls
    // them, and not through the worksheet functions.
    const CESheetServices* s = CEGetSheetServices();
    ASSERT_NE(s, nullptr);
    const CMCellAddr source = CMAddrMake(1, 2, 0), target = CMAddrMake(3, 4, 1);
    // Both settings are made inside one command.
    Command([&] {
        s->setCellFormatCode(doc_, source, 0x72);
        s->setCellAlignment(doc_, source, kCEAlignCentre, 0);
    });
    // Starting from 1 shows that the call really wrote the expected 0.
    uint32_t bits = 1;
    EXPECT_EQ(s->cellFormatCode(doc_, source) & kSHNumberFormatMask, 0x72u);
    EXPECT_EQ(s->cellAlignment(doc_, source, &bits), uint32_t(kCEAlignCentre));
    EXPECT_EQ(bits, 0u);
    // The target's state is kept before the copy, since the undo is checked against these values
    // and not against assumed defaults.
    const uint32_t general = s->cellFormatCode(doc_, target);
    const uint32_t standard = s->cellAlignment(doc_, target, &bits);
    // The target comes before the source in the arguments, and the copy crosses from sheet 0 to
    // sheet 1.
    TKUndoStep* copy = Command([&] { s->copyCellStyle(doc_, target, doc_, source); });
    EXPECT_EQ(s->cellFormatCode(doc_, target) & kSHNumberFormatMask, 0x72u);
    EXPECT_EQ(s->cellAlignment(doc_, target, &bits), uint32_t(kCEAlignCentre));
    TKUndoPerform(copy);
    EXPECT_EQ(s->cellFormatCode(doc_, target), general);
    EXPECT_EQ(s->cellAlignment(doc_, target, &bits), standard);

    // A barred label's bits live in the cell's own format word, with undo.
    TKUndoStep* bar =
        Command([&] { s->setCellAlignment(doc_, target, kCEAlignGeneral, kCEStyleBar | kCEStyleBarColons); });
    EXPECT_EQ(s->cellAlignment(doc_, target, &bits), uint32_t(kCEAlignGeneral));
    EXPECT_EQ(bits, kCEStyleBar | kCEStyleBarColons);
    // The bar bits share the word with the number format, so setting them must leave the format's
    // own bits alone.
    EXPECT_EQ(s->cellFormatCode(doc_, target) & kSHNumberFormatMask, general & kSHNumberFormatMask);
    EXPECT_EQ(s->cellAlignment(doc_, source, &bits), uint32_t(kCEAlignCentre));
    EXPECT_EQ(bits, 0u);
    TKUndoPerform(bar);
    s->cellAlignment(doc_, target, &bits);
    EXPECT_EQ(bits, 0u);
}

TEST_F(Worksheet, TheServicesShowSheetsAgainFromTheirDisplayData)
{
    const CESheetServices* s = CEGetSheetServices();
    ASSERT_NE(s, nullptr);
    const int32_t width = cadb_->columnList->DefaultSize(1);
    // This writes the sheet's record directly, so the column list does not hear of it and goes on
    // answering its cached default until the sheets are reset.
    SHGetSheetInfo(cadb_->displayContext, 1)->columnWidth = width + 100;
    ASSERT_EQ(cadb_->columnList->DefaultSize(1), width) << "the sheet's default is cached";
    // The first sheet, 2, lies after the last, 1, so the range is empty and the cached value must
    // stay.
    s->resetSheets(doc_, 2, 1);  // no sheets
    EXPECT_EQ(cadb_->columnList->DefaultSize(1), width);
    s->resetSheets(doc_, 0, 1);
    EXPECT_EQ(cadb_->columnList->DefaultSize(1), width + 100);
}

TEST_F(Worksheet, TheWorksheetsAnswerTheCellEnginesSheetServices)
{
    ASSERT_NE(CEGetSheetServices(), nullptr);
    CESetActiveDoc(doc_);
    SHSetActiveSheet(sheets_[2]);
    // The cell pointer set here, on the active sheet of the active document, is what the cell
    // engine reports as the current cell: column 4, row 9, sheet 2.
    Command([&] { SHSetCursorCell(sheets_[2], 4, 9); });
    CEFileCellAddr current{};
    CECurrentCellAddr(&current);
    EXPECT_EQ(CMAddrColumn(current.address), 4u);
    EXPECT_EQ(CMAddrRow(current.address), 9u);
    EXPECT_EQ(CMAddrSheet(current.address), 2u);

    // A protected cell counts only on a sheet whose protection is on.
    SHFormatChange locked{0x80, 0x80, 0, 0};
    cadb_->formatLayer->SetSheets(1, 2, 2, 1, 2, 2, &locked, false, false, false, false);
    SHFormatChange open{0x80, 0, 0, 0};
    // The whole of sheet 1 loses the bit before the one cell gets it back. The other way round,
    // this sweep would clear that cell too.
    cadb_->formatLayer->SetSheets(1, 0, 0, 1, 255, 65535, &open, false, false, false, false);
    cadb_->formatLayer->SetSheets(1, 2, 2, 1, 2, 2, &locked, false, false, false, false);
    EXPECT_EQ(SHRangeTestBit80(cadb_, 1, 2, 2, 1, 2, 2), 0u);
    SHSheetInfoChange on;
    // The mask names the field to change. The options word is replaced as a whole, so the
    // protection bit is added to the existing options to keep the others.
    on.mask = kSHInfoDisplayOptions;
    on.displayOptions = cadb_->displayContext->displayOptions | kSHOptProtected;
    cadb_->displayContext->SetSheets(1, 1, on, false);
    EXPECT_EQ(SHRangeTestBit80(cadb_, 1, 2, 2, 1, 2, 2), 1u);
    EXPECT_EQ(SHRangeTestBit80(cadb_, 1, 3, 3, 1, 4, 4), 0u);
    // One protected cell within the range is enough: sheets 0 to 2 include the cell at column 2,
    // row 2 of sheet 1.
    EXPECT_EQ(SHRangeTestBit80(cadb_, 0, 0, 0, 2, 5, 5), 1u);
    EXPECT_EQ(CECheckGlobalCell(CMAddrMake(2, 2, 1)), 0x800cc125u);
    EXPECT_EQ(CECheckGlobalCell(CMAddrMake(3, 3, 1)), 0u);

    // Rows the store inserts move the display cells under them.
    SHFormatChange two{0xFFFFFFFF, 0x72, 0, 0};
    cadb_->formatLayer->SetSheets(0, 1, 5, 0, 1, 5, &two, false, false, false, false);
    // The range covers rows 2 and 3 over all columns, so two rows are inserted and the format set
    // at row 5 moves to row 7.
    Command([&] { EXPECT_EQ(CMDisplayInsertRows({0, 0, 2, 0, 255, 3}), 0u); });
    auto code = [&](uint32_t r) {
        return static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, 0, 1, r))->FormatCode();
    };
    EXPECT_EQ(code(7), 0x72u);
    EXPECT_NE(code(5), 0x72u);

    for (SHcMVDS* ws : sheets_) delete ws;
    // The worksheets are deleted here, so the list is emptied to leave no dangling pointers for
    // the fixture.
    sheets_.clear();
    EXPECT_EQ(CEGetSheetServices(), nullptr);  // the last worksheet took them back
    EXPECT_EQ(CMWorksheetGetHooks(), nullptr);
    // The active document is global to the cell engine and would otherwise still name this test's
    // document afterwards.
    CESetActiveDoc(nullptr);
}

}  // namespace
