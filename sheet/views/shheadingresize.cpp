// Resizing columns and rows from their headings: a border dragged shows resize lines and the
// size tip, and its release sets the new width or height of the band (hiding it at zero,
// showing it first from an unhide border) in one undo step; a double click on a border fits
// the band to its contents.
#include "sheet/views/shheadingmouse.h"

#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shsizing.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtracking.h"

#include <algorithm>

namespace {

bool Columns(const SHcHeadingPane* pane) { return pane->kind == kSHHeadingColumns; }

// A point of the event in the owner's (the view's) coordinates along the pane's axis.
int32_t OwnerPoint(SHcHeadingMachine* m, TKEventRecord* e)
{
    int32_t x = 0, y = 0;
    TKEventGetPoint(e, &x, &y);
    return Columns(m->pane) ? x + m->pane->x : y + m->pane->y;
}

// The moving edge for a point: columns snap to the unit grid, never before the fixed edge, at
// most 240 characters (rows 255 points) from it.
int32_t MovingEdge(SHcHeadingMachine* m, SHWorksheetViewBase* view, int32_t point)
{
    const int32_t unit = std::max(m->resizeUnit, 1);
    int32_t edge = point;
    if (Columns(m->pane)) {
        edge = unit * ((point + unit / 2) / unit);
        edge = std::min(std::max(edge, m->resizeStart), m->resizeStart + kSHMaxDragWidth * unit);
    } else {
        edge = std::max(edge, m->resizeStart);
        if (SHViewSizeInUnits(view, edge - m->resizeStart, kSHSizeToChars) > kSHMaxDragHeight)
            edge = m->resizeStart + SHViewSizeInUnits(view, kSHMaxDragHeight, 0);
    }
    return edge;
}

uint32_t Direction(const SHcHeadingPane* pane) { return Columns(pane) ? kSHResizeColumn : kSHResizeRow; }

// The new size: characters of width, or points of height.
int32_t NewSize(SHcHeadingMachine* m, SHWorksheetViewBase* view)
{
    const int32_t span = m->resizeEnd - m->resizeStart;
    if (Columns(m->pane)) return std::min(span / std::max(m->resizeUnit, 1), kSHMaxDragWidth);
    return std::min(SHViewSizeInUnits(view, span, kSHSizeToChars), kSHMaxDragHeight);
}

void ShowTip(SHcHeadingMachine* m, SHWorksheetViewBase* view)
{
    SHViewShowSizeTip(view, Columns(m->pane) ? kSHTipWidth : kSHTipHeight, NewSize(m, view));
}

// Both lines off the screen (the moving one unless it lies on the fixed edge).
void EraseLines(SHcHeadingMachine* m, SHWorksheetViewBase* view)
{
    const uint32_t direction = Direction(m->pane);
    SHViewDrawResizeLine(view, m->resizeStart, direction);
    if (m->resizeEnd != m->resizeStart) SHViewDrawResizeLine(view, m->resizeEnd, direction);
}

void Release(SHcHeadingMachine* m, SHWorksheetViewBase* view)
{
    SHViewHideSizeTip(view);
    SHSetTrackingFlag(view, 0);
    if (TKGetCaptureWindow() == m->pane) TKSetCaptureWindow(nullptr);
    m->resizeStart = m->resizeEnd = 0;
    m->resizeUnit = 0;  // no resize runs
}

// The band to change: the selected whole band holding the hit line, else that line.
void BandOf(SHcHeadingMachine* m, uint32_t* first, uint32_t* last)
{
    const uint32_t line = Columns(m->pane) ? m->hitColumn : m->hitRow;
    if (!SHHeadingSelectedBand(m->pane, line, first, last)) *first = *last = line;
}

// An undo step around the size change.
class SizeStep {
public:
    SizeStep() { TKUndoBeginStep(reinterpret_cast<uintptr_t>(""), kTKStepUndoable, true); }
    ~SizeStep() { TKUndoEndStep(); }
    SizeStep(const SizeStep&) = delete;
    SizeStep& operator=(const SizeStep&) = delete;
};

}  // namespace

