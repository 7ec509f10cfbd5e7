// The border layer: boxes set on blocks as the range border writer sets them, then rows and
// columns inserted and deleted through them, whole and under part of a row or column, with
// the edges that remain; the update kinds' rules for defined flags, marks and named-style
// references; attribute lookups; frame marks; clears that leave a neighbour's edges; the
// stream and undo.
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/model_fixture.h"

#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace {

constexpr uint32_t kThin = 1;
constexpr uint32_t kWindowColumns = 8, kWindowRows = 10;

// An edge with a line: 'L' a left edge, 'T' a top edge, at column and row.
using Edge = std::tuple<char, uint32_t, uint32_t>;
using Edges = std::set<Edge>;

// The outline of columns c1..c2, rows r1..r2.
Edges Box(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    Edges e;
    for (uint32_t r = r1; r <= r2; ++r) {
        e.insert({'L', c1, r});
        e.insert({'L', c2 + 1, r});
    }
    for (uint32_t c = c1; c <= c2; ++c) {
        e.insert({'T', c, r1});
        e.insert({'T', c, r2 + 1});
    }
    return e;
}

std::string Text(const Edges& edges)
{
    std::string out;
    for (const auto& [kind, c, r] : edges)
        out += std::string(1, kind) + std::to_string(c) + "," + std::to_string(r) + " ";
    return out;
}

class Borders : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        cadb_ = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        cadb_->InitForOwner(nullptr);
        layer_ = cadb_->borderLayer;
        ASSERT_NE(layer_, nullptr);
    }
    void TearDown() override
    {
        TKUndoTerminate();
        TKUndoCreate();
        delete cadb_;
        ModelTest::TearDown();
    }
    // The outline of a block as the range border writer sets it: the work block, then the
    // left edges of its first and end columns and the top edges of its first and end rows.
    void Outline(uint32_t sheet, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, uint32_t line = kThin)
    {
        auto s = int32_t(sheet);
        layer_->SetWorkBlock(sheet, c1, r1, sheet, c2 + 1, r2 + 1);
        const SHBorderUpdate left{0xCF000000, kSHBorderLeftLineKind, line | 0xC0, 0};
        const SHBorderUpdate top{0x0000CF00, kSHBorderTopLineKind, line | 0xC0, 0};
        for (uint32_t c : {c1, c2 + 1})
            layer_->SetByKind(SHBlock(s, int32_t(c), int32_t(r1), s, int32_t(c), int32_t(r2)), left, true,
                              true);
        for (uint32_t r : {r1, r2 + 1})
            layer_->SetByKind(SHBlock(s, int32_t(c1), int32_t(r), s, int32_t(c2), int32_t(r)), top, true,
                              true);
        layer_->DropWorkBlock();
    }
    // Every left and top edge of the block's cells and its right and bottom edges.
    void Grid(uint32_t sheet, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
    {
        auto s = int32_t(sheet);
        layer_->SetWorkBlock(sheet, c1, r1, sheet, c2 + 1, r2 + 1);
        layer_->SetByKind(SHBlock(s, int32_t(c1), int32_t(r1), s, int32_t(c2) + 1, int32_t(r2)),
                          {0xCF000000, kSHBorderLeftLineKind, kThin | 0xC0, 0}, true, true);
        layer_->SetByKind(SHBlock(s, int32_t(c1), int32_t(r1), s, int32_t(c2), int32_t(r2) + 1),
                          {0x0000CF00, kSHBorderTopLineKind, kThin | 0xC0, 0}, true, true);
        layer_->DropWorkBlock();
    }
    uint32_t Line(char kind, uint32_t column, uint32_t row, uint32_t sheet = 0)
    {
        return SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(layer_, sheet, column, row),
                             kind == 'L' ? 1 : 3) &
               0xF;
    }
    // The edges with a line in the window at the top left of the sheet.
    Edges Lines(uint32_t sheet = 0)
    {
        Edges e;
        for (uint32_t r = 0; r <= kWindowRows; ++r)
            for (uint32_t c = 0; c <= kWindowColumns; ++c)
                for (char kind : {'L', 'T'})
                    if (Line(kind, c, r, sheet)) e.insert({kind, c, r});
        return e;
    }
    uint32_t Word(uint32_t column, uint32_t row) { return SHBorderCellAt(layer_, 0, column, row)->word; }

    SHcCADB* cadb_ = nullptr;
    SHcCadbBorderLayer* layer_ = nullptr;
};

