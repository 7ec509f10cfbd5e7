// The pane: construction over its owner's layout, the layout of its visible block, cell and
// range rectangles, and the edge mask of a range with its sides in the graphics library's bits.
#include "sheet/views/shpane.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shtimerscroll.h"
#include "sheet/views/shviewdata.h"

#include <algorithm>

namespace {

// Keeps a pane's visible block and answers where cells and ranges lie in it. SHPaneCalcLayout
// fetches the edge arrays through the pane's virtual ColumnEdges and RowEdges, by default the
// owner's, and stores them with the last visible column and row. The rectangle functions read
// those stored values without refreshing them, so the layout has to run again after the origin,
// the size or a line's size changes and before a rectangle is asked for.
constexpr uint32_t kContextOptions = 2;
constexpr intptr_t kSolidPattern = 2;  // hollow and the two solid fills look alike wherever they lie

// The last visible index from the edges that fit: the limit when it lies within them.
uint32_t LastVisible(uint32_t first, uint32_t limit, uint32_t count)
{
    // Comparing the distance instead of first + count avoids overflow, but needs limit >= first.
    // From 5 with a count of 10, a limit of 7 gives 7 and a limit of 100 gives 14.
    if (limit - first < count) return limit;
    // A count of 0 still answers first, so the block holds at least one line.
    return count == 0 ? first : first + count - 1;
}

}  // namespace

SHcPane::SHcPane(SHPaneOwner* paneOwner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t w,
                 int32_t h, TKcViewData* viewData, uint32_t column, uint32_t row, uint32_t columnMax,
                 uint32_t rowMax, uint16_t mode)
    : TKcView(style, parent, parent, nullptr, 0, x, y, w, h, viewData, kTKModeBase),
      owner(paneOwner),
      homeColumn(column),
      homeRow(row),
      columnLimit(columnMax),
      rowLimit(rowMax),
      firstColumn(column),
      firstRow(row),
      spillStart(column),
      spillEnd(columnMax),
      pointerColumn(column),
      pointerRow(row)
{
    // With no owner, or while it has no primary pane yet, active keeps its default of 1.
    if (SHcPane* primary = owner ? owner->PrimaryPane() : nullptr) active = primary->active;
    auto* data = TKCastTo<SHcViewData>(viewData, kSHcViewDataId);
    // View data of another class casts to null and counts as having no options of its own, which
    // leaves the zoom on.
    ownOptions = data ? data->displayOptions & kSHViewOwnOptions : 0;
    if (context) {
        WGLSetZoomMode(context, ownOptions ? 0 : 1);
        WGLSetContextOptions(context, kContextOptions);
    }
    GetSizeInUnits(&width, &height);
    client = cellArea = WGLRECT{0, 0, width, height};
    for (WGLHRGN& region : regions) region = WGLCreateRgn(context, &client);
    TKConstructed(this, mode);
}

SHcPane::~SHcPane()
{
    // Scrolling stops before the regions go, while the pane is still whole.
    SHPaneStopTimerScroll(this);
    for (WGLHRGN& region : regions)
        if (region) WGLDestroyRgn(region);
}

uint32_t SHcPane::AcceptsClass(TKClassId id) { return id == kBKcPageId; }

const int32_t* SHcPane::ColumnEdges(uint32_t first, int32_t w, uint32_t* count)
{
    return owner->ColumnEdges(this, first, w, count);
}

const int32_t* SHcPane::RowEdges(uint32_t first, int32_t h, uint32_t* count)
{
    return owner->RowEdges(this, first, h, count);
}

