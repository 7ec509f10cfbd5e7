// The worksheet view's scroll bars kept in step with its primary pane.
#include "sheet/views/shviewscrollbars.h"

#include "cellengine/cedoc.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmshift.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwornament.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shdragstep.h"
#include "sheet/views/shsheetview.h"

#include <algorithm>

// Feeds the view's two scroll bars from its primary pane. SHViewUpdateScrollBars copies the pane's
// home and first cells and the worksheet's cursor into the view's SHViewScrollPane, hands that to
// SHViewSyncScrollBars, then scales the bars to the worksheet's own range. ContentExtent and
// PointToCell answer for the used area and the cell at a point; without a primary pane the latter
// leaves its outputs as they were.
void SHViewScrollPane::ContentExtent(uint32_t* column, uint32_t* row)
{
    *column = *row = 0;
    SHcMVDS* ws = owner_->worksheet;
    if (!ws || !ws->doc || !ws->hasOwnRange) return;
    const uint16_t triple[3] = {0, 0, uint16_t(ws->CurrentSheet())};
    CEFileCellAddr cell;
    CEAddrFromTriple(ws->doc, triple, &cell);
    CMCellAddr at = 0;
    if (CEAddrToGlobal(cell, &at) != 0) return;
    const uint32_t sheet = CMAddrSheet(at);
    // Both start at -1, and the clamp below turns a value still negative into 0.
    int32_t lastColumn = -1, lastRow = -1;
    CMUsedExtentFile(sheet, sheet, &lastColumn, &lastRow);
    *column = uint32_t(std::max(lastColumn, 0));
    *row = uint32_t(std::max(lastRow, 0));
}

void SHViewScrollPane::PointToCell(int32_t x, int32_t y, uint32_t* column, uint32_t* row)
{
    if (SHcPane* pane = owner_->primary) SHPaneCellAtPoint(pane, x, y, column, row, 0);
}

void SHViewUpdateScrollBars(SHWorksheetViewBase* view, bool forget)
{
    SHcPane* pane = view->primary;
    SHWorksheetViewFields& fields = view->modelFields;
    TKcWindow* frame = view->parent && view->parent->dockingFrame ? view->parent->dockingFrame : view->parent;
    if (fields.dockingFrame != frame || forget) {
        // Other bars, or bars another view set meanwhile: what they were given is read again.
        fields.dockingFrame = frame;
        fields.horizontal = {};
        fields.vertical = {};
    }
    if (!pane || !frame) return;
    const TKcOrnamentArea* area = TKAsOrnamentArea(frame);
    // A frame whose active part is another one keeps its bars as they are; the remembered bars
    // have still been dropped above if the frame changed.
    if (area && area->activePart && area->activePart != view) return;
    SHViewScrollPane& scroll = view->scrollPane;
    scroll.view = &fields;
    scroll.lowColumn = pane->homeColumn;
    scroll.lowRow = pane->homeRow;
    scroll.firstColumn = pane->firstColumn;
    scroll.firstRow = pane->firstRow;
    SHCellTriple cursor{};
    if (view->worksheet && SHGetCursorCell(view->worksheet, &cursor)) {
        scroll.cursorColumn = cursor.column;
        scroll.cursorRow = cursor.row;
    }
    // The pane's fields are filled before this point because the sync reaches them through
    // currentPane.
    fields.currentPane = &scroll;
    SHViewSyncScrollBars(&fields, 0, 0, 1);
    SHcMVDS* ws = view->worksheet;
    if (!ws || !ws->hasOwnRange) return;
    const SHCellRange& sheet = ws->ownRange;
    SHPaneCalcLayout(pane);
    // The unsigned difference is taken only when last is not before first, since it would wrap
    // otherwise. Columns 3 to 14 give 12; columns 3 to 6 give 4, which a least of 10 raises to 10.
    const auto shown = [](uint32_t first, uint32_t last, uint32_t least) {
        return std::max(last >= first ? last - first + 1 : 0, least);
    };
    if (fields.horizontal.bar)
        TKScrollBarSetScale(fields.horizontal.bar, sheet.firstColumn, sheet.lastColumn,
                            shown(pane->firstColumn, pane->lastColumn, kSHScrollLeastColumns));
    if (fields.vertical.bar)
        TKScrollBarSetScale(fields.vertical.bar, sheet.firstRow, sheet.lastRow,
                            shown(pane->firstRow, pane->lastRow, kSHScrollLeastRows));
}