Edges Union(Edges a, const Edges& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// A box over columns 1..3, rows 2..4 (and a second box where a case sets one), then one
// insert or delete of whole rows or columns, or of cells under part of a row or column.
TEST_F(Borders, BoxesKeepTheirEdgesThroughInsertedAndDeletedRowsAndColumns)
{
    enum Op { kInsertRows, kDeleteRows, kInsertColumns, kDeleteColumns };
    const struct {
        const char* id;
        Op op;
        int32_t first, last;  // rows or columns
        int32_t from, to;  // the other dimension: the whole sheet when from is -1
        Edges expected;
    } cases[] = {
        {"rows inserted below the box", kInsertRows, 7, 8, -1, 0, Box(1, 2, 3, 4)},
        {"rows inserted above the box", kInsertRows, 0, 1, -1, 0, Box(1, 4, 3, 6)},
        {"a row inserted at the box's first row", kInsertRows, 2, 2, -1, 0, Box(1, 3, 3, 5)},
        {"a row inserted inside the box", kInsertRows, 3, 3, -1, 0, Box(1, 2, 3, 5)},
        {"a row inserted just below the box", kInsertRows, 5, 5, -1, 0, Box(1, 2, 3, 5)},
        {"a row deleted inside the box", kDeleteRows, 3, 3, -1, 0, Box(1, 2, 3, 3)},
        {"the box's last row deleted", kDeleteRows, 4, 4, -1, 0, Box(1, 2, 3, 3)},
        {"rows deleted above the box", kDeleteRows, 0, 1, -1, 0, Box(1, 0, 3, 2)},
        {"columns inserted left of the box", kInsertColumns, 0, 1, -1, 0, Box(3, 2, 5, 4)},
        {"a column inserted inside the box", kInsertColumns, 2, 2, -1, 0, Box(1, 2, 4, 4)},
        {"a column inserted at the box's first column", kInsertColumns, 1, 1, -1, 0, Box(2, 2, 4, 4)},
        {"a column deleted inside the box", kDeleteColumns, 2, 2, -1, 0, Box(1, 2, 2, 4)},
        {"the box's last column deleted", kDeleteColumns, 3, 3, -1, 0, Box(1, 2, 2, 4)},
        {"columns deleted right of the box", kDeleteColumns, 5, 6, -1, 0, Box(1, 2, 3, 4)},
        // Under part of a row the columns' edges move down; those of the other columns stay.
        {"cells inserted under the box's columns", kInsertRows, 0, 1, 1, 3, Box(1, 4, 3, 6)},
        {"cells deleted under the box's columns", kDeleteRows, 0, 0, 1, 3, Box(1, 1, 3, 3)},
        {"cells inserted left of the box's rows", kInsertColumns, 0, 0, 2, 4, Box(2, 2, 4, 4)},
        {"cells deleted left of the box's rows", kDeleteColumns, 0, 0, 2, 4, Box(0, 2, 2, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Outline(0, 1, 2, 3, 4);
        Outline(1, 1, 2, 3, 4);  // another sheet, which no case touches
        ASSERT_EQ(Lines(), Box(1, 2, 3, 4));
        bool whole = c.from < 0;
        int32_t from = whole ? 0 : c.from;
        switch (c.op) {
        case kInsertRows:
            cadb_->InsertRows(0, from, c.first, 0, whole ? 255 : c.to, c.last);
            break;
        case kDeleteRows:
            cadb_->DeleteRows(0, from, c.first, 0, whole ? 255 : c.to, c.last);
            break;
        case kInsertColumns:
            cadb_->InsertColumns(0, c.first, from, 0, c.last, whole ? 65535 : c.to);
            break;
        case kDeleteColumns:
            cadb_->DeleteColumns(0, c.first, from, 0, c.last, whole ? 65535 : c.to);
            break;
        }
        EXPECT_EQ(Text(Lines()), Text(c.expected));
        EXPECT_EQ(Lines(1), Box(1, 2, 3, 4));
        cadb_->ClearBlock(0x04, SHBlock(0, 0, 0, 1, 255, 65535), false);
        ASSERT_TRUE(Lines().empty());
    }
}

TEST_F(Borders, AGridKeepsItsInnerLinesWhereRowsAndColumnsAreInserted)
{
    Grid(0, 1, 1, 3, 3);
    cadb_->InsertRows(0, 0, 2, 0, 255, 2);
    cadb_->InsertColumns(0, 2, 0, 0, 2, 65535);
    Edges grid;
    for (uint32_t r = 1; r <= 4; ++r)
        for (uint32_t c = 1; c <= 5; ++c) grid.insert({'L', c, r});
    for (uint32_t r = 1; r <= 5; ++r)
        for (uint32_t c = 1; c <= 4; ++c) grid.insert({'T', c, r});
    EXPECT_EQ(Text(Lines()), Text(grid));
}

TEST_F(Borders, ClearingABlockLeavesTheEdgesANeighbourSet)
{
    Outline(0, 1, 1, 2, 2);
    Outline(0, 3, 1, 4, 2);  // its left edge is the first box's right edge
    cadb_->ClearBlock(0x04, SHBlock(0, 1, 1, 0, 2, 2), true);
    EXPECT_EQ(Text(Lines()), Text(Box(3, 1, 4, 2)));
    EXPECT_EQ(Word(3, 1) & (kSHBorderLeftOwn | kSHBorderLeftRight), uint32_t(kSHBorderLeftOwn));
}

TEST_F(Borders, UpdateKindsKeepDefinedFlagsMarksAndReferencesInStep)
{
    const uint32_t s = 0;
    auto cell = [&](uint32_t c, uint32_t r) {
        return SHBlock(0, int32_t(c), int32_t(r), 0, int32_t(c), int32_t(r));
    };
    // No line through kind 3 clears the defined flags; the edge goes back to the default
    // colour and loses its reference, but a page-break mark stays.
    layer_->SetByKind(cell(2, 2), {0x0000FFFF, kSHBorderWordKind, 0x0000D10C, 0}, false, false);
    EXPECT_EQ(Word(2, 2) & 0xFFFF, 0xD10Cu);
    layer_->SetByKind(cell(2, 2), {0x0000CF00, kSHBorderTopLineKind, 0, 0}, false, false);
    EXPECT_EQ(Word(2, 2) & 0xFFFF, uint32_t(kSHBorderRowBreak | kSHBorderDefaultColor));
    EXPECT_FALSE(SHBorderCellAt(layer_, s, 2, 2)->IsDefault());

    // A style given to cell (4, 5): its left edge takes the style's left border, the left
    // edge of the cell to its right (side flag) the style's right border.
    SHNamedStyle* style = cadb_->namedStyles->New();
    std::snprintf(style->name, sizeof style->name, "%s", "Boxed");
    style->border[1] = 0x0204;  // left: line 2, colour 4
    style->border[3] = 0x0309;  // right: line 3, colour 9
    uint32_t index = cadb_->namedStyles->AddEntry(style, false);
    layer_->SetByKind(cell(4, 5), {0x40000000, kSHBorderLeftStyleKind, index, 0}, false, false);
    layer_->SetByKind(cell(5, 5), {0x80000000, kSHBorderLeftStyleKind, index | kSHBorderSideFlag, 0}, false,
                      false);
    const SHcCadbBorderEntry* e = SHBorderCellAt(layer_, s, 5, 5);
    EXPECT_EQ(SHGetCellAttr(cadb_->namedStyles, e, 0), 9u);
    EXPECT_EQ(SHGetCellAttr(cadb_->namedStyles, e, 1) & 0xF, 3u);
    EXPECT_EQ(SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(layer_, s, 4, 5), 1) & 0xF, 2u);
    // (The layer's scratch entry, in which a change is tried first, holds one use too.)
    EXPECT_EQ(style->useCount, 3u);
    // Kind 4 removes the marks of the edges it gives a style.
    layer_->SetByKind(cell(6, 5), {0xFFFF0000, kSHBorderWordKind, 0x70000000 | 0x00EF0000, 0}, false, false);
    layer_->SetByKind(cell(6, 5), {0x40000000, kSHBorderLeftStyleKind, index, 0}, false, false);
    EXPECT_EQ(Word(6, 5) & (kSHBorderColumnBreak | kSHBorderLeftFrame), 0u);
    EXPECT_EQ(style->useCount, 4u);
    // Clearing the style's cell removes its left edge and the side-flagged edge right of it.
    cadb_->ClearBlock(0x04, cell(4, 5), false);
    EXPECT_EQ(style->useCount, 1u);  // cell (6, 5)'s; the scratch tried a change that drops it
    EXPECT_TRUE(SHBorderCellAt(layer_, s, 4, 5)->IsDefault());
    EXPECT_TRUE(SHBorderCellAt(layer_, s, 5, 5)->IsDefault());

    // A default entry: colour 239, no line.
    EXPECT_EQ(SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(layer_, s, 9, 9), 0), 239u);
    EXPECT_EQ(SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(layer_, s, 9, 9), 1), 0u);
}

