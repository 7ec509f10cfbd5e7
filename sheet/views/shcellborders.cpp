// The border pass of a cell pane: the edges of the display database's edge layer drawn as
// lines, row by row and then column by column, equal neighbours joined into one line, with
// the joins and cuts where double borders meet, the rules of which cell an edge belongs to
// over hidden rows and columns, the marked edges, and the grid drawn as edges when the view's
// own options apply.
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellgrid.h"
#include "sheet/views/shpane.h"

#include <algorithm>
#include <vector>

namespace {

// The value WGLGetType is compared with; a context of this type does not get the grid drawn as
// edges, whatever the pane's options say.
constexpr uint32_t kPrintContext = 0x402;
constexpr uint32_t kLineMode = 8;
constexpr uint32_t kLineStyle = 0xFFFD;
constexpr uint32_t kGridEdge = 0xC1;  // a grid line drawn as an edge: solid, of both cells
constexpr uint32_t kAutoColour = 239;
constexpr int32_t kWiden = 20;  // graphic units around the rectangle
// Masks the distance by which a patterned line starts outside the pane, so the shift stays within
// 0 to 32767.
constexpr int32_t k15Bits = 0x7FFF;
// Bits that tell VerticalLine which of a double line's two strokes may be cut: the first lies in
// the column before the edge, the second in the column after it.
constexpr uint32_t kCutsFirst = 1, kCutsSecond = 2, kCutsBoth = 3;

// Equality decides which neighbouring runs join into one line. The style is compared whole, owner
// and mark bits included, so two runs with the same line code but different owners stay separate
// lines.
struct Edge {
    uint32_t style;
    uint32_t colour;
    bool operator==(const Edge&) const = default;
};

bool IsDouble(uint32_t style) { return (style & kSHEdgeCode) == kSHEdgeDouble; }

// One pass over a block: what it reads and where its lines lie.
class BorderPass {
public:
    // The sources are kept by reference, so they must outlive the pass.
    BorderPass(SHcPane* pane, const SHCellPaintSources& sources, WGLHCTX context)
        : pane_(pane), src_(sources), ctx_(context), layer_(sources.edgeLayer)
    {
        gridAsEdges_ =
            pane->ownOptions && pane->gridMode == kSHGridBoth && WGLGetType(context) != kPrintContext;
    }

