// Drag feedback of the worksheet view: the inverted frame around a dragged range, the line of
// a row or column boundary being dragged, sizes converted for the size tip, and the rectangle
// a span of cells covers across the view's cell panes.
#include "sheet/views/shtracking.h"

#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/views/shviewpanes.h"
#include "udf/ufwidth.h"

#include <algorithm>

namespace {

// Exclusive-or drawing makes a second identical call restore the pixels underneath, so a moving
// frame is erased by drawing it again with the same rectangle and pen.
constexpr uint32_t kFrameMode = WGL_XOR | WGL_SIDE_RIGHT | WGL_SIDE_BOTTOM;  // 0x1C00
constexpr uint32_t kLineMode = WGL_XOR | WGL_DOTTED | WGL_HAIRLINE;  // 0x1088

// A render context of the view that resolves styles in the worksheet's graphics port.
class PortContext {
public:
    // The style manager in force is remembered before the worksheet's port replaces it. Without a
    // worksheet or port the context keeps its own manager, and without a context nothing is
    // changed.
    explicit PortContext(SHWorksheetViewBase* view) : view_(view), context_(view->GetRenderContext())
    {
        if (!context_) return;
        previous_ = WGLGetStyleMgr(context_);
        if (WSMHANDLE port = view->worksheet ? SHGetGraphicsPort(view->worksheet) : 0)
            WGLSetStyleMgr(context_, port);
    }
    // The previous manager must go back before the release, while the context is still held.
    ~PortContext()
    {
        if (!context_) return;
        WGLSetStyleMgr(context_, previous_);
        view_->ReleaseRenderContext(context_);
    }
    // A copy would restore the manager and release the same context a second time.
    PortContext(const PortContext&) = delete;
    PortContext& operator=(const PortContext&) = delete;
    WGLHCTX get() const { return context_; }

private:
    SHWorksheetViewBase* view_;
    WGLHCTX context_;
    WSMHANDLE previous_ = 0;
};

// The corner's cell rectangle in view coordinates, the cell first clamped into the pane.
bool CornerRect(SHcPane* pane, uint32_t column, uint32_t row, WGLRECT* out, uint32_t* clampedColumn,
                uint32_t* clampedRow)
{
    // The cell rectangle is relative to the pane, so the pane's origin is added. The clamped cell
    // goes back to the caller, which can then tell how far the clamp moved it.
    SHPaneClampCell(pane, column, row, clampedColumn, clampedRow);
    WGLBBOX box{};
    if (!SHPaneCellRect(pane, *clampedColumn, *clampedRow, &box)) return false;
    out->x1 = box.x + pane->x;
    out->y1 = box.y + pane->y;
    out->x2 = out->x1 + box.width;
    out->y2 = out->y1 + box.height;
    return true;
}

}  // namespace

void SHViewDrawTrackFrame(SHWorksheetViewBase* view, const WGLRECT* rect, uint32_t alternate)
{
    PortContext context(view);
    if (!context.get()) return;
    const uint32_t pen = view->trackPens[alternate ? 1 : 0];
    WGLRECT r = *rect;
    WGLRect(context.get(), &r, kFrameMode, pen);
    // The inner rectangle is one unit in on each side: 10,10 to 50,30 gives 11,11 to 49,29. At a
    // width of 2 both inner edges would meet, hence the test for more than 2.
    if (r.x2 - r.x1 > 2 && r.y2 - r.y1 > 2) {
        r = {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
        WGLRect(context.get(), &r, kFrameMode, pen);
    }
}

void SHViewDrawResizeLine(SHWorksheetViewBase* view, int32_t position, uint32_t direction)
{
    int32_t width = 0, height = 0;
    view->GetSize(&width, &height);
    const int32_t extent = direction == kSHResizeRow ? height : width;
    // Testing before the context is taken means an outside position acquires nothing; a position
    // equal to the extent is still drawn.
    if (position < 0 || position > extent) return;
    PortContext context(view);
    if (!context.get()) return;
    if (direction == kSHResizeRow)
        WGLLine(context.get(), 0, position, width, position, kLineMode, WGL_STYLE_CURRENT);
    else
        WGLLine(context.get(), position, 0, position, height, kLineMode, WGL_STYLE_CURRENT);
}

int32_t SHViewSizeInUnits(SHWorksheetViewBase* view, int32_t size, uint32_t kind)
{
    if (kind == kSHSizeToChars) return CEGruToChars(WGLMapGRULogRel(view->context, size, 10));
    return CECharsToLogical(view->context, size);
}

bool SHViewCellSpanRect(SHWorksheetViewBase* view, WGLRECT* out, uint32_t firstColumn, uint32_t firstRow,
                        uint32_t lastColumn, uint32_t lastRow)
{
    *out = {0, 0, 0, 0};
    // The upper corner may lie in no pane that scrolls both ways, so the two mixed corners and
    // then the last cell's pane stand in for it. The last cell itself has no substitute: without
    // its pane the span counts as not visible.
    SHcPane* first = SHViewFindPaneAt(view, firstColumn, firstRow, kSHRoleScrollsBoth);
    if (!first) first = SHViewFindPaneAt(view, firstColumn, lastRow, kSHRoleScrollsBoth);
    if (!first) first = SHViewFindPaneAt(view, lastColumn, firstRow, kSHRoleScrollsBoth);
    SHcPane* last = SHViewFindPaneAt(view, lastColumn, lastRow, kSHRoleScrollsBoth);
    if (!first) first = last;
    if (!last) return false;
    WGLRECT a{}, b{};
    uint32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!CornerRect(first, firstColumn, firstRow, &a, &c1, &r1)) return false;
    if (!CornerRect(last, lastColumn, lastRow, &b, &c2, &r2)) return false;
    // Clamping can push the last corner out of the span: for columns 2 to 4, a clamp to column 8
    // means that none of the span shows there. Minimum and maximum are used because a drag may run
    // backwards, with the last cell before the first.
    if (c2 < std::min(firstColumn, lastColumn) || c2 > std::max(firstColumn, lastColumn) ||
        r2 < std::min(firstRow, lastRow) || r2 > std::max(firstRow, lastRow))
        return false;
    *out = {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
    return true;
}

int32_t SHViewStdUnit(SHWorksheetViewBase* view)
{
    // Without a worksheet there is nothing to map, and the step is 0.
    return view->worksheet ? SHMapStdUnit(view->worksheet, view->context) : 0;
}
