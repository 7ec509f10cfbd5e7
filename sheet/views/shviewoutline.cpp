// The worksheet view's outline bars: shown over the worksheet's outline interface while the
// current sheet's options ask for them (the row bar left of the row headings, the column bar
// above the column headings), hidden when they no longer do, and resized to the levels when
// the outline's highest level changes.
#include "sheet/views/shviewoutline.h"

#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shoutlinepane.h"
#include "sheet/views/shsheetoutline.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewmessages.h"
#include "sheet/views/shviewpanes.h"

#include <algorithm>

namespace {

constexpr uint32_t kToLogicalX = 5, kToLogicalY = 9;  // the mapping modes of widths and heights
constexpr uint32_t kNoRedraw = 2;

int32_t Width(SHcPane* pane) { return pane ? pane->bounds.x2 - pane->bounds.x1 : 0; }
int32_t Height(SHcPane* pane) { return pane ? pane->bounds.y2 - pane->bounds.y1 : 0; }

bool PageView(SHWorksheetViewBase* view)
{
    SHViewDataBase* data = view->ViewData();
    return data && (data->displayOptions & kSHViewOwnOptions);
}

void Place(SHcPane* pane, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!pane) return;
    if (pane->x != x || pane->y != y) pane->Move(x, y, kNoRedraw);
    if (Width(pane) != w || Height(pane) != h) pane->Resize(std::max(w, 0), std::max(h, 0), kNoRedraw);
}

uint32_t SheetOptions(SHcMVDS* ws)
{
    if (!ws->hasOwnRange) return 0;
    const SHSheetInfoRecord* r = SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet());
    return r ? r->displayOptions : ws->sheetInfo->displayOptions;
}

}  // namespace

void SHViewLayoutOutlineBars(SHWorksheetViewBase* view)
{
    SHcMVDS* ws = view->worksheet;
    SHcPane* main = view->FindPane(kSHPaneMain);
    if (!ws || !main) return;
    // The sheet's display options tell the views of the bars (the sheet's frame flags follow them).
    const uint32_t options = SheetOptions(ws);
    const bool rows = !PageView(view) && (options & kSHOptRowOutline);
    const bool columns = !PageView(view) && (options & kSHOptColumnOutline);
    int32_t size[2] = {0, 0};
    SHOutlineBarSize(ws, view->context, size);
    SHOutlineMetrics* outline = SHWorksheetOutline(ws);
    // The level grid of the view, as the bars' sizes are measured.
    SHOutlineSetLevelWidth(outline, WGLMapGRULogRel(view->context, kSHOutlineLevelUnits, kToLogicalX));
    SHOutlineSetLevelHeight(outline, WGLMapGRULogRel(view->context, kSHOutlineLevelUnits, kToLogicalY));
    // The bars, then the panes beside them placed again: the column bar above the column
    // headings and right of the row bar and headings, the row bar left of the row headings and
    // below the column bar and headings, the corner box between the two bars.
    SHcPane* rowHeadings = view->FindPane(kSHPaneRowHeadings);
    SHcPane* columnHeadings = view->FindPane(kSHPaneColumnHeadings);
    const int32_t rowBar = rows ? size[0] : 0, columnBar = columns ? size[1] : 0;
    const int32_t left = rowBar + Width(rowHeadings), top = columnBar + Height(columnHeadings);
    const int32_t before =
        Width(view->FindPane(kSHPaneRowOutline)) + Height(view->FindPane(kSHPaneColumnOutline));
    bool changed = SHTableSetOutlineBar(view, columns, kSHOutlineColumnBar, outline, left, 0,
                                        view->width - left, size[1], main->firstColumn, 0,
                                        kSHPaneColumnOutline, kSHFollowX | kSHShowsColumns);
    changed |=
        SHTableSetOutlineBar(view, rows, kSHOutlineRowBar, outline, 0, top, size[0], view->height - top, 0,
                             main->firstRow, kSHPaneRowOutline, kSHFollowY | kSHShowsRows);
    Place(view->FindPane(kSHPaneColumnOutline), left, 0, view->width - left, size[1]);
    Place(view->FindPane(kSHPaneRowOutline), 0, top, size[0], view->height - top);
    Place(view->FindPane(kSHPaneCornerBox), rowBar, columnBar, Width(rowHeadings), Height(columnHeadings));
    if (changed || before != rowBar + columnBar) SHViewLayoutTitles(view);
    if (!rows && !columns) return;
    if (std::all_of(outline->symbols.begin(), outline->symbols.end(), [](WGLHPIXMAP p) { return p == 0; }))
        outline->FillSymbolSet(outline->symbols);
    if (columns) outline->LoadSymbols(kSHOutlineColumnBar);
    if (rows) outline->LoadSymbols(kSHOutlineRowBar);
}

void SHViewOutlineSizeChanged(SHWorksheetViewBase* view, bool columns, const SHOutlineSizeMessage* m)
{
    if (!view->worksheet) return;
    SHcPane* bar = view->FindPane(columns ? kSHPaneColumnOutline : kSHPaneRowOutline);
    if (!bar) return;
    // The bars take the levels' size, and the headings and cells the room that leaves.
    const int32_t w = Width(bar), h = Height(bar);
    SHViewLayoutOutlineBars(view);
    bar = view->FindPane(columns ? kSHPaneColumnOutline : kSHPaneRowOutline);
    if (!bar) return;
    if (Width(bar) != w || Height(bar) != h) view->InvalidateRect(nullptr, 0);
    bar->InvalidateRangeFrame(m->frame.firstColumn, m->frame.firstRow, m->frame.lastColumn, m->frame.lastRow);
}