    void Horizontal(uint32_t c0, uint32_t r0, uint32_t c1, uint32_t r1, bool outline, const WGLRECT& bounds);
    void Vertical(uint32_t c0, uint32_t r0, uint32_t c1, uint32_t r1, bool outline, const WGLRECT& bounds);

private:
    // The edge an entry gives (a default entry: none in the automatic colour), as drawn: the
    // marks dropped and a missing line made a grid line under grid-as-edges.
    Edge EdgeOf(const SHcCadbNode* node, bool top) const
    {
        // The cast below is valid only for an entry that is not default, so a default one keeps
        // these starting values and is never read as a border entry.
        Edge e{0, kAutoColour};
        if (!node->IsDefault()) {
            auto* entry = static_cast<const SHcCadbBorderEntry*>(node);
            e.style =
                SHGetCellAttr(layer_->styles, entry, top ? kSHBorderTopLineKind : kSHBorderLeftLineKind);
            e.colour =
                SHGetCellAttr(layer_->styles, entry, top ? kSHBorderTopColorKind : kSHBorderLeftColorKind);
        }
        // The marks go first, so an entry that holds nothing but a mark also turns into a grid
        // line. The colour is replaced along with the style, which lets missing lines with
        // different stored colours compare equal and join.
        if (gridAsEdges_) {
            e.style &= ~(kSHEdgeMarkA | kSHEdgeMarkB);
            if (!(e.style & kSHEdgeCode)) e = {kGridEdge, kAutoColour};
        }
        return e;
    }
    // The line style of a cell's top (left) edge, none outside the layer.
    uint32_t StyleAt(int64_t column, int64_t row, bool top) const
    {
        // The indices are signed 64-bit so that callers can ask for the neighbour before index 0
        // or past the last cell without a wrap. Both give style 0, which the join tests read as no
        // double edge.
        if (column < 0 || row < 0 || column >= layer_->Columns() || row >= layer_->Rows()) return 0;
        SHcCadbBorderEntry* entry = SHBorderCellAt(layer_, src_.sheet, uint32_t(column), uint32_t(row));
        if (!entry || entry->IsDefault()) return 0;
        return SHGetCellAttr(layer_->styles, entry, top ? kSHBorderTopLineKind : kSHBorderLeftLineKind);
    }
    bool TopDouble(int64_t c, int64_t r) const { return IsDouble(StyleAt(c, r, true)); }
    bool LeftDouble(int64_t c, int64_t r) const { return IsDouble(StyleAt(c, r, false)); }
    // A mark counts only while the sources ask for its kind. An edge whose marks are switched off
    // is drawn by its line code alone, or skipped if it has none.
    bool Marked(uint32_t style) const
    {
        return ((style & kSHEdgeMarkA) && src_.showMarkA) || ((style & kSHEdgeMarkB) && src_.showMarkB);
    }
    // An index past the list is not shown, so the boundary after the last cell can be drawn only
    // for the cell before it. An index without an entry counts as shown.
    bool Shown(SHDimensionList* list, uint32_t index) const
    {
        if (index >= list->Count()) return false;
        if (list->showHidden) return true;
        SHDimEntry* entry = list->EntryAt(src_.sheet, index);
        return !entry || !(entry->flags & kSHDimAnyHidden);
    }
    // Row -1 counts as shown, so the top edge of row 0 passes even when its style names only the
    // cell before it. ColumnShown does the same for column -1.
    bool RowShown(int64_t row) const { return row < 0 || Shown(src_.worksheet->rowList, uint32_t(row)); }
    bool ColumnShown(int64_t column) const
    {
        return column < 0 || Shown(src_.worksheet->columnList, uint32_t(column));
    }
    // Whether an edge between index - 1 and index is drawn for the cells it belongs to. Marks
    // carry no owner: they show beside either shown cell.
    bool Accepts(uint32_t style, bool marked, bool after, bool before, uint32_t index, uint32_t first,
                 uint32_t end) const
    {
        // The bits are set in the local copy only; the caller still draws with the style it
        // passed.
        if (marked) style |= kSHEdgeAfter | kSHEdgeBefore;
        bool forAfter = after && (style & kSHEdgeAfter), forBefore = before && (style & kSHEdgeBefore);
        // Under the pane's own options the area's outer edges count only for the cells inside it.
        // For rows 2 to 4, first is 2 and end is 5: the edge at 2 needs the after bit and a shown
        // row 2, the edge at 5 the before bit and a shown row 4. Indices below first come from the
        // walk back over hidden lines and may belong to either side.
        if (!pane_->ownOptions || index < first) return forAfter || forBefore;
        if (index == first) return forAfter;
        if (index == end) return forBefore;
        return forAfter || forBefore;
    }
    // Where a column's left side (a row's top side) lies: at the first visible one's for those
    // before it, at the last one's right (bottom) side for those past it.
    int32_t ColumnX(uint32_t column) const
    {
        // columnEdges[i] is the right side of column firstColumn + i, so a left side is read from
        // the entry before. With firstColumn 3 and lastColumn 7, column 5 gives columnEdges[1],
        // the right side of column 4, and column 20 is held to 8 and gives columnEdges[4], the
        // right side of column 7.
        if (column <= pane_->firstColumn) return 0;
        uint32_t at = std::min(column, pane_->lastColumn + 1) - pane_->firstColumn;
        return pane_->columnEdges[at - 1];
    }
    int32_t RowY(uint32_t row) const
    {
        if (row <= pane_->firstRow) return 0;
        uint32_t at = std::min(row, pane_->lastRow + 1) - pane_->firstRow;
        return pane_->rowEdges[at - 1];
    }
    // The comparison is inclusive, so a line that just touches the bounds is drawn. An outline
    // pass draws without this test.
    bool Meets(const WGLRECT& bounds, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        return outline_ || (x1 <= bounds.x2 && x2 >= bounds.x1 && y1 <= bounds.y2 && y2 >= bounds.y1);
    }
    void SetPen(const Edge& e, bool marked) { SHSetEdgePen(ctx_, src_.pen, e.colour, e.style, marked); }
    void Line(bool vertical, int32_t along1, int32_t along2, int32_t across, uint32_t flags)
    {
        // Empty and reversed pieces are dropped here, so callers may pass ends that coincide, as
        // they do where the cells between are off the pane.
        if (along2 <= along1) return;
        if (vertical)
            WGLBorderLine(ctx_, across, along1, across, along2, kLineMode, kLineStyle, flags);
        else
            WGLBorderLine(ctx_, along1, across, along2, across, kLineMode, kLineStyle, flags);
    }
    // A line in pieces: cut at each position of cuts (only the visible boundaries are looked
    // at), the first piece with the start join, the last with the end join, full at the cuts.
    void Pieces(bool vertical, int32_t from, int32_t to, int32_t across, uint32_t orientation,
                uint32_t startJoin, uint32_t endJoin, const std::vector<int32_t>& cuts)
    {
        // The cuts must ascend. For a line from 0 to 100 with cuts at 30 and 60, the pieces are 0
        // to 30 with the start join, 30 to 60 full at both ends, and 60 to 100 with the end join.
        // A cut at either end, or one repeated because a column has no width, is skipped.
        int32_t at = from;
        uint32_t start = startJoin;
        for (int32_t cut : cuts) {
            if (cut <= at || cut >= to) continue;
            Line(vertical, at, cut, across, orientation | start | WGL_BORDER_END_FULL);
            at = cut;
            start = WGL_BORDER_START_FULL;
        }
        Line(vertical, at, to, across, orientation | start | endJoin);
    }
    void HorizontalLine(uint32_t rr, uint32_t a, uint32_t b, int32_t x1, int32_t x2, int32_t y, const Edge& e,
                        bool marked);
    void VerticalLine(uint32_t c, uint32_t ra, uint32_t rb, int32_t y1, int32_t y2, int32_t x, const Edge& e,
                      bool marked, uint32_t cutting);

