// The page views of printing drawn through a worksheet view of their own.
#include "sheet/views/shpageprint.h"

#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwshow.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shpane.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shviewdata.h"

#include <algorithm>

namespace {

// The far edge of the last cell that ends within size (size itself without edges).
int32_t WholeCells(const int32_t* edges, uint32_t lastIndex, int32_t size)
{
    if (!edges) return size;
    int32_t end = 0;
    for (uint32_t i = 0; i <= lastIndex && edges[i] <= size; ++i) end = edges[i];
    return end > 0 ? end : size;
}

}  // namespace

void SHPaintPageView(TKcViewData* view, TKcObject*, WGLHCTX context, const WGLRECT* rect, TKcWindow* given)
{
    void* data = view ? view->CastTo(kSHcViewDataId) : nullptr;
    const int32_t width = rect->x2 - rect->x1, height = rect->y2 - rect->y1;
    if (!data || width <= 0 || height <= 0) return;
    // A hidden window whose context draws on the printer: the view's panes share its device, so
    // that they measure, lay out and paint the cells in the printer's dots. Its client reaches
    // to the part's far corner, since the panes are clipped to it.
    TKcWindow* host = given ? given
                            : new (kTKAllocUnmanaged, kTKGeneralPool)
                                  TKcFrame(0, 0, nullptr, nullptr, 0, 0, 0, rect->x2, rect->y2, "", nullptr,
                                           kTKAllocUnmanaged, false);
    int32_t clientWidth = 0, clientHeight = 0;
    host->GetSize(&clientWidth, &clientHeight);
    if (clientWidth < rect->x2 || clientHeight < rect->y2)
        host->Resize(host->width + std::max(0, rect->x2 - clientWidth),
                     host->height + std::max(0, rect->y2 - clientHeight), 0);
    const WGLHCTX own = host->context;
    host->context = WGLCreateContext(WGLGetDC(context), 1, 0);
    if (host->context) WGLInheritContext(context, host->context, 1);
    SHWorksheetViewBase* sheetView =
        host->context ? SHWorksheetViewOf(static_cast<SHcViewData*>(data)->CreateView(host)) : nullptr;
    if (SHcPane* pane = sheetView ? sheetView->primary : nullptr; pane && pane->context) {
        // A page shows the cells, never the selection or the cell pointer of the user's view.
        pane->selectionShown = 0;
        pane->pointerShown = 0;
        // The headings keep their room in the view: the cell pane gets the part's size.
        sheetView->Move(rect->x1 - pane->x, rect->y1 - pane->y, 0);
        sheetView->Resize(width + pane->x, height + pane->y, 0);
        // Whole cells only: the part's trailing margin shows none of the next page's.
        SHPaneCalcLayout(pane);
        const int32_t right = WholeCells(pane->columnEdges, pane->lastColumn - pane->firstColumn, width);
        const int32_t bottom = WholeCells(pane->rowEdges, pane->lastRow - pane->firstRow, height);
        sheetView->Resize(right + pane->x, bottom + pane->y, 0);
        WGLRECT area{0, 0, right, bottom};
        SHPanePaintRect(pane, &area, pane->context);
    }
    if (sheetView) TKWindowDestroy(sheetView, 0);
    if (host->context) WGLDestroyContext(host->context);
    host->context = own;
    if (!given) TKWindowDestroy(host, 0);
}