TEST_F(Borders, ANamedStyleGivesABlockItsBordersAndTheEdgesBesideItItsFarBorders)
{
    SHNamedStyle* style = cadb_->namedStyles->New();
    std::snprintf(style->name, sizeof style->name, "%s", "Framed");
    style->border[0] = 0x0201;  // top: line 2
    style->border[1] = 0x0202;  // left: line 2
    style->border[2] = 0x0303;  // bottom: line 3
    style->border[3] = 0x0304;  // right: line 3
    style->styleId = WSM_DEFAULT;
    uint32_t index = cadb_->namedStyles->AddEntry(style, false);
    cadb_->ApplyNamedStyle(index, SHBlock(0, 1, 1, 0, 2, 2));
    for (uint32_t r : {1u, 2u}) {
        EXPECT_EQ(Line('L', 1, r), 2u) << r;
        EXPECT_EQ(Line('L', 2, r), 2u) << r;
        EXPECT_EQ(Line('L', 3, r), 3u) << r;  // the style's right border
        EXPECT_EQ(SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(layer_, 0, 3, r), 0), 4u) << r;
    }
    for (uint32_t c : {1u, 2u}) {
        EXPECT_EQ(Line('T', c, 1), 2u) << c;
        EXPECT_EQ(Line('T', c, 3), 3u) << c;  // the style's bottom border
    }
    EXPECT_EQ(Line('L', 4, 1), 0u);
    EXPECT_EQ(Line('T', 1, 4), 0u);
    // A reset keeps what the named style gives.
    cadb_->ResetBlockFormats(SHBlock(0, 1, 1, 0, 2, 2));
    EXPECT_EQ(Line('L', 3, 2), 3u);
    EXPECT_EQ(Line('T', 2, 1), 2u);
}