    SHcPane* pane_;
    const SHCellPaintSources& src_;
    WGLHCTX ctx_;
    SHcCadbBorderLayer* layer_;
    bool gridAsEdges_ = false;
    // Set on entry to Horizontal and Vertical, and read by Meets.
    bool outline_ = false;
};

// Draws the top edges of rows r0 to r1 + 1, the last being the bottom side of row r1. Rows come in
// bands that share one set of collected runs; each run, joined with its equal neighbours, is then
// drawn at every row of its band.
void BorderPass::Horizontal(uint32_t c0, uint32_t r0, uint32_t c1, uint32_t r1, bool outline,
                            const WGLRECT& bounds)
{
    outline_ = outline;
    // Hidden rows directly above the area have their edges at the same height as its top side.
    // With r0 at 5 and rows 3 and 4 hidden, the pass starts at 3, so an edge stored there for the
    // shown row 2 is not missed.
    uint32_t start = r0;
    if (!src_.worksheet->rowList->showHidden)
        while (start > 0 && !RowShown(start - 1)) --start;
    // Edges below the pane's last row are not seen.
    uint32_t end = std::min({r1 + 1, layer_->Rows() - 1, pane_->lastRow + 1});
    for (uint32_t r = start; r <= end;) {
        // Runs are collected from column 0, not c0, so that a line crossing into the area keeps
        // its true start, and with it its joins and dash phase, when only part of it is repainted.
        SHcCadbRunCollector* runs = SHCellRunsAt(layer_, src_.edgeRuns, src_.sheet, r, 0, c1, true);
        // The band never ends before r, so the loop moves on by at least one row each time.
        uint32_t bandEnd = std::max(r, std::min(runs->lastRow, end));
        for (uint32_t i = 0; i < runs->count;) {
            const SHCollectedRun& run = runs->records[i++];
            if (run.first > c1) break;
            if (run.run->IsDefault() && !gridAsEdges_) continue;
            Edge e = EdgeOf(run.run, true);
            uint32_t first = run.first, last = run.last;
            // Joining compares edges as drawn, so under grid-as-edges a default run and an entry
            // without a line become one line.
            while (i < runs->count && runs->records[i].first <= c1 && EdgeOf(runs->records[i].run, true) == e)
                last = runs->records[i++].last;
            last = std::min(last, c1);
            if (last < c0 || first > pane_->lastColumn || last < pane_->firstColumn) continue;
            bool marked = Marked(e.style);
            if (!marked && !(e.style & kSHEdgeCode)) continue;
            // Dashes keep their phase when the run begins left of the pane.
            int32_t dashShift = 0;
            // ColumnX gives 0 for a column left of the pane, which would restart the pattern at
            // the pane's side. If the columns from the run's start to the pane are 500 wide
            // together, x1 becomes -500 and the clip hides the surplus.
            if ((e.style & kSHEdgeCode) > kSHEdgeThick && first < pane_->firstColumn)
                dashShift = SHColumnsWidth(src_.worksheet, ctx_, first, pane_->firstColumn - 1) & k15Bits;
            int32_t x1 = ColumnX(first) - dashShift, x2 = ColumnX(last + 1);
            for (uint32_t rr = r; rr <= bandEnd; ++rr) {
                // An outline keeps the rows up to r0, hidden ones included, and the final edge;
                // the rows between are passed over.
                if (outline && rr > r0 && rr < end) continue;
                int32_t y = RowY(rr);
                if (!Meets(bounds, x1, y, x2, y)) continue;
                // The row is widened before 1 is taken off, so that row 0 asks for row -1 and not
                // for a huge index.
                if (Accepts(e.style, marked, RowShown(rr), RowShown(int64_t(rr) - 1), rr, r0, r1 + 1)) {
                    SetPen(e, marked);
                    HorizontalLine(rr, first, last, x1, x2, y, e, marked);
                } else if (gridAsEdges_) {
                    // The stored edge belongs to no shown cell here, yet the grid must stay
                    // closed, so a plain grid line takes its place.
                    Edge grid{kGridEdge, kAutoColour};
                    SetPen(grid, false);
                    HorizontalLine(rr, first, last, x1, x2, y, grid, false);
                }
            }
        }
        r = bandEnd + 1;
        // Bands wholly inside an outline are not even collected; the loop goes straight to the
        // final edge.
        if (outline && r > r0 && r < end) r = end;
    }
}

void BorderPass::HorizontalLine(uint32_t rr, uint32_t a, uint32_t b, int32_t x1, int32_t x2, int32_t y,
                                const Edge& e, bool marked)
{
    // Signed, so that it becomes -1 for row 0, where StyleAt answers with no edge.
    int64_t above = int64_t(rr) - 1;
    std::vector<int32_t> cuts;
    // A marked edge is drawn as a single line even when its code is double.
    if (!marked && IsDouble(e.style)) {
        // Two lines, above and below the edge; each joins and is cut by the double edges
        // that meet it on its own side.
        for (int side = 0; side < 2; ++side) {
            // own is the row this stroke lies in, other the row across the edge. A double edge
            // meeting the end in the own row gives a full join; one only in the other row gives a
            // stopped one. If only the lower row has a double left edge at a, the upper stroke
            // starts stopped and the lower one full.
            int64_t own = side == 0 ? above : rr, other = side == 0 ? rr : above;
            uint32_t start = LeftDouble(a, own)     ? WGL_BORDER_START_FULL
                             : LeftDouble(a, other) ? WGL_BORDER_START_STOPPED
                                                    : 0;
            uint32_t end = LeftDouble(int64_t(b) + 1, own)     ? WGL_BORDER_END_FULL
                           : LeftDouble(int64_t(b) + 1, other) ? WGL_BORDER_END_STOPPED
                                                               : 0;
            cuts.clear();
            // Only inner boundaries are cut; those at a and b + 1 are handled by the joins above.
            // The range is also held to the visible columns, so a run over the whole sheet costs
            // no more than the pane's width.
            for (uint32_t k = std::max(a + 1, pane_->firstColumn); k <= std::min(b, pane_->lastColumn + 1);
                 ++k)
                if (LeftDouble(k, own)) cuts.push_back(ColumnX(k));
            uint32_t orientation =
                WGL_BORDER_HORIZONTAL | (side == 0 ? WGL_BORDER_DOUBLE_FIRST : WGL_BORDER_DOUBLE_SECOND);
            Pieces(false, x1, x2, y, orientation, start, end, cuts);
        }
        return;
    }
    // For a single line both sides count together: double edges above and below give a full join.
    // With one side only, the join is stopped unless a double edge carries on along the same row
    // beyond the end, which makes it full. At or above the home row the line stays in one piece
    // without joins.
    uint32_t start = 0, end = 0;
    if (rr > pane_->homeRow) {
        bool up = LeftDouble(a, above), down = LeftDouble(a, rr);
        bool left = a > pane_->homeColumn && TopDouble(int64_t(a) - 1, rr);
        if (up && down)
            start = WGL_BORDER_START_FULL;
        else if (up || down)
            start = left ? WGL_BORDER_START_FULL : WGL_BORDER_START_STOPPED;
        if (b <= pane_->columnLimit) {
            bool endUp = LeftDouble(int64_t(b) + 1, above), endDown = LeftDouble(int64_t(b) + 1, rr);
            bool right = TopDouble(int64_t(b) + 1, rr);
            if (endUp && endDown)
                end = WGL_BORDER_END_FULL;
            else if (endUp || endDown)
                end = right ? WGL_BORDER_END_FULL : WGL_BORDER_END_STOPPED;
        }
        // A single line is cut only where the double edge runs through, both above and below it;
        // one that ends at the line from one side leaves it whole.
        for (uint32_t k = std::max(a + 1, pane_->firstColumn); k <= std::min(b, pane_->lastColumn + 1); ++k)
            if (LeftDouble(k, above) && LeftDouble(k, rr)) cuts.push_back(ColumnX(k));
    }
    Pieces(false, x1, x2, y, WGL_BORDER_HORIZONTAL, start, end, cuts);
}

// Draws the left edges of columns c0 to c1 + 1. Unlike Horizontal it works by column chunk: each
// chunk's row runs are followed downwards, and the line found is drawn at every column of the
// chunk within range.
void BorderPass::Vertical(uint32_t c0, uint32_t r0, uint32_t c1, uint32_t r1, bool outline,
                          const WGLRECT& bounds)
{
    outline_ = outline;
    uint32_t start = std::max(c0, pane_->firstColumn);
    // As with hidden rows, this takes in edges stored on hidden columns just before the area. It
    // may step left of the pane's first column, for which ColumnX gives 0.
    if (!src_.worksheet->columnList->showHidden)
        while (start > 0 && !ColumnShown(start - 1)) --start;
    uint32_t end = std::min({c1 + 1, layer_->Columns() - 1, pane_->lastColumn + 1});
    // Reached when the area begins to the right of the pane; there is nothing to collect then.
    if (start > end) return;
    // Collected afresh: the column chunks themselves are walked down, and a cache that others
    // fill may hold runs merged across chunks.
    SHcCadbRunCollector* runs =
        SHCadbCollectRuns(layer_, src_.sheet, 0, start, end, src_.columnEdgeRuns, false);
    for (uint32_t i = 0; i < runs->count; ++i) {
        const SHCollectedRun& run = runs->records[i];
        if (run.first > end) break;
        // A chunk can reach beyond the wanted columns on both sides, so its range is trimmed
        // before lines are drawn for it.
        uint32_t from = std::max(run.first, start), to = std::min(run.last, end);
        // The column chunk's row chunks from row 0 down, equal neighbours joined.
        const SHcCadbNode* node = run.run;
        // A row chunk knows only its length, so its position follows from adding up the lengths
        // from row 0: chunks of 4 and 3 rows cover rows 0 to 3 and 4 to 6. Starting at r0 would
        // place them wrongly.
        uint32_t rowStart = 0;
        while (node && rowStart <= r1) {
            Edge e = EdgeOf(node, false);
            // Stays true only while every joined chunk is default. Such a stretch holds neither
            // line nor mark and can be skipped unless the grid is drawn as edges.
            bool plain = node->IsDefault();
            uint32_t ra = rowStart, rb = rowStart + node->Length() - 1;
            // The node moves on before any of the tests below, so their continue statements cannot
            // loop on the same chunk.
            node = node->Next();
            while (node && rb < r1 && EdgeOf(node, false) == e) {
                plain = plain && node->IsDefault();
                rb += node->Length();
                node = node->Next();
            }
            rowStart = rb + 1;
            if (rb < r0 || (plain && !gridAsEdges_)) continue;
            // Joining stops once the run reaches r1, but the last chunk may extend past it.
            rb = std::min(rb, r1);
            bool marked = Marked(e.style);
            if (!marked && !(e.style & kSHEdgeCode)) continue;
            if (ra > pane_->lastRow) continue;
            int32_t y1 = 0;
            // A patterned line keeps its phase by starting where its run starts: above the pane at
            // a negative y1, inside it at the run's own first row. Other lines have no phase to
            // keep and start no higher than r0.
            if ((e.style & kSHEdgeCode) > kSHEdgeThick && ra < pane_->firstRow)
                y1 = -(SHRowsHeight(src_.worksheet, ctx_, ra, pane_->firstRow - 1) & k15Bits);
            else if ((e.style & kSHEdgeCode) > kSHEdgeThick)
                y1 = RowY(ra);
            else
                y1 = RowY(std::max(ra, r0));
            int32_t y2 = RowY(rb + 1);
            for (uint32_t cc = from; cc <= to; ++cc) {
                if (outline && cc > c0 && cc < end) continue;
                int32_t x = ColumnX(cc);
                if (!Meets(bounds, x, y1, x, y2)) continue;
                // Under the view's own options the sides outside the area are not cut.
                uint32_t cutting = kCutsBoth;
                // At c0 the first stroke lies in the column outside the area, at c1 + 1 the second
                // one does; clearing the bit leaves that stroke uncut between its ends.
                if (pane_->ownOptions && cc == c0) cutting &= ~kCutsFirst;
                if (pane_->ownOptions && cc == c1 + 1) cutting &= ~kCutsSecond;
                if (Accepts(e.style, marked, ColumnShown(cc), ColumnShown(int64_t(cc) - 1), cc, c0, c1 + 1)) {
                    SetPen(e, marked);
                    VerticalLine(cc, ra, rb, y1, y2, x, e, marked, cutting);
                } else if (gridAsEdges_) {
                    Edge grid{kGridEdge, kAutoColour};
                    SetPen(grid, false);
                    VerticalLine(cc, ra, rb, y1, y2, x, grid, false, cutting);
                }
            }
        }
    }
}

// The counterpart of HorizontalLine with the axes exchanged: top edges of the columns on either
// side decide the joins and cuts, and the home column takes the place of the home row. The cutting
// bits apply to the strokes of a double line only.
void BorderPass::VerticalLine(uint32_t c, uint32_t ra, uint32_t rb, int32_t y1, int32_t y2, int32_t x,
                              const Edge& e, bool marked, uint32_t cutting)
{
    int64_t before = int64_t(c) - 1;
    std::vector<int32_t> cuts;
    if (!marked && IsDouble(e.style)) {
        for (int side = 0; side < 2; ++side) {
            // own is the column this stroke lies in. The ends join at ra and rb + 1, even where y1
            // was moved down to the area's first row.
            int64_t own = side == 0 ? before : c, other = side == 0 ? c : before;
            uint32_t start = TopDouble(own, ra)     ? WGL_BORDER_START_FULL
                             : TopDouble(other, ra) ? WGL_BORDER_START_STOPPED
                                                    : 0;
            uint32_t end = TopDouble(own, int64_t(rb) + 1)     ? WGL_BORDER_END_FULL
                           : TopDouble(other, int64_t(rb) + 1) ? WGL_BORDER_END_STOPPED
                                                               : 0;
            cuts.clear();
            if (cutting & (side == 0 ? kCutsFirst : kCutsSecond))
                for (uint32_t k = std::max(ra + 1, pane_->firstRow); k <= std::min(rb, pane_->lastRow + 1);
                     ++k)
                    if (TopDouble(own, k)) cuts.push_back(RowY(k));
            uint32_t orientation =
                WGL_BORDER_VERTICAL | (side == 0 ? WGL_BORDER_DOUBLE_FIRST : WGL_BORDER_DOUBLE_SECOND);
            Pieces(true, y1, y2, x, orientation, start, end, cuts);
        }
        return;
    }
    // The same rule as for a single horizontal line: full if double edges meet it from both sides,
    // or from one side while a double edge continues the line's own direction, otherwise stopped.
    uint32_t start = 0, end = 0;
    if (c > pane_->homeColumn) {
        bool left = TopDouble(before, ra), right = TopDouble(c, ra);
        bool up = ra > pane_->homeRow && LeftDouble(c, int64_t(ra) - 1);
        if (left && right)
            start = WGL_BORDER_START_FULL;
        else if (left || right)
            start = up ? WGL_BORDER_START_FULL : WGL_BORDER_START_STOPPED;
        if (rb <= pane_->rowLimit) {
            bool endLeft = TopDouble(before, int64_t(rb) + 1), endRight = TopDouble(c, int64_t(rb) + 1);
            bool down = LeftDouble(c, int64_t(rb) + 1);
            if (endLeft && endRight)
                end = WGL_BORDER_END_FULL;
            else if (endLeft || endRight)
                end = down ? WGL_BORDER_END_FULL : WGL_BORDER_END_STOPPED;
        }
        for (uint32_t k = std::max(ra + 1, pane_->firstRow); k <= std::min(rb, pane_->lastRow + 1); ++k)
            if (TopDouble(before, k) && TopDouble(c, k)) cuts.push_back(RowY(k));
    }
    Pieces(true, y1, y2, x, WGL_BORDER_VERTICAL, start, end, cuts);
}

// The clip of the pass: the pane's client area within the context's clip, restored after.
class BorderClip {
public:
    // The old clip is fetched before the new one is set. A context without a clip has nothing to
    // combine with, and the client area alone becomes the clip.
    BorderClip(SHcPane* pane, WGLHCTX context) : ctx_(context), kept_(WGLGetClipRgn(context))
    {
        work_ = WGLCreateRgn(context, &pane->client);
        if (kept_) WGLCombineRgn(work_, work_, kept_, 1);
        WGLSetClipRgn(context, work_);
    }
    ~BorderClip()
    {
        // The context gets its former clip back before the working region is destroyed, so it is
        // not left with a region that no longer exists. The former region is not destroyed here.
        WGLSetClipRgn(ctx_, kept_);
        WGLDestroyRgn(work_);
    }
    // A copy would destroy the same working region a second time.
    BorderClip(const BorderClip&) = delete;
    BorderClip& operator=(const BorderClip&) = delete;

private:
    WGLHCTX ctx_;
    WGLHRGN kept_, work_;
};

}  // namespace