int32_t SHcPane::ColumnWidth(uint32_t column) { return owner->ColumnWidth(this, column); }
int32_t SHcPane::RowHeight(uint32_t row) { return owner->RowHeight(this, row); }
int32_t SHcPane::StdColumnWidth() { return owner->StdColumnWidth(); }
int32_t SHcPane::StdRowHeight() { return owner->StdRowHeight(); }
bool SHcPane::DrawnObjectIn(const WGLRECT*) { return false; }
bool SHcPane::RepaintsWhenMoved(const WGLRECT*)
{
    return SHFillFollowsOrigin(WGLGetStyleMgr(context), cellStyle);
}
void SHcPane::SetOrigin(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

bool SHFillFollowsOrigin(WSMHANDLE manager, WSMID style)
{
    return WSMElemQuery(manager, style, kWsmFillPattern) > kSolidPattern;
}

void SHPaneCalcLastCol(SHcPane* pane)
{
    uint32_t count = 0;
    // Entry i is the far edge of column firstColumn + i, measured from the pane's left side.
    pane->columnEdges = pane->ColumnEdges(pane->firstColumn, pane->width, &count);
    pane->lastColumn = LastVisible(pane->firstColumn, pane->columnLimit, count);
}

void SHPaneCalcLastRow(SHcPane* pane)
{
    uint32_t count = 0;
    pane->rowEdges = pane->RowEdges(pane->firstRow, pane->height, &count);
    pane->lastRow = LastVisible(pane->firstRow, pane->rowLimit, count);
}

void SHPaneCalcLayout(SHcPane* pane)
{
    SHPaneCalcLastCol(pane);
    SHPaneCalcLastRow(pane);
}

bool SHPaneCellRect(SHcPane* pane, uint32_t column, uint32_t row, WGLBBOX* box)
{
    *box = WGLBBOX{0, 0, 0, 0};
    // The range test comes before the subtractions below, which are unsigned and would wrap for a
    // cell before the origin.
    if (column < pane->firstColumn || column > pane->lastColumn || row < pane->firstRow ||
        row > pane->lastRow || !pane->columnEdges || !pane->rowEdges)
        return false;
    uint32_t c = column - pane->firstColumn, r = row - pane->firstRow;
    // A cell starts at the edge before it, the first one at 0. With firstColumn 3 and edges 50,
    // 90, 140, column 4 gets x 50 and width 40.
    box->x = c ? pane->columnEdges[c - 1] : 0;
    box->width = pane->columnEdges[c] - box->x;
    box->y = r ? pane->rowEdges[r - 1] : 0;
    box->height = pane->rowEdges[r] - box->y;
    return true;
}

// The inner max keeps the clamp's bounds in order when the last index is below the first, as
// before the first layout, when it is 0.
void SHPaneClampCell(SHcPane* pane, uint32_t column, uint32_t row, uint32_t* outColumn, uint32_t* outRow)
{
    *outColumn = std::clamp(column, pane->firstColumn, std::max(pane->firstColumn, pane->lastColumn));
    *outRow = std::clamp(row, pane->firstRow, std::max(pane->firstRow, pane->lastRow));
}

bool SHPaneRangeRect(SHcPane* pane, WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    *rect = WGLRECT{0, 0, 0, 0};
    uint32_t ac = 0, ar = 0, bc = 0, br = 0;
    SHPaneClampCell(pane, c1, r1, &ac, &ar);
    SHPaneClampCell(pane, c2, r2, &bc, &br);
    // Clamping pulls a range that misses the block onto its border, outside the range itself. With
    // columns 5 to 14 visible, 20 to 25 clamps to 14 and fails, while 2 to 20 becomes 5 to 14 and
    // passes. Testing one corner is enough, since any overlap keeps it within the range.
    if (bc < std::min(c1, c2) || bc > std::max(c1, c2) || br < std::min(r1, r2) || br > std::max(r1, r2))
        return false;
    WGLBBOX a{}, b{};
    // The answers can be ignored: without edges both boxes stay zero and the empty union is
    // refused below.
    SHPaneCellRect(pane, ac, ar, &a);
    SHPaneCellRect(pane, bc, br, &b);
    // Taking the minimum and maximum of both boxes lets the corners come in either order.
    WGLRECT u{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x + a.width, b.x + b.width),
              std::max(a.y + a.height, b.y + b.height)};
    // Also refuses a range whose visible lines all have zero width or height.
    if (u.x2 <= u.x1 || u.y2 <= u.y1) return false;
    *rect = u;
    return true;
}

// Unlike SHPaneRangeRect this does not sort the corners, so c1 and r1 must be the left and top
// ones.
uint16_t SHPaneRangeEdges(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    uint16_t mask = 0;
    if (c1 >= pane->firstColumn) mask |= kSHRangeEdgeLeft;
    if (r1 >= pane->firstRow) mask |= kSHRangeEdgeTop;
    if (c2 >= pane->lastColumn) mask |= kSHRangeEdgeRight;
    if (r2 >= pane->lastRow) mask |= kSHRangeEdgeBottom;
    return mask;
}

uint32_t SHPaneEdgeSides(uint16_t edges)
{
    // Left with bottom, 0x600, gives WGL_SIDE_LEFT alone.
    return (edges & kSHRangeEdgeLeft ? WGL_SIDE_LEFT : 0) | (edges & kSHRangeEdgeTop ? WGL_SIDE_TOP : 0);
}
