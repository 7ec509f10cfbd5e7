// Cell texts of a pane over a worksheet's cells: labels that spill right and left over empty
// neighbours and are cut by the next cell with contents or the pane's edge, numbers that never
// spill, formulas that spill only when shown as text, centred text, the markers; the row kept
// in its layout and drawn again from it; the columns a change can touch.
#include "core/cellmgr/cmattach.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcelltext.h"
#include "sheet/views/tests/cellpane_fixture.h"

namespace {

// A cell pane made as the panes of the fixture are, counting the rows drawn from the layout.
class TextPane final : public SHcCellPane {
public:
    TextPane(SHPaneOwner* owner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t w,
             int32_t h, TKcViewData* data, uint32_t homeColumn, uint32_t homeRow, uint32_t columnLimit,
             uint32_t rowLimit, uint16_t zone)
        : SHcCellPane(owner, style, parent, x, y, w, h, data, homeColumn, homeRow, columnLimit, rowLimit,
                      homeColumn, homeRow, zone)
    {
    }
    bool PaintRow(uint32_t row, uint32_t c1, uint32_t c2, int32_t x, int32_t y, WGLHCTX context) override
    {
        bool kept = SHcCellPane::PaintRow(row, c1, c2, x, y, context);
        if (kept) ++keptRows;
        return kept;
    }
    int keptRows = 0;
};

class CellText : public CellPaneTestOf<TextPane> {
protected:
    void SetUp() override
    {
        CellPaneTestOf::SetUp();
        SHPaneSetGridMode(pane_, kSHGridBoth);  // the sheet shows none by default
    }

public:
    void EnterAt(uint16_t column, uint16_t row, const char* text) { Enter(column, row, text); }
    void AlignAt(uint16_t column, uint16_t row, intptr_t align) { Align(column, row, align); }
    void FormatAt(uint16_t column, uint16_t row, uint32_t code) { Format(column, row, code); }
    void Across(uint16_t column, uint16_t row)
    {
        SHFormatChange change{0x1000, 0x1000, 0, 0};
        cadb_->formatLayer->SetSheets(0, column, row, 0, column, row, &change, false, false, false, false);
    }
    // A thick line under the cells of a row from first to last column.
    void ThickBottom(uint16_t first, uint16_t row, uint16_t last)
    {
        const SHBorderUpdate top{0x0000CF00, kSHBorderTopLineKind, 3 | 0xC0, 0};
        cadb_->borderLayer->SetByKind(SHBlock(0, first, row + 1, 0, last, row + 1), top, false, false);
    }
    void NoteAt(uint16_t column, uint16_t row)
    {
        ASSERT_EQ(
            CMCellAddAttachment(CMAddrMake(column, row, 0), uint16_t(doc_->fileId), kCMAttachNote, "n", 2),
            0u);
    }

protected:
    void Format(uint16_t column, uint16_t row, uint32_t code)
    {
        SHFormatChange change{0xFFFF007F, code, 0, 0};
        cadb_->formatLayer->SetSheets(0, column, row, 0, column, row, &change, false, false, false, false);
    }
};

TEST_F(CellText, CellsSpillByTheirKindAndFormat)
{
    Enter(0, 0, "a label");
    Enter(1, 0, "42");
    Enter(2, 0, "+1+2");
    Enter(3, 0, "+4*5");
    Format(3, 0, 0x75);
    Paint();  // the row read as painted
    SHCellTextLoadBand(pane_, 0, 0, 7, true);
    const struct {
        uint32_t column;
        bool spills, empty;
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, false}, {3, true, false}, {4, false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(pane_->CellSpills(c.column, 0), c.spills) << "column " << c.column;
        EXPECT_EQ(pane_->CellEmpty(c.column, 0), c.empty) << "column " << c.column;
    }
    uint32_t found = 0;
    bool spills = false;
    ASSERT_TRUE(pane_->NextCell(4, 0, -1, 0, &found, &spills));
    EXPECT_EQ(found, 3u);
    EXPECT_TRUE(spills) << "a formula shown by its text";
    EXPECT_FALSE(pane_->NextCell(4, 0, 1, 255, &found, &spills)) << "nothing right of D1";
}

// Labels that spill right and left and are cut, a number that does not spill, centred text,
// a formula shown as text with its marker, a note's marker, a label cut at the pane's right edge,
// a border under a spilled text drawn again over its background.
void EnterSheet(CellText* t)
{
    t->EnterAt(0, 0, "a label spilling far");
    t->EnterAt(0, 1, "cut by the number");
    t->EnterAt(2, 1, "7");
    t->EnterAt(0, 2, "x");
    t->EnterAt(4, 2, "the right aligned text");
    t->AlignAt(4, 2, 2);
    t->EnterAt(3, 3, "centred text");
    t->AlignAt(3, 3, 3);
    t->EnterAt(1, 4, "123456789012345");
    t->EnterAt(7, 5, "at the edge");
    t->EnterAt(0, 6, "+1+2");
    t->FormatAt(0, 6, 0x75);
    t->NoteAt(3, 3);
    t->ThickBottom(1, 0, 3);
}

TEST_F(CellText, LabelsSpillAndAreCutNumbersDoNot)
{
    EnterSheet(this);
    pane_->markerBits = kSHMarkFormulas | kSHMarkNotes;
    EXPECT_EQ(ViewsCompareReference(Paint(), "celltext_spill"), "");
    EXPECT_EQ(pane_->widest.row, 5u) << "the label cut at the edge reaches farthest";
    EXPECT_GT(pane_->widest.right, pane_->width);
}

TEST_F(CellText, TextsReachIntoThePaneFromBothSides)
{
    Enter(0, 0, "from the left into B1");
    Enter(9, 1, "right aligned beyond");
    Align(9, 1, 2);
    pane_->firstColumn = 1;
    EXPECT_EQ(ViewsCompareReference(Paint(), "celltext_from_sides"), "");
}

TEST_F(CellText, WithoutContentsNoTextIsDrawn)
{
    ViewsPicture empty = Paint();
    EnterSheet(this);
    pane_->contentsShown = 0;
    EXPECT_TRUE(Paint().pixels == empty.pixels);
}

TEST_F(CellText, AnUnchangedRowIsDrawnFromItsLayoutWhereverItLies)
{
    Enter(1, 1, "kept");
    Capture();
    const WGLRECT inB2{55, 25, 95, 35};
    pane_->InvalidateRect(&inB2, 0);
    ViewsPicture laid = Capture();
    pane_->InvalidateRect(&inB2, 0);
    EXPECT_TRUE(Capture().pixels == laid.pixels);
    EXPECT_EQ(pane_->keptRows, 1);
    owner_.rows[0] = 30;  // row 2 moves down by ten
    const WGLRECT moved{55, 35, 95, 45};
    pane_->InvalidateRect(&moved, 0);
    ViewsPicture relocated = Capture();
    EXPECT_EQ(pane_->keptRows, 2);
    pane_->rowLayout.stale = 1;
    pane_->InvalidateRect(&moved, 0);
    EXPECT_TRUE(Capture().pixels == relocated.pixels) << "the moved layout draws as a fresh one";
}

TEST_F(CellText, AChangeTouchesTheColumnsBetweenItsNeighboursWithContents)
{
    Enter(0, 0, "a label");
    Enter(4, 0, "9");
    uint32_t first = 0, last = 0;
    ASSERT_TRUE(pane_->VisibleSpan(2, 0, 2, 0, &first, &last, false, true));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 3u);
    ASSERT_TRUE(pane_->VisibleSpan(2, 1, 2, 1, &first, &last, false, true));
    EXPECT_EQ(first, 0u) << "an empty row reaches the pane's first column";
    EXPECT_EQ(last, pane_->lastColumn);
    EXPECT_FALSE(pane_->VisibleSpan(0, 20, 3, 30, &first, &last, false, true)) << "rows not shown";
}

