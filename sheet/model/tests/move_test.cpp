// Blocks of display data moved and copied through the temporary stream: a move inside one
// container leaves the source at the defaults and keeps the styles' ids; a copy into another
// container brings its named styles (an equal one reused, a different one of the same name
// renamed) and its text styles along; column widths and borders travel with their masks; a
// kept block is put back exactly by undo.
#include "framework/kernel/tkframe.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/shmoveblock.h"
#include "sheet/model/tests/model_fixture.h"

#include <cstring>

namespace {

// Column widths are not part of this mask; the test for them passes their own.
constexpr uint32_t kLayers = kSHMaskFormat | kSHMaskStyle | kSHMaskBorder;

// Two separate containers, each with its own style manager and named styles, so a copy between
// them has to translate style ids and cannot just carry the numbers over.
class MoveBlock : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        a_ = New();
        b_ = New();
    }
    void TearDown() override
    {
        // Steps may refer to the containers, so the log is dropped before they are deleted. It is
        // then created again because the base TearDown terminates it once more.
        TKUndoTerminate();
        TKUndoCreate();
        delete a_;
        delete b_;
        ModelTest::TearDown();
    }
    static SHcCADB* New()
    {
        auto* c = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        c->InitForOwner(nullptr);
        return c;
    }
    static uint32_t AddStyle(SHcCADB* c, const char* name, uint32_t format, intptr_t fill)
    {
        SHNamedStyle* e = c->namedStyles->New();
        SHListEntrySetName(e, name, false);
        WSMID id = WSM_DEFAULT;
        WSMElemSet(c->manager, &id, kWsmFillColor, fill, 0);
        e->styleId = id;
        // The entry takes its own subscription to the style id, and the next line notes the
        // manager it was taken from.
        WSMSubscribe(c->manager, id, 1);
        e->subscribed = c->manager;
        SHNamedStyleSetFormat(e, format);
        // The caller gets the entry's index, the number that cells using the style report as
        // StyleIndex.
        return c->namedStyles->AddEntry(e, false);
    }
    static SHcCadbFormatEntry* Format(SHcCADB* c, uint32_t s, uint32_t col, uint32_t r)
    {
        return static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(c->formatLayer, s, col, r));
    }
    static intptr_t Fill(SHcCADB* c, uint32_t s, uint32_t col, uint32_t r)
    {
        return SHCellStyleElement(c->styleLayer, s, col, r, kWsmFillColor);
    }
    static uint32_t Line(SHcCADB* c, char kind, uint32_t col, uint32_t r)
    {
        // The low four bits hold the line: 0 for none, 1 for the line Box draws. An 'L' asks for
        // the cell's left line and any other letter for its top line.
        return SHGetCellAttr(c->namedStyles, SHBorderCellAt(c->borderLayer, 0, col, r), kind == 'L' ? 1 : 3) &
               0xF;
    }
    static void Box(SHcCADB* c, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
    {
        SHcCadbBorderLayer* layer = c->borderLayer;
        // Lines belong to the left and top of cells, so the box's right edge is the left line of
        // column c2 + 1 and its bottom the top line of row r2 + 1. The work block is one column
        // and one row larger to hold them: columns 1 to 2 give left lines at 1 and 3.
        layer->SetWorkBlock(0, c1, r1, 0, c2 + 1, r2 + 1);
        for (uint32_t col : {c1, c2 + 1})
            layer->SetByKind(SHBlock(0, int32_t(col), int32_t(r1), 0, int32_t(col), int32_t(r2)),
                             {0xCF000000, kSHBorderLeftLineKind, 0xC1, 0}, true, true);
        for (uint32_t r : {r1, r2 + 1})
            layer->SetByKind(SHBlock(0, int32_t(c1), int32_t(r), 0, int32_t(c2), int32_t(r)),
                             {0x0000CF00, kSHBorderTopLineKind, 0xC1, 0}, true, true);
        layer->DropWorkBlock();
    }
    static void Fill(SHcCADB* c, const SHCadbBlock& b, intptr_t colour)
    {
        // Changes the fill colour alone and leaves the other style elements as they are. The
        // change points at the parameter, so it must be used before this function returns.
        SHTextChange change{kSHTextSetElement,
                            c->manager,
                            kWsmFillColor,
                            &colour,
                            c->styleLayer->SheetDefaultStyle(uint32_t(b.pair[0][0])),
                            0};
        // The first index of pair picks sheet, column or row, and the second the first or last
        // corner.
        c->styleLayer->SetBlock(b.pair[0][0], b.pair[1][0], b.pair[2][0], b.pair[0][1], b.pair[1][1],
                                b.pair[2][1], &change, false, false, false);
    }

    SHcCADB* a_ = nullptr;
    SHcCADB* b_ = nullptr;
};

