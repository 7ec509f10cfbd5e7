// The range object: what it answers to casts with and without a resolvable reference, its
// corners as stored and normalised, its shape word and containment, the owner worksheet that
// follows its first sheet and the viewed worksheet that keeps its distance, and the cell
// services: positions, shown texts and the step between worksheets; typed entry from the cell
// engine through the ranges' start-up.
#include "cellengine/cesheet.h"
#include "testsupport/range/range_fixture.h"

#include <array>

namespace {

// Builds ranges from six words, first column, row and sheet and then last column, row and sheet,
// over the fixture's three-sheet document, and reads them back through the range accessors. Tests
// of cell contents enter text through Enter, which runs as a command and returns the code raised,
// then read it by shown text or by value. Sizes and zero display are changed directly in the
// display database and the renderer. The last test goes through the cell engine's entry hook,
// which works only between SHRangeStartup and SHRangeShutdown.
class RangeObject : public RangeTest {
protected:
    static std::array<uint16_t, 6> Words(const uint16_t e[6]) { return {e[0], e[1], e[2], e[3], e[4], e[5]}; }
};

TEST_F(RangeObject, CastsAnswerTheWorksheetRangesParts)
{
    SHcRange* r = Range({1, 1, 0, 2, 3, 0});
    EXPECT_EQ(r->CastTo(kSHcRangeId), static_cast<void*>(r));
    EXPECT_EQ(SHRangeOf(r), static_cast<TDcRange*>(r));
    EXPECT_EQ(RGRangeOf(r), static_cast<RGcRange*>(r));
    EXPECT_NE(r->CastTo(kSHTraitRange), nullptr);
    EXPECT_EQ(TKViewIfaceOf(r), static_cast<TKcViewIface*>(&r->view));
    EXPECT_EQ(r->GetClassId(), kSHcRangeId);
    // Without a reference only its own class is answered.
    SHcRange* empty = SHRangeNew(nullptr, 0);
    EXPECT_EQ(empty->CastTo(kSHcRangeId), static_cast<void*>(empty));
    EXPECT_EQ(empty->CastTo(kSHTraitRange), nullptr);
    EXPECT_EQ(empty->CastTo(kVRDcRangeId), nullptr);
    // This range came from SHRangeNew and not from Range(), so it is not in ranges_ and TearDown
    // would not delete it.
    delete empty;
}

TEST_F(RangeObject, CornersShapeAndContainment)
{
    SHcRange* r = Range({2, 4, 0, 0, 0, 0});  // C5..A1
    uint16_t e[6];
    // The Ex form gives the corners as they were passed, last before first here; SHGetRangeExtent
    // sorts each axis, so {2, 4, 0, 0, 0, 0} comes back as {0, 0, 0, 2, 4, 0}.
    EXPECT_EQ(SHGetRangeExtentEx(r, e), 0u);
    EXPECT_EQ(Words(e), (std::array<uint16_t, 6>{2, 4, 0, 0, 0, 0}));
    EXPECT_EQ(SHGetRangeExtent(r, e), 0u);
    EXPECT_EQ(Words(e), (std::array<uint16_t, 6>{0, 0, 0, 2, 4, 0}));
    EXPECT_EQ(SHRangeEndCol(r), 2);
    EXPECT_EQ(SHRangeEndRow(r), 4);
    EXPECT_EQ(Words(r->extent), (std::array<uint16_t, 6>{0, 0, 0, 2, 4, 0}))
        << "the accessors read into the cache";

    // The column, row and sheet bits mark an axis with more than one line. Column 2 over rows 0 to
    // 65535 therefore has the rows bit but no columns bit, and rows 4 to 6 over columns 0 to 255
    // have both.
    const struct {
        const char* id;
        std::array<uint16_t, 6> extent;
        uint16_t state;
    } shapes[] = {
        {"one cell", {0, 0, 0, 0, 0, 0}, kSHStateOneCell},
        {"whole column", {2, 0, 0, 2, 65535, 0}, kSHStateWholeColumns | kSHStateRows},
        {"whole rows", {0, 4, 0, 255, 6, 0}, kSHStateWholeRows | kSHStateColumns | kSHStateRows},
        {"block over sheets", {1, 1, 0, 2, 1, 2}, kSHStateSheets | kSHStateColumns},
    };
    for (const auto& c : shapes) {
        SHcRange* s = Range({c.extent[0], c.extent[1], c.extent[2], c.extent[3], c.extent[4], c.extent[5]});
        EXPECT_EQ(SHGetRangeState(s), c.state) << c.id;
    }
    // Both corners belong to the range: sheet 1, column 3, row 5 is inside and row 6 is not. The
    // cells below are listed sheet first, unlike the words given to Range.
    SHcRange* b = Range({1, 2, 0, 3, 5, 1});
    const struct {
        uint16_t sheet, column, row;
        uint32_t inside;
    } cells[] = {{0, 1, 2, 1}, {1, 3, 5, 1}, {1, 3, 6, 0}, {2, 1, 2, 0}, {0, 0, 2, 0}};
    for (const auto& c : cells) EXPECT_EQ(SHRangeContains(b, c.sheet, c.column, c.row), c.inside);
}

TEST_F(RangeObject, TheOwnerFollowsTheFirstSheetAndTheViewKeepsItsDistance)
{
    SHcRange* r = Range({0, 0, 1, 0, 0, 1});
    EXPECT_EQ(SHRangeOwnerSheet(r), sheets_[1]);
    EXPECT_EQ(r->ViewedSheet(), sheets_[1]);
    const uint16_t moved[6] = {0, 0, 2, 0, 0, 2};
    r->SetExtent(moved);
    EXPECT_EQ(SHRangeOwnerSheet(r), sheets_[2]);
    EXPECT_EQ(r->ViewedSheet(), sheets_[2]);
    // A view one sheet before the owner stays one sheet before it.
    r->SetViewedSheet(sheets_[1]);
    // The owner goes from sheet 2 to sheet 1, so the view, one before it, goes from sheet 1 to
    // sheet 0.
    const uint16_t back[6] = {0, 0, 1, 0, 0, 1};
    r->SetExtent(back);
    EXPECT_EQ(SHRangeOwnerSheet(r), sheets_[1]);
    EXPECT_EQ(r->ViewedSheet(), sheets_[0]);
    // The step ends at the owner, sheet 1, and not at the viewed sheet 0; a null worksheet gives
    // null.
    EXPECT_EQ(SHStepToRangeSheet(r, sheets_[2]), sheets_[1]);
    EXPECT_EQ(SHStepToRangeSheet(r, nullptr), nullptr);
}

TEST_F(RangeObject, UndoGivesTheOwnerBack)
{
    SHcRange* r = Range({0, 0, 0, 0, 0, 0}, kTKUndoMode);
    ASSERT_EQ(SHRangeOwnerSheet(r), sheets_[0]);
    const uint16_t moved[6] = {0, 0, 2, 0, 0, 2};
    // The move runs as a command so that there is a step to undo; undoing it must bring back both
    // the corners and the stored owner pointer.
    TKUndoStep* step = Command([&] { r->SetExtent(moved); });
    EXPECT_EQ(SHRangeOwnerSheet(r), sheets_[2]);
    TKUndoPerform(step);
    uint16_t e[6];
    SHGetRangeExtent(r, e);
    EXPECT_EQ(e[2], 0);
    EXPECT_EQ(static_cast<TKcObject*>(r->ownerCell.object), static_cast<TKcObject*>(sheets_[0]));
}

TEST_F(RangeObject, CellOffsetsSumTheSizesBeforeAndThroughTheCell)
{
    const int32_t w = cadb_->columnList->DefaultSize(0);
    const int32_t h = cadb_->rowList->DefaultSize(0);
    // Starting at -1 shows that the zeros expected next were really written by the call.
    int32_t x = -1, y = -1;
    SHCellOffset(ws_, &x, &y, 0, 0, 1, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // With the flag before the last argument at 0 the cell's own size is counted, so cell 0, 0
    // gives one width and one height; with 1 only the sizes before it are.
    SHCellOffset(ws_, &x, &y, 0, 0, 0, 0);
    EXPECT_EQ(x, w);
    EXPECT_EQ(y, h);
    cadb_->columnList->BandApply(0, 1, 0, 1, {kSHDimHidden, kSHDimHidden, 0, 0}, false);
    SHCellOffset(ws_, &x, &y, 2, 3, 1, 0);
    EXPECT_EQ(x, w) << "a hidden column adds nothing";
    EXPECT_EQ(y, 3 * h);
    // Columns 0 to 2 with column 1 hidden are two widths across, and rows 0 and 1 two heights
    // down.
    SHcRange* r = Range({0, 0, 0, 2, 1, 0});
    WGLRECT rect{};
    SHRangeViewRect(r, ws_, &rect);
    EXPECT_EQ(rect.x1, 0);
    EXPECT_EQ(rect.y1, 0);
    EXPECT_EQ(rect.x2, 2 * w);
    EXPECT_EQ(rect.y2, 2 * h);
}

TEST_F(RangeObject, CellsShowTheirFormattedTextsFormulasUnderTheTextFormatAndHiddenZeros)
{
    ASSERT_EQ(Enter(0, 0, "12%"), 0u);
    ASSERT_EQ(Enter(0, 1, "+1+2"), 0u);
    // The format is set after the entry, when the cell already holds the formula; it then shows
    // 1+2 and not the result 3.
    SetFormat(0, 1, 0xFFFF007F, 0x75);
    ASSERT_EQ(Enter(0, 2, "0"), 0u);
    ASSERT_EQ(Enter(0, 3, "'label"), 0u);
    ASSERT_EQ(Enter(0, 4, "@NA"), 0u);
    SHcRange* r = Range({0, 0, 0, 0, 9, 0});
    const struct {
        uint16_t row;
        const char* shown;
    } cells[] = {{0, "12%"}, {1, "1+2"}, {2, "0"}, {3, "label"}, {4, "NA"}, {5, ""}};
    char text[kSHDisplayTextRoom];
    for (const auto& c : cells) {
        SHCellDisplayTextAt(r, 0, 0, c.row, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.row;
    }
    ws_->renderer->showZeros = 0;
    // The return value is the number of characters written: 0 for the hidden zero, and below 2 for
    // "la", because a buffer of 3 keeps one place for the terminator.
    EXPECT_EQ(SHCellDisplayTextAt(r, 0, 0, 2, text, sizeof text), 0u);
    ws_->renderer->showZeros = 1;
    // A short buffer cuts the text and ends it.
    EXPECT_EQ(SHCellDisplayTextAt(r, 0, 0, 3, text, 3), 2u);
    EXPECT_STREQ(text, "la");
}

TEST_F(RangeObject, TheNearestCellWithContentsAlongARow)
{
    EXPECT_EQ(SHFindCellInRow(doc_, 3, 5, 0, 255, nullptr), kSHInvalidWord) << "an empty row";
    ASSERT_EQ(Enter(2, 3, "4"), 0u);
    ASSERT_EQ(Enter(9, 3, "'far"), 0u);
    CECellValue v{};
    // The limit's side of the start column sets the direction: from 5, limit 255 finds 9 and limit
    // 0 finds 2. The start cell itself is not reported, so column 2 towards 0 finds nothing.
    const struct {
        uint16_t column, limit, found;
    } cases[] = {{5, 255, 9}, {5, 8, kSHInvalidWord}, {5, 0, 2}, {2, 0, kSHInvalidWord}, {0, 9, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(SHFindCellInRow(doc_, 3, c.column, 0, c.limit, &v), c.found) << c.column << " " << c.limit;
    // Searched again because the loop's last case left the number from column 2 in v.
    SHFindCellInRow(doc_, 3, 5, 0, 255, &v);
    EXPECT_EQ(v.kind, kCEValueString);
    EXPECT_STREQ(v.payload.text, "far");
}

TEST_F(RangeObject, TheCellEnginesTypedEntryRunsDataEntryOnceStarted)
{
    CEFileCellAddr cell{CMAddrMake(1, 2, 0), uint16_t(doc_->fileId)};
    EXPECT_EQ(CEEnterTextAt("5", cell), kTKErrNotSupported);
    SHRangeStartup();
    EXPECT_EQ(CEEnterTextAt("+2*3", cell), 0u);
    EXPECT_EQ(CEEnterTextAt("+1+", cell), kSHErrFormulaSyntax);
    SHRangeShutdown();
    // The address was made with 1, 2 and is read with 2, 1, as the two calls take column and row
    // in opposite orders. The 6 also shows that the refused "+1+" did not replace +2*3.
    CECellValue v{};
    CEGetCellValueRecord(doc_, 2, 1, 0, nullptr, &v, kCEReadRecalc);
    EXPECT_EQ(v.payload.number, 6);
}

}  // namespace
