// Texts that spill: a cell's text over the empty cells to its right and, right-aligned or
// centred, to its left, cut where a cell with contents or the pane's edge stops it, with the
// backgrounds and border outlines beneath painted again; texts of cells outside the painted
// columns that reach into them; and the columns whose texts a change can touch.
#include "platform/gfx/gfx.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellgrid.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcelltext.h"

#include <algorithm>

namespace {

constexpr uint32_t kFormatAcross = 0x1000;
constexpr uint32_t kAlignLeft = 1, kAlignRight = 2, kAlignCentre = 3, kAlignGeneral = 4, kAlignRunRight = 6;
constexpr uint32_t kCutRight = 1, kCutLeft = 2;
constexpr uint16_t kKeepTopLeft = 0x300;  // the covered cells' top and left lines stay
constexpr uint32_t kPrintContext = 0x402;

// Gives the bare text width, without the pane's margins; it is 0 when the pane has no range or
// renderer, or the cell has no display text.
int32_t Extent(SHcPane* pane, uint32_t column, uint32_t row, WGLHCTX context)
{
    int32_t width = 0;
    uint32_t flags = 0;
    pane->TextExtent(column, row, context, &width, &flags);
    return width;
}

bool RunsRight(uint32_t align)
{
    return align == kAlignLeft || align == kAlignCentre || align == kAlignGeneral || align == kAlignRunRight;
}

}  // namespace

// Lays the text out in its own box first, then widens the span column by column until it covers
// the text. The answer is the last column under the text, from which the caller can go on. With
// columns 50 wide and margins left aside, a text from 200 to 320 in column 4 (200 to 250) takes in
// column 5 (to 300) and column 6 (to 350), and the answer is 6.
uint32_t SHcCellPane::PaintSpilledText(uint32_t column, uint32_t row, uint32_t after, const WGLRECT* rect,
                                       WGLHCTX context)
{
    WGLRECT span = *rect;
    uint32_t right = column;  // the last column under the text
    // Across cells: the box takes in the following cells that carry the flag too.
    if (SHCellTextFormat(this, column, row) & kFormatAcross) {
        for (uint32_t c = column + 1; c <= spillEnd && c <= kSHLastColumn; ++c) {
            if (!CellEmpty(c, row) || !(SHCellTextFormat(this, c, row) & kFormatAcross)) break;
            span.x2 += SHPaneColumnSpan(this, c);
            right = c;
        }
    }
    bool widened = right != column;
    WGLRECT text{};
    if (!SHCellTextLayOut(this, column, row, span, context, &text)) return column;
    int32_t x1 = span.x1, x2 = span.x2;
    uint32_t left = column;
    if (text.x2 > x2) {
        // Without a stopping cell the text may run to the last painted column. The search passes
        // over hidden columns, cells with the across flag and cells whose style may be crossed, so
        // these do not stop it.
        uint32_t stop = lastColumn + 1, found = 0;
        bool spills = false;
        if (right < lastColumn && NextVisibleCell(right + 1, row, 1, lastColumn, &found, &spills, true))
            stop = found;
        bool covered = false;
        for (uint32_t c = right + 1; c < stop && !covered; ++c) {
            x2 += SHPaneColumnSpan(this, c);
            right = c;
            covered = x2 >= text.x2;
        }
        // The free columns ran out before the text did, so it is cut at the edge reached.
        if (!covered) {
            WGLRECT cut{x1, span.y1, x2, span.y2};
            WGLTruncateLayout(layout, &cut, kCutRight);
        }
        // A stale row is laid out afresh by PaintRow. Its reuse path would only move and draw the
        // kept texts, without the backgrounds and borders painted below.
        rowLayout.stale = 1;
    }
    uint32_t align = SHCellTextAlignment(this, column, row);
    if (text.x1 < x1 && (align == kAlignRight || align == kAlignCentre) && column >= firstColumn &&
        column > homeColumn) {
        bool covered = false;
        // Takes the columns from column - 1 down to after + 1, without testing their contents;
        // with column 6 and after 3 these are 5 and 4. The caller's after therefore has to mark
        // where free columns end.
        for (uint32_t c = column; c > after + 1 && !covered;) {
            x1 -= SHPaneColumnSpan(this, --c);
            left = c;
            covered = x1 <= text.x1;
        }
        // Column after itself can be covered only if it is the home column and is empty or may be
        // crossed.
        if (!covered && after == homeColumn && after < left &&
            (CellEmpty(after, row) || SHCellTextMayBeCrossed(this, after, row))) {
            x1 -= SHPaneColumnSpan(this, after);
            left = after;
            covered = x1 <= text.x1;
        }
        // The left edge is held at 0, so a text reaching further is cut there even if enough
        // columns were found.
        if (!covered || x1 < 0) {
            x1 = std::max(x1, 0);
            WGLRECT cut{x1, span.y1, x2, span.y2};
            WGLTruncateLayout(layout, &cut, kCutLeft);
        }
        rowLayout.stale = 1;
    }
    // The text stayed within its own cell, so there is nothing beneath its neighbours to restore.
    if (!widened && left == column && right == column) return column;
    WGLRECT spill{x1, span.y1, x2, span.y2}, shown{};
    if (!WGLIntersectRect(&shown, &spill, &client)) return right;
    if (ownOptions && WGLGetType(context) != kPrintContext) return right;
    // The second step keeps the range from turning empty when the covered columns lie beside the
    // painted ones.
    uint32_t first = std::max(left, firstColumn), last = std::min(right, lastColumn);
    last = std::max(first, last);
    // The covered cells' top and left lines are grid lines already drawn: the repaint starts
    // inside them (the background keeps only the sides an update rectangle cuts).
    WGLRECT inside = shown;
    // Only an edge that is the span's own steps inward. With x1 at 100 and the client area
    // starting at 120, shown starts at 120, which is no grid line, and stays there.
    if (inside.y1 == span.y1) ++inside.y1;
    if (inside.x1 == x1) ++inside.x1;
    // Borders follow the background, which would otherwise fill over them. The text is still
    // waiting in the layout and is drawn over both by EndRow.
    PaintCellBackground(context, &inside, first, row, last, row, kKeepTopLeft);
    SHPaneDrawBorders(this, context, &shown, first, row, last, row, true);
    return right;
}