TEST_F(MoveBlock, AMoveInsideAContainerLeavesTheSourceAtTheDefaults)
{
    uint32_t total = AddStyle(a_, "Total", 0x02, 9);
    a_->ApplyNamedStyle(total, SHBlock(0, 1, 1, 0, 2, 2));
    Fill(a_, SHBlock(0, 1, 1, 0, 1, 1), 5);
    Box(a_, 1, 1, 2, 2);
    // The target's first corner gives the position and its size comes from the source: column 1
    // goes to 5 and row 1 to 10, so cell 2,2 arrives at 6,11.
    ASSERT_EQ(SHOffsetRange(a_, 0x07, SHBlock(0, 1, 1, 0, 2, 2), a_, SHBlock(0, 5, 10, 0, 0, 0), kLayers,
                            true, true, true),
              0u);
    EXPECT_TRUE(Format(a_, 0, 1, 1)->IsDefault());
    EXPECT_EQ(Line(a_, 'L', 1, 1), 0u);
    // Row 3 lies outside the moved block, but its top line was the box's bottom edge and has to
    // leave with it.
    EXPECT_EQ(Line(a_, 'T', 1, 3), 0u);
    EXPECT_EQ(Format(a_, 0, 6, 11)->StyleIndex(), total);  // the same named style
    EXPECT_EQ(Fill(a_, 0, 5, 10), 5);
    for (uint32_t r : {10u, 11u}) {
        // The box's left lines at columns 1 and 3 are now at 5 and 7, with nothing at 6 between
        // them. Likewise the top lines of rows 1 and 3 are now at 10 and 12.
        EXPECT_EQ(Line(a_, 'L', 5, r), 1u) << r;
        EXPECT_EQ(Line(a_, 'L', 7, r), 1u) << r;
        EXPECT_EQ(Line(a_, 'L', 6, r), 0u) << r;
    }
    EXPECT_EQ(Line(a_, 'T', 6, 10), 1u);
    EXPECT_EQ(Line(a_, 'T', 6, 12), 1u);
}

TEST_F(MoveBlock, ACopyIntoAnotherContainerBringsItsStylesAlong)
{
    uint32_t total = AddStyle(a_, "Total", 0x02, 9);
    uint32_t same = AddStyle(a_, "Same", 0x03, 4);
    a_->ApplyNamedStyle(total, SHBlock(0, 0, 0, 0, 0, 0));
    a_->ApplyNamedStyle(same, SHBlock(0, 1, 0, 0, 1, 0));
    Fill(a_, SHBlock(0, 2, 0, 0, 2, 0), 7);
    AddStyle(b_, "Total", 0x05, 9);  // the same name, another format
    uint32_t sameThere = AddStyle(b_, "Same", 0x03, 4);
    // The three source cells, a differing named style, an equal one and a plain fill, land side by
    // side at columns 3 to 5 of row 3 on sheet 1.
    ASSERT_EQ(SHOffsetRange(a_, 0, SHBlock(0, 0, 0, 0, 2, 0), b_, SHBlock(1, 3, 3, 0, 0, 0), kLayers, true,
                            false, true),
              0u);
    const SHNamedStyle* copied = b_->namedStyles->Entry(Format(b_, 1, 3, 3)->StyleIndex());
    ASSERT_NE(copied, nullptr);
    // The target's own "Total" has format 0x05 and the copied one 0x02, so the newcomer is renamed
    // and the existing style keeps its name.
    EXPECT_STREQ(copied->name, "Total_1");
    EXPECT_EQ(copied->formatCode, 0x02u);
    EXPECT_EQ(Format(b_, 1, 4, 3)->StyleIndex(), sameThere);  // an equal style is reused
    EXPECT_EQ(Fill(b_, 1, 5, 3), 7);  // the text style, in the other manager
    EXPECT_FALSE(Format(a_, 0, 0, 0)->IsDefault());  // a copy leaves the source
}

TEST_F(MoveBlock, ColumnWidthsTravelWithTheirMask)
{
    a_->columnList->BandApply(0, 2, 0, 3, {kSHDimOwnSize, kSHDimOwnSize, 20 * 120, 0}, false);
    // The block runs to row 65535 so that it covers whole columns. Columns 2 and 3 arrive at 6 and
    // 7, and 8 must keep the default width.
    ASSERT_EQ(SHOffsetRange(a_, 0, SHBlock(0, 2, 0, 0, 3, 65535), b_, SHBlock(0, 6, 0, 0, 0, 0),
                            kSHMaskColumns, true, false, true),
              0u);
    EXPECT_EQ(b_->columnList->Size(0, 6), 20 * 120);
    EXPECT_EQ(b_->columnList->Size(0, 7), 20 * 120);
    EXPECT_EQ(b_->columnList->Size(0, 8), b_->columnList->DefaultSize(0));
}

TEST_F(MoveBlock, AKeptBlockIsPutBackExactlyByUndo)
{
    Fill(a_, SHBlock(0, 0, 0, 0, 3, 3), 3);
    Box(a_, 0, 0, 3, 3);
    TKUndoStep* step = Command([&] {
        // The block has to be kept before the edits, since undo puts back what it held at this
        // moment.
        ASSERT_EQ(SHCadbCopyBlockUndoable(a_, SHBlock(0, 0, 0, 0, 3, 3), kLayers), 0u);
        Fill(a_, SHBlock(0, 1, 1, 0, 2, 2), 8);
        a_->ClearBlock(0x04, SHBlock(0, 0, 0, 0, 3, 3), false);
    });
    // The clearing took the borders away but left the new fill, so 0x04 concerns the border layer
    // alone here.
    EXPECT_EQ(Fill(a_, 0, 1, 1), 8);
    EXPECT_EQ(Line(a_, 'L', 0, 2), 0u);
    TKUndoPerform(step);
    EXPECT_EQ(Fill(a_, 0, 1, 1), 3);
    EXPECT_EQ(Line(a_, 'L', 0, 2), 1u);
    // Column 4 is outside the kept block of columns 0 to 3, but its left line is the box's right
    // edge and must come back too, as must the top line of row 4.
    EXPECT_EQ(Line(a_, 'L', 4, 2), 1u);
    EXPECT_EQ(Line(a_, 'T', 2, 4), 1u);
    // Inside the box there was no line before, and undo must not leave one.
    EXPECT_EQ(Line(a_, 'L', 2, 2), 0u);
}

}  // namespace
