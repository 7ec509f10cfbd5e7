// The cell pane mouse machine's title dividers: a press by the line between the frozen title
// columns (rows) and the scrolling part drags that line along the cell edges; the release
// freezes the titles up to the cell under the pointer, or unfreezes them when it lies on the
// first title column (row).
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpanemouse.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtracking.h"
#include "sheet/views/shviewdata.h"

#include <cstdlib>

namespace {

bool Columns(const SHcCellPaneMouse* m) { return m->dividerKind == kSHDividerColumns; }

int32_t Extent(const SHcPane* pane, bool columns)
{
    return columns ? pane->bounds.x2 - pane->bounds.x1 : pane->bounds.y2 - pane->bounds.y1;
}

// The title pane of an axis (the left title pane for columns, the top one for rows), or null.
SHcPane* TitlePane(SHWorksheetViewBase* view, bool columns)
{
    SHcPane* title = view->FindPane(columns ? kSHPaneTitleLeft : kSHPaneTitleTop);
    return title && title->Visible() ? title : nullptr;
}

// The divider line of an axis in view coordinates: the far edge of its title pane.
int32_t DividerLine(const SHcPane* title, bool columns)
{
    return (columns ? title->x : title->y) + Extent(title, columns);
}

// The event's point in view coordinates.
void ViewPoint(SHcCellPane* pane, TKEventRecord* e, int32_t* x, int32_t* y)
{
    TKEventGetPoint(e, x, y);
    *x += pane->x;
    *y += pane->y;
}

// The cell under a point of the view on the axis, in the title pane before the line and in the
// main pane after it, and its far edge in view coordinates; false without a cell there.
bool CellUnder(SHWorksheetViewBase* view, bool columns, int32_t x, int32_t y, uint32_t* line, int32_t* edge)
{
    SHcPane* title = TitlePane(view, columns);
    SHcPane* main = view->FindPane(kSHPaneMain);
    SHcPane* pane = title && (columns ? x : y) < DividerLine(title, columns) ? title : main;
    if (!pane) return false;
    SHPaneCalcLayout(pane);
    uint32_t column = 0, row = 0;
    SHPaneHitTest(pane, x - pane->x, y - pane->y, &column, &row, false);
    WGLBBOX box{};
    if (!SHPaneCellRect(pane, column, row, &box)) return false;
    *line = columns ? column : row;
    *edge = columns ? pane->x + box.x + box.width : pane->y + box.y + box.height;
    return true;
}

void DrawLine(SHWorksheetViewBase* view, const SHcCellPaneMouse* m)
{
    SHViewDrawResizeLine(view, m->dividerPosition, Columns(m) ? kSHResizeColumn : kSHResizeRow);
}

}  // namespace

uint32_t SHCellPaneDividerAt(SHcCellPaneMouse* m, TKEventRecord* e)
{
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    if (!view || !m->dividersAllowed) return 0;
    int32_t x = 0, y = 0;
    ViewPoint(m->pane, e, &x, &y);
    for (const bool columns : {true, false}) {
        const SHcPane* title = TitlePane(view, columns);
        if (title && std::abs((columns ? x : y) - DividerLine(title, columns)) <= kSHDividerReach)
            return columns ? kSHDividerColumns : kSHDividerRows;
    }
    return 0;
}

uint16_t SHCellPaneDividerStart(SHcCellPaneMouse* m)
{
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    const SHcPane* title = view ? TitlePane(view, Columns(m)) : nullptr;
    if (!title) {
        m->dividerKind = 0;
        return 1;
    }
    TKSetCaptureWindow(m->pane);
    SHSetTrackingFlag(view, 1);
    m->dividerPosition = DividerLine(title, Columns(m));
    DrawLine(view, m);
    return 1;
}

uint16_t SHCellPaneDividerMove(SHcCellPaneMouse* m, TKEventRecord* e)
{
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    if (!view || !m->dividerKind) return 1;
    int32_t x = 0, y = 0, edge = 0;
    ViewPoint(m->pane, e, &x, &y);
    uint32_t line = 0;
    if (!CellUnder(view, Columns(m), x, y, &line, &edge)) return 1;
    (Columns(m) ? m->hitColumn : m->hitRow) = line;
    if (edge == m->dividerPosition) return 1;
    DrawLine(view, m);
    m->dividerPosition = edge;
    DrawLine(view, m);
    return 1;
}

uint16_t SHCellPaneDividerEnd(SHcCellPaneMouse* m, TKEventRecord* e)
{
    SHCellPaneDividerMove(m, e);
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    const bool columns = Columns(m), divided = m->dividerKind != 0;
    const uint32_t hit = columns ? m->hitColumn : m->hitRow;
    SHCellPaneMouseReset(m, 0);
    SHViewDataBase* data = view ? view->ViewData() : nullptr;
    SHcPane* main = view ? view->FindPane(kSHPaneMain) : nullptr;
    if (!divided || !data || !main) return 1;
    const uint32_t start = columns ? data->titleStartColumn : data->titleStartRow;
    const uint32_t end = columns ? data->titleEndColumn : data->titleEndRow;
    const uint32_t first = columns ? main->firstColumn : main->firstRow;
    const uint32_t firstTitle = start < end ? start : first;
    if (hit > firstTitle) {
        const uint32_t count = hit < first ? hit - start : (hit - first) + (end - start);
        SHViewDataSetTitleCount(data, !columns, count);
    } else {
        SHViewDataSetTitles(data, nullptr, 0, columns ? kSHPropTitleColumns : kSHPropTitleRows);
    }
    return 1;
}

void SHCellPaneEraseDivider(SHcCellPaneMouse* m)
{
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    if (view && m->dividerKind && m->dividerPosition) DrawLine(view, m);
}