TEST_F(CellText, AChangedCellRepaintsWhatTextsSpillOverAsAFreshPaintWould)
{
    Enter(0, 0, "a label over three cells");
    Enter(5, 1, "right aligned over two");
    Align(5, 1, 2);
    Paint();
    const struct {
        const char* id;
        uint16_t column, row;
        const char* text;  // null erases
    } steps[] = {{"a number cuts the label", 2, 0, "5"},
                 {"the number erased", 2, 0, nullptr},
                 {"the label shortened", 0, 0, "a"},
                 {"a label left of the right-aligned one", 3, 1, "L"},
                 {"the right-aligned label erased", 5, 1, nullptr}};
    for (const auto& step : steps) {
        if (step.text) {
            Enter(step.column, step.row, step.text);
        } else {
            CECellValue blank{};
            Command([&] { ASSERT_EQ(CESetCellValue(doc_, &blank, step.column, step.row, 0), 0u); });
            pane_->rowLayout.stale = 1;
        }
        SHPaneInvalidateRangeFrame(pane_, step.column, step.row, step.column, step.row);
        ViewsPicture repainted = Capture();
        EXPECT_TRUE(Paint().pixels == repainted.pixels) << step.id;
    }
}

TEST_F(CellText, TextAcrossCellsIsPlacedOverThemAndSpillStopsOnlyAtCellsItMayNotCross)
{
    Enter(0, 0, "centred");
    Align(0, 0, 3);
    for (uint16_t c = 0; c < 3; ++c) Across(c, 0);
    Enter(0, 1, "crosses C2 which has a value");
    Enter(2, 1, "1");
    Command([&] { ws_->renderer->RectOp(SHBlock(0, 2, 1, 0, 2, 1), kWsmSpill, 6); });
    owner_.columns[1] = 0;  // hidden: the texts pass it without width
    EXPECT_EQ(ViewsCompareReference(Paint(), "celltext_across"), "");
}

}  // namespace