// Walks left from column over the cells with contents and paints those whose text may run into it.
// The answer is the last column covered, or column - 1 if none is, so column has to be at least 1.
uint32_t SHcCellPane::PaintSpillFromLeft(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context)
{
    uint32_t answer = column - 1;
    int32_t between = 0;  // the widths of the columns from the source up to column
    for (uint32_t at = column; at > spillStart;) {
        uint32_t source = 0;
        bool spills = false;
        if (!NextVisibleCell(at - 1, row, -1, spillStart, &source, &spills, false)) break;
        for (uint32_t c = source; c < at; ++c) between += SHPaneColumnSpan(this, c);
        uint32_t align = SHCellTextAlignment(this, source, row);
        bool across = SHCellTextFormat(this, source, row) & kFormatAcross;
        if (RunsRight(align) || across) {
            int32_t own = SHPaneColumnSpan(this, source);
            if (across || Extent(this, source, row, context) > between - own) {
                // The source's box is rebuilt to the left of rect: with rect->x1 at 0, between at
                // 100 and own at 50 it runs from -100 to -50.
                WGLRECT cell{rect->x1 - between, rect->y1, rect->x1 - between + own, rect->y2};
                answer = std::max(answer, PaintSpilledText(source, row, spillStart, &cell, context));
            }
        }
        bool beside = source + 1 == column;
        // A cell with contents blocks texts from further left unless its style may be crossed, or
        // it stands directly beside column and is aligned right or centred.
        if (!SHCellTextMayBeCrossed(this, source, row) &&
            !((align == kAlignRight || align == kAlignCentre) && beside))
            break;
        at = source;
    }
    return answer;
}

// The counterpart for the row's end: the nearest visible text after column is painted if it is
// right-aligned or centred and may reach back. lastPainted bounds how far left it may go.
uint32_t SHcCellPane::FinishRow(uint32_t column, uint32_t row, uint32_t lastPainted, const WGLRECT* rect,
                                WGLHCTX context)
{
    uint32_t source = 0;
    bool spills = false;
    if (column >= spillEnd || !NextVisibleCell(column + 1, row, 1, spillEnd, &source, &spills, false))
        return column;
    uint32_t align = SHCellTextAlignment(this, source, row);
    if (align != kAlignRight && align != kAlignCentre) return column;
    int32_t between = 0;
    for (uint32_t c = column + 1; c < source; ++c) between += SHPaneColumnSpan(this, c);
    if (!(SHCellTextFormat(this, source, row) & kFormatAcross) &&
        between >= Extent(this, source, row, context))
        return column;
    int32_t x = rect->x2 + between;
    WGLRECT cell{x, rect->y1, x + SHPaneColumnSpan(this, source), rect->y2};
    return PaintSpilledText(source, row, lastPainted, &cell, context);
}

// Widens the changed columns to the free cells on both sides, up to but not including the nearest
// cells with contents. With columns 1 to 9 visible, a change in column 4 and contents in 2 and 7,
// the span is 3 to 6. The two outputs are set only when the answer is true.
bool SHcCellPane::VisibleSpan(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, uint32_t* spanFirst,
                              uint32_t* spanLast, bool check, bool whole)
{
    SHPaneCalcLayout(this);
    c1 = std::clamp(c1, homeColumn, columnLimit);
    r1 = std::clamp(r1, homeRow, rowLimit);
    if (r2 < firstRow || r1 > lastRow) return false;
    uint32_t left = c1, right = c2;
    uint32_t from = std::max(r1, firstRow), to = std::min(r2, lastRow);
    for (uint32_t row = from; row <= to; ++row) {
        // The band is loaded afresh because the renderer may still hold this row's values from
        // before the change.
        SHCellTextLoadBand(this, row, firstColumn, std::max(firstColumn, lastColumn), true);
        if (check) {
            bool any = false;
            for (uint32_t c = c1; c <= c2 && !any; ++c) any = CellSpills(c, row);
            if (!any) continue;
        }
        uint32_t found = 0;
        bool spills = false;
        uint32_t end = lastColumn;
        if (c2 < lastColumn && NextCell(c2 + 1, row, 1, lastColumn, &found, &spills)) end = found - 1;
        right = std::max(right, end);
        uint32_t start = firstColumn;
        if (c1 > firstColumn && NextCell(c1 - 1, row, -1, firstColumn, &found, &spills)) start = found + 1;
        left = std::min(left, start);
        // Without whole, the first row that check does not pass over decides the span.
        if (!whole) break;
    }
    if (right < firstColumn || left > lastColumn) return false;
    *spanFirst = std::max(left, firstColumn);
    *spanLast = std::min(right, lastColumn);
    return true;
}