void SHHeadingStartResize(SHcHeadingMachine* m, TKEventRecord* e)
{
    SHcHeadingPane* pane = m->pane;
    SHWorksheetViewBase* view = SHHeadingView(pane);
    SHcMVDS* ws = pane->Worksheet();
    if (!view || !ws) return;
    TKSetCaptureWindow(pane);
    SHSetTrackingFlag(view, 1);
    m->resizeUnit = std::max(SHMapStdUnit(ws, pane->context), 1);
    const bool columns = Columns(pane);
    WGLBBOX box{};
    const int32_t point = OwnerPoint(m, e);
    if (SHPaneCellRect(pane, columns ? m->hitColumn : pane->firstColumn, columns ? pane->firstRow : m->hitRow,
                       &box))
        m->resizeStart = columns ? box.x + pane->x : box.y + pane->y;
    else
        m->resizeStart = point;  // a hidden line has no width: its border is where the press was
    m->resizeEnd = m->resizeStart;
    m->resizeEnd = MovingEdge(m, view, point);
    const uint32_t direction = Direction(pane);
    SHViewDrawResizeLine(view, m->resizeStart, direction);
    if (m->resizeEnd != m->resizeStart) SHViewDrawResizeLine(view, m->resizeEnd, direction);
    ShowTip(m, view);
}

void SHHeadingTrackResize(SHcHeadingMachine* m, TKEventRecord* e)
{
    SHWorksheetViewBase* view = SHHeadingView(m->pane);
    if (!view) return;
    const int32_t edge = MovingEdge(m, view, OwnerPoint(m, e));
    if (edge == m->resizeEnd) return;
    const uint32_t direction = Direction(m->pane);
    if (m->resizeEnd != m->resizeStart) SHViewDrawResizeLine(view, m->resizeEnd, direction);
    m->resizeEnd = edge;
    ShowTip(m, view);
    view->UpdateNow();
    if (m->resizeEnd != m->resizeStart) SHViewDrawResizeLine(view, m->resizeEnd, direction);
}

void SHHeadingEndResize(SHcHeadingMachine* m)
{
    SHcHeadingPane* pane = m->pane;
    SHWorksheetViewBase* view = SHHeadingView(pane);
    SHcMVDS* ws = pane->Worksheet();
    if (!view || !ws) return;
    EraseLines(m, view);
    const int32_t size = NewSize(m, view);
    Release(m, view);
    uint32_t first = 0, last = 0;
    BandOf(m, &first, &last);
    const bool columns = Columns(pane);
    {
        SizeStep step;
        if (m->unhide && size != 0) (columns ? SHUnhideColumns : SHUnhideRows)(ws, first, last);
        if (size == 0)
            (columns ? SHHideColumns : SHHideRows)(ws, first, last);
        else
            (columns ? SHSetColumnWidth : SHSetRowHeight)(ws, first, last, size);
    }
    if (columns ? m->hitColumn < pane->firstColumn : m->hitRow < pane->firstRow)
        view->ScrollPanesTo(columns ? m->hitColumn : pane->firstColumn, columns ? pane->firstRow : m->hitRow,
                            true);
    m->unhide = 0;
}

void SHHeadingCancelResize(SHcHeadingMachine* m)
{
    SHWorksheetViewBase* view = SHHeadingView(m->pane);
    if (!view || !m->resizeUnit) return;
    EraseLines(m, view);
    Release(m, view);
}

void SHHeadingFit(SHcHeadingMachine* m)
{
    SHcHeadingPane* pane = m->pane;
    SHcMVDS* ws = pane->Worksheet();
    if (!ws || !ws->hasOwnRange) return;
    uint32_t first = 0, last = 0;
    BandOf(m, &first, &last);
    const bool columns = Columns(pane);
    const SHCellRange& own = ws->ownRange;
    const uint16_t sheet = uint16_t(ws->CurrentSheet());
    const uint16_t extent[6] = {
        uint16_t(columns ? first : own.firstColumn), uint16_t(columns ? own.firstRow : first), sheet,
        uint16_t(columns ? last : own.lastColumn),   uint16_t(columns ? own.lastRow : last),   sheet};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    range->AddRef(0);
    if (columns)
        SHFitColumnWidths(range, 1, true);
    else
        SHFitRowHeights(range, nullptr, 1);
    range->Release(0);
}
