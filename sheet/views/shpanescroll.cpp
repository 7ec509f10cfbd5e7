// Where a pane's origin goes: stepping by lines, paging, making a cell visible with the least
// movement, revealing a cell, snapping to shown lines. Each result reaches the owner as a
// scroll by a distance (smaller than the pane) or a scroll to a cell.
#include "sheet/views/shpane.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum : uint32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kPages = 8 };

// One axis of a pane, so that columns and rows share the arithmetic.
struct Axis {
    SHcPane* pane;
    bool rows;

    uint32_t Home() const { return rows ? pane->homeRow : pane->homeColumn; }
    uint32_t Limit() const { return rows ? pane->rowLimit : pane->columnLimit; }
    uint32_t First() const { return rows ? pane->firstRow : pane->firstColumn; }
    uint32_t Last() const { return rows ? pane->lastRow : pane->lastColumn; }
    int32_t Size() const { return rows ? pane->height : pane->width; }
    int32_t Line(uint32_t i) const { return rows ? pane->RowHeight(i) : pane->ColumnWidth(i); }
    const int32_t* Edges() const { return rows ? pane->rowEdges : pane->columnEdges; }
    // The edges from a working origin and the last visible line there.
    const int32_t* EdgesFrom(uint32_t first, uint32_t* last) const
    {
        uint32_t count = 0;
        const int32_t* e =
            rows ? pane->RowEdges(first, Size(), &count) : pane->ColumnEdges(first, Size(), &count);
        *last = Limit() - first < count ? Limit() : (count ? first + count - 1 : first);
        return e;
    }
};

uint32_t Snap(const Axis& a, uint32_t at)
{
    for (uint32_t i = at;; ++i) {
        if (a.Line(i) > 0) return i;
        if (i >= a.Limit()) break;
    }
    for (uint32_t i = at; i > a.Home();)
        if (a.Line(--i) > 0) return i;
    return at;
}

// Steps count shown lines back (or on); the distance the picture moves.
uint32_t Step(const Axis& a, bool back, uint32_t count, uint32_t* at, int32_t* distance)
{
    uint32_t k = *at;
    if (back) {
        while (count > 0 && k > a.Home()) {
            int32_t w = a.Line(--k);
            if (w <= 0) continue;
            *at = k;
            *distance += w;
            --count;
        }
        return count;
    }
    int32_t w = a.Line(k);
    while (count > 0 && k < a.Limit()) {
        int32_t next = a.Line(++k);
        if (next <= 0) continue;
        *at = k;
        *distance -= w;
        --count;
        w = next;
    }
    return count;
}

// One page back or on from a working origin; false when paging stops.
bool PageOnce(const Axis& a, bool back, uint32_t* at)
{
    uint32_t origin = *at, last = 0;
    const int32_t* edges = a.EdgesFrom(origin, &last);
    int32_t size = a.Size();
    if (back) {
        int32_t sum = 0;
        uint32_t k = origin, added = 0;
        bool overflow = false;
        while (k > a.Home()) {
            sum += std::max(0, a.Line(--k));
            ++added;
            if (sum > size) {
                overflow = true;
                break;
            }
        }
        if (std::max(0, a.Line(origin)) + sum < size) {
            *at = origin - added;
            return false;
        }
        *at = origin - (overflow && added > 1 ? added - 1 : added);
        return true;
    }
    int32_t end = edges ? edges[last - origin] : 0;
    if (origin == a.Limit() || end < size) return false;
    if (end == size || last == origin) {
        if (last < a.Limit()) *at = last + 1;
        return true;
    }
    *at = last;
    return true;
}

// The origin of one axis that shows line b with the least movement: the distance moved and
// whether a scroll by that distance does it.
uint32_t Fit(const Axis& a, uint32_t b, int32_t* distance, bool* byDistance)
{
    uint32_t origin = a.First(), last = a.Last();
    int32_t size = a.Size();
    *distance = 0;
    *byDistance = true;
    if (b < origin) {
        int32_t sum = 0;
        for (uint32_t k = b; k < origin && sum < size; ++k) sum += std::max(0, a.Line(k));
        *distance = sum;
        *byDistance = sum < size;
        return b;
    }
    if (b < last) return origin;
    const int32_t* edges = a.Edges();
    int32_t total = (edges ? edges[last - origin] : 0) - size;
    for (uint32_t k = last + 1; k <= b && total < size; ++k) total += std::max(0, a.Line(k));
    if (total < size) {
        uint32_t k = origin;
        int32_t absorbed = 0;
        while (absorbed < total && k < b) {
            int32_t h = std::max(0, a.Line(k++));
            absorbed += h;
            *distance -= h;
        }
        return k;
    }
    *byDistance = false;
    if (a.Line(b) > size) {
        *byDistance = b == origin;
        return b;
    }
    int32_t sum = 0;
    for (uint32_t k = b;; --k) {
        sum += std::max(0, a.Line(k));
        if (sum > size) return k + 1;
        if (k == a.Home()) return a.Home();
    }
}

void Request(SHcPane* pane, int32_t dx, int32_t dy, uint32_t column, uint32_t row, bool byDistance)
{
    if (byDistance) {
        if (dx || dy) pane->RequestScrollBy(&pane->cellArea, dx, dy, column, row);
        return;
    }
    pane->RequestScrollTo(column, row);
}

}  // namespace

void SHPaneSetOrigin(SHcPane* pane, uint32_t column, uint32_t row)
{
    column = std::clamp(column, pane->homeColumn, std::max(pane->homeColumn, pane->columnLimit));
    row = std::clamp(row, pane->homeRow, std::max(pane->homeRow, pane->rowLimit));
    if (column == pane->firstColumn && row == pane->firstRow) return;
    pane->firstColumn = column;
    pane->firstRow = row;
    pane->SetOrigin(column, row, 1, 0, 0);
    WGLRECT all{0, 0, pane->width, pane->height};
    pane->InvalidateRect(&all, pane->invalidation);
}