// Sets up the clip and the bounds, then draws rows before columns, so vertical lines are painted
// over horizontal ones where they cross. Without the pane's edge positions, the edge layer or the
// worksheet it returns before touching the context or the pen.
void SHPaneDrawBorders(SHcPane* pane, const SHCellPaintSources& sources, WGLHCTX context, const WGLRECT* rect,
                       uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                       bool outlineOnly)
{
    if (!pane->columnEdges || !pane->rowEdges || !sources.edgeLayer || !sources.worksheet) return;
    {
        BorderClip clip(pane, context);
        // Without a rectangle the whole client area is the bound. The widening lets through edges
        // that lie just outside the repainted rectangle but whose thickness reaches into it; an
        // outline ignores the bounds and needs none.
        WGLRECT bounds = rect ? *rect : pane->client;
        if (!outlineOnly) {
            int32_t dx = WGLMapGRULogRel(context, kWiden, 5), dy = WGLMapGRULogRel(context, kWiden, 9);
            WGLInflateRect(&bounds, dx, dy);
        }
        BorderPass pass(pane, sources, context);
        pass.Horizontal(firstColumn, firstRow, lastColumn, lastRow, outlineOnly, bounds);
        pass.Vertical(firstColumn, firstRow, lastColumn, lastRow, outlineOnly, bounds);
    }
    // Each line drawn set up the shared pen for its own edge, so the pen is reset once both
    // directions are done and the clip is restored.
    SHResetEdgePen(sources.pen);
}