TEST_F(Borders, ACellsEdgesFillABlockWithItsRightAndBottomEdges)
{
    Outline(0, 1, 1, 1, 1);  // one cell in a box
    ASSERT_EQ(cadb_->FillFromCell(0, 1, 1, cadb_, SHBlock(0, 5, 5, 0, 6, 6), kSHMaskBorder, true, true), 0u);
    Edges grid;
    for (uint32_t r = 5; r <= 6; ++r)
        for (uint32_t c = 5; c <= 7; ++c) grid.insert({'L', c, r});
    for (uint32_t r = 5; r <= 7; ++r)
        for (uint32_t c = 5; c <= 6; ++c) grid.insert({'T', c, r});
    EXPECT_EQ(Text(Lines()), Text(Union(Box(1, 1, 1, 1), grid)));
}

TEST_F(Borders, FrameMarksGoAroundABlockAndAreClearedAgain)
{
    SHCadbMarkBlock(layer_, 0, 1, 1, 0, 2, 3, true);
    for (uint32_t r = 1; r <= 3; ++r) {
        EXPECT_TRUE(Word(1, r) & kSHBorderLeftFrame) << r;
        EXPECT_TRUE(Word(3, r) & kSHBorderLeftFrame) << r;
        EXPECT_FALSE(Word(2, r) & kSHBorderLeftFrame) << r;
    }
    for (uint32_t c = 1; c <= 2; ++c) {
        EXPECT_TRUE(Word(c, 1) & kSHBorderTopFrame) << c;
        EXPECT_TRUE(Word(c, 4) & kSHBorderTopFrame) << c;
    }
    EXPECT_TRUE(Lines().empty());  // marks are no lines
    SHCadbMarkBlock(layer_, 0, 1, 1, 0, 2, 3, false);
    EXPECT_TRUE(SHBorderCellAt(layer_, 0, 1, 1)->IsDefault());
    EXPECT_TRUE(SHBorderCellAt(layer_, 0, 3, 4)->IsDefault());
}

