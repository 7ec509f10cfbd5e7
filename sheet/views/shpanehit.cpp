// The pane's hit tests: the cell under a point, the step of automatic scrolling when the point
// lies outside, and the distances to the hit cell's sides.
#include "sheet/views/shpane.h"

#include <algorithm>

namespace {

// The index under a distance along one axis: a point on a boundary belongs to the index before
// it, a point past the last edge to the last index.
uint32_t IndexAt(const int32_t* edges, uint32_t first, uint32_t last, int32_t at)
{
    uint32_t index = first;
    if (!edges) return index;
    while (edges[index - first] < at && index != last) ++index;
    return index;
}

// One axis of automatic scrolling: left (or up) by |at| / step + 1 down to home, right (or
// down) by the distance past the index's far edge in steps, up to the limit.
uint32_t Scrolled(uint32_t index, int32_t at, int32_t size, int32_t edge, int32_t step, uint32_t home,
                  uint32_t limit)
{
    if (at < 0 && home < index) {
        uint32_t n = uint32_t(-at / step + 1);
        return home + n < index ? index - n : home;
    }
    if (at > size && index < limit) {
        int32_t n = std::max(0, (at - edge) / step);
        if (at == edge + 1) ++n;
        return limit - uint32_t(n) <= index ? limit : index + uint32_t(n);
    }
    return index;
}

}  // namespace

int32_t SHPaneAutoScrollStep(SHcPane* pane)
{
    return std::max(1, std::min(pane->StdColumnWidth(), pane->StdRowHeight()) / 2);
}

bool SHPaneHitTest(SHcPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row, bool scroll)
{
    uint32_t c = IndexAt(pane->columnEdges, pane->firstColumn, pane->lastColumn, x);
    uint32_t r = IndexAt(pane->rowEdges, pane->firstRow, pane->lastRow, y);
    bool outside = x < 0 || y < 0 || x > pane->width || y > pane->height;
    if (scroll && outside) {
        int32_t step = SHPaneAutoScrollStep(pane);
        int32_t columnEdge = pane->columnEdges ? pane->columnEdges[c - pane->firstColumn] : 0;
        int32_t rowEdge = pane->rowEdges ? pane->rowEdges[r - pane->firstRow] : 0;
        c = Scrolled(c, x, pane->width, columnEdge, step, pane->homeColumn, pane->columnLimit);
        r = Scrolled(r, y, pane->height, rowEdge, step, pane->homeRow, pane->rowLimit);
    }
    *column = c;
    *row = r;
    return !outside;
}

bool SHPaneHitTestOffsets(SHcPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row, int32_t* left,
                          int32_t* top, int32_t* right, int32_t* bottom)
{
    bool inside = SHPaneHitTest(pane, x, y, column, row, false);
    WGLBBOX box{};
    if (SHPaneCellRect(pane, *column, *row, &box)) {
        *left = x - box.x;
        *top = y - box.y;
        *right = box.x + box.width - x;
        *bottom = box.y + box.height - y;
    } else {
        *left = *top = *right = *bottom = 0;
    }
    return inside;
}