void SHPaneSnapToShown(SHcPane* pane, uint32_t* column, uint32_t* row)
{
    *column = Snap({pane, false}, *column);
    *row = Snap({pane, true}, *row);
}

uint32_t SHPaneScrollStep(SHcPane* pane, uint32_t direction, uint32_t count)
{
    if (direction >= kPages) return SHPanePage(pane, direction - kPages, count);
    SHPaneCalcLayout(pane);
    uint32_t column = pane->firstColumn, row = pane->firstRow;
    int32_t dx = 0, dy = 0;
    uint32_t left = count;
    if (direction == kLeft || direction == kRight)
        left = Step({pane, false}, direction == kLeft, count, &column, &dx);
    else
        left = Step({pane, true}, direction == kUp, count, &row, &dy);
    Request(pane, dx, dy, column, row, std::abs(dx) < pane->width && std::abs(dy) < pane->height);
    return left;
}

uint32_t SHPanePageTarget(SHcPane* pane, uint32_t direction, uint32_t count, uint32_t* column, uint32_t* row)
{
    bool rows = direction == kUp || direction == kDown;
    bool back = direction == kLeft || direction == kUp;
    Axis axis{pane, rows};
    uint32_t at = rows ? pane->firstRow : pane->firstColumn;
    while (count > 0) {
        bool more = PageOnce(axis, back, &at);
        if (!more) break;
        --count;
    }
    uint32_t c = rows ? pane->firstColumn : at, r = rows ? at : pane->firstRow;
    SHPaneSnapToShown(pane, &c, &r);
    *column = c;
    *row = r;
    SHPaneCalcLayout(pane);
    return count;
}

uint32_t SHPanePage(SHcPane* pane, uint32_t direction, uint32_t count)
{
    uint32_t column = 0, row = 0;
    uint32_t left = SHPanePageTarget(pane, direction, count, &column, &row);
    pane->RequestScrollTo(column, row);
    return left;
}

void SHFitVisibleRange(SHcPane* pane, uint32_t column, uint32_t row)
{
    column = std::clamp(column, pane->homeColumn, std::max(pane->homeColumn, pane->columnLimit));
    row = std::clamp(row, pane->homeRow, std::max(pane->homeRow, pane->rowLimit));
    SHPaneCalcLayout(pane);
    int32_t dx = 0, dy = 0;
    bool byX = true, byY = true;
    uint32_t newRow = Fit({pane, true}, row, &dy, &byY);
    uint32_t newColumn = Fit({pane, false}, column, &dx, &byX);
    Request(pane, dx, dy, newColumn, newRow, byX && byY);
}

void SHPaneRevealCell(SHcPane* pane, uint32_t column, uint32_t row)
{
    if (column == pane->firstColumn && row == pane->firstRow) return;
    SHPaneCalcLayout(pane);
    if (column > pane->lastColumn || row > pane->lastRow) {
        pane->RequestScrollTo(column, row);
        return;
    }
    if (column < pane->firstColumn) {
        SHFitVisibleRange(pane, column, pane->firstRow);
    } else if (column > pane->firstColumn && (pane->placement & kSHPlaceMarginX) && pane->columnEdges) {
        int32_t dx = -pane->columnEdges[column - 1 - pane->firstColumn];
        pane->RequestScrollBy(&pane->cellArea, dx, 0, column, pane->firstRow);
    }
    SHPaneCalcLayout(pane);
    if (row < pane->firstRow) {
        SHFitVisibleRange(pane, pane->firstColumn, row);
    } else if (row > pane->firstRow && (pane->placement & kSHPlaceMarginY) && pane->rowEdges) {
        int32_t dy = -pane->rowEdges[row - 1 - pane->firstRow];
        pane->RequestScrollBy(&pane->cellArea, 0, dy, pane->firstColumn, row);
    }
}

void SHPaneSetCellPointer(SHcPane* pane, uint32_t column, uint32_t row, bool scroll)
{
    column = std::clamp(column, pane->homeColumn, std::max(pane->homeColumn, pane->columnLimit));
    row = std::clamp(row, pane->homeRow, std::max(pane->homeRow, pane->rowLimit));
    if (pane->pointerShown && column == pane->pointerColumn && row == pane->pointerRow) return;
    SHPaneCalcLayout(pane);
    WGLBBOX box{};
    if (pane->pointerShown && SHPaneCellRect(pane, pane->pointerColumn, pane->pointerRow, &box))
        SHPaneInvalidateRangeFrame(pane, pane->pointerColumn, pane->pointerRow, pane->pointerColumn,
                                   pane->pointerRow);
    pane->pointerColumn = column;
    pane->pointerRow = row;
    bool outside = column < pane->firstColumn || column > pane->lastColumn || row < pane->firstRow ||
                   row > pane->lastRow;
    if (scroll && outside) {
        bool inSelection = false;
        uint32_t a = 0, b = 0, c = 0, d = 0;
        for (uint32_t i = 0; !inSelection && pane->GetSelectionRange(i, &a, &b, &c, &d); ++i)
            inSelection = column >= std::min(a, c) && column <= std::max(a, c) && row >= std::min(b, d) &&
                          row <= std::max(b, d);
        if ((column <= pane->firstColumn && row <= pane->firstRow) || inSelection)
            SHFitVisibleRange(pane, column, row);
        else
            pane->RequestScrollTo(column, row);
    }
    SHPaneCalcLayout(pane);
    if (pane->pointerShown) SHPaneRedrawCellPointer(pane);
}