TEST_F(Borders, UndoPutsTheEdgesBack)
{
    Outline(0, 1, 1, 2, 2);
    TKUndoStep* step = Command([&] {
        cadb_->DeleteRows(0, 0, 1, 0, 255, 1);
        Outline(0, 4, 4, 5, 5);
    });
    EXPECT_NE(Lines(), Box(1, 1, 2, 2));
    TKUndoPerform(step);
    EXPECT_EQ(Text(Lines()), Text(Box(1, 1, 2, 2)));
}

// A pane's collector of a row's edges points at the layer's runs; undo replaces them, so the
// collector must hear of it (else a repaint reads runs that have gone).
TEST_F(Borders, UndoTellsTheCollectorsThatWatchTheLayer)
{
    SHcCadbRunCollector* collector = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCadbRunCollector(0);
    collector->Watch(layer_);
    Outline(0, 1, 1, 2, 2);
    TKUndoStep* step = Command([&] { cadb_->ClearBlock(0x04, SHBlock(0, 1, 1, 0, 2, 2), true); });
    SHCadbCollectRuns(layer_, 0, 1, 0, 3, collector, true);
    ASSERT_TRUE(collector->valid);
    TKUndoPerform(step);
    EXPECT_FALSE(collector->valid);
    EXPECT_EQ(Text(Lines()), Text(Box(1, 1, 2, 2)));
    delete collector;
}

TEST_F(Borders, TheStreamKeepsTheEdgesAndOlderFilesSwapLineStyles)
{
    Outline(0, 1, 1, 2, 2, 2);
    Outline(2, 0, 0, 0, 0, 3);
    TKcMemoryStream stream(kTKModeNotNew);
    {
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&stream, kTKArchiveWriting);
        SHStream out{&writer, 0};
        layer_->SaveRuns(out, nullptr);
        writer.Close();
    }
    for (uint32_t date : {kSHDateCurrent, 960829u, 960828u}) {
        SCOPED_TRACE(date);
        auto* back = new (kTKAllocUnmanaged, kTKGeneralPool)
            SHcCadbBorderLayer(cadb_->pool, 0, 0, 0, cadb_->namedStyles, 0);
        stream.Seek(0, 0);
        TKcStreamArchive reader(kTKModeNotNew);
        reader.Open(&stream, kTKArchiveReading);
        SHStream in{&reader, 0};
        in.date = date;
        ASSERT_FALSE(TKCatch([&] { back->LoadRuns(in); }));
        ASSERT_EQ(back->Columns(), 257u);
        ASSERT_EQ(back->Rows(), 65537u);
        auto line = [&](uint32_t sheet, uint32_t c, uint32_t r, uint32_t kind) {
            return SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(back, sheet, c, r), kind) & 0xF;
        };
        bool swapped = date < 960829;
        EXPECT_EQ(line(0, 1, 1, 1), swapped ? 3u : 2u);
        EXPECT_EQ(line(0, 3, 2, 1), swapped ? 3u : 2u);
        EXPECT_EQ(line(0, 2, 3, 3), swapped ? 3u : 2u);
        EXPECT_EQ(line(2, 0, 0, 3), swapped ? 2u : 3u);
        EXPECT_EQ(line(0, 2, 2, 1), 0u);
        delete back;
    }
}

}  // namespace
