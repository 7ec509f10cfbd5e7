// The view data's worksheet view, and what the cell engine asks of the views: the rows the
// active view shows and the repaint of a row; the view data's showing of a range; the in-cell
// editor a worksheet edits in; and the end-of-entry refresh.
#include "cellengine/cesheet.h"
#include "framework/kernel/tknew.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shviewcommands.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shactivecell.h"
#include "sheet/range/shcelledit.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeshow.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shmultiselect.h"
#include "sheet/views/shsheetrelay.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewpointing.h"

namespace {

SHWorksheetViewBase* ActiveView()
{
    SheetToolBase* tool = SHGetSheetTool();
    return tool ? SHWorksheetViewOf(tool->activeSheetView) : nullptr;
}

const CEDocument* VisibleRows(uint16_t* sheet, uint32_t* firstRow, uint32_t* lastRow)
{
    SHWorksheetViewBase* view = ActiveView();
    SHcPane* pane = view ? view->primary : nullptr;
    if (!pane || !view->worksheet || !view->worksheet->hasOwnRange) return nullptr;
    *sheet = uint16_t(view->worksheet->CurrentSheet());
    *firstRow = pane->firstRow;
    *lastRow = pane->lastRow;
    return view->worksheet->doc;
}

// The cell panes of every view of the sheet drop the row's layout and paint its columns anew.
void RepaintRow(const CEDocument* doc, uint16_t sheet, uint32_t row, uint32_t firstColumn,
                uint32_t lastColumn)
{
    SHcMVDS* ws = SHWorksheetOfSheet(doc, sheet);
    if (!ws) return;
    for (TKListLink* l = ws->views.First(); l != &ws->views.sentinel; l = l->next) {
        auto* data = static_cast<TKcViewData*>(l->object);
        for (TKcViewPart* part : data->parts) {
            auto* window = TKCastTo<TKcObject>(part, kTKcWindowId);
            SHWorksheetViewBase* view = SHWorksheetViewOf(window);
            if (!view) continue;
            view->InvalidateBand(row, row);
            for (uint32_t i = 0; i < view->paneCount; ++i)
                if (view->panes[i]->id < kSHPaneRowHeadings)
                    SHPaneInvalidateRangeFrame(view->panes[i], firstColumn, row, lastColumn, row);
        }
    }
}

}  // namespace

TKcObject* SHcViewData::CreateView(TKcObject* parent)
{
    auto* frame = TKCastTo<TKcWindow>(parent, kTKcWindowId);
    int32_t w = 0, h = 0;
    if (frame) frame->GetSize(&w, &h);
    auto* view = new (kTKAllocTracked, kTKGeneralPool)
        SHWorksheetView(kTKStyleVisible, frame, 0, 0, w, h, this, kTKAllocTracked);
    view->CreatePanes(kTKAllocUnmanaged);  // children: the view deletes them
    return view;
}

void SHViewsStartup()
{
    SHSetViewHooks(VisibleRows, RepaintRow);
    SHSetSheetRelayHooks(
        [](SHcMVDS* ws, TKcLinkIface* source, uint32_t code, uintptr_t data) {
            SHSheetOnNotice(ws, source, code, data);
        },
        [](SHcMVDS* ws, uint32_t event, TKcObject* object) { SHSheetOnRangeEvent(ws, event, object); });
    // A range shown in a worksheet's view data: revealed by the mode's show flags.
    SHSetRangeShowHook([](TKcViewData* view, TDcRange* range, uint32_t mode) {
        if (auto* data = TKCastTo<SHViewDataBase>(view, kSHcViewDataId)) data->ShowWithFlags(range, mode);
    });
    SHSetRangeSelectHook(SHSelectionById);
    SHSetViewMoveHook(SHViewShowMove);
    // The SHEET tool's in-cell editor, while it edits a cell of the worksheet in one of its panes.
    SHSetCellEditorHook([](SHcMVDS* ws) -> TKcEdit* {
        SheetToolBase* tool = SHGetSheetTool();
        auto* editor = tool ? static_cast<TDcCellEditor*>(tool->helperView) : nullptr;
        if (!editor || !editor->pane || !editor->field || SHRangeOwnerSheet(editor->pane->range) != ws)
            return nullptr;
        return editor->field;
    });
    // A range's SetActiveCell moved the cell pointer: drawn at once in every view.
    SHSetViewsCellHook(
        [](SHcMVDS* ws, uint32_t column, uint32_t row) { SHNotifyViewsCell(ws, column, row, 0, 1); });
    // The end of an entry, a paste or a format change: the edit consoles show the cell's new
    // contents once the active view's worksheet has stored them.
    SHSetActiveViewHelper([](SHcMVDS*, uint32_t) {
        if (SheetToolBase* tool = ActiveView() ? SHGetSheetTool() : nullptr)
            tool->PostNotice(kSHNoticeConsoleRefresh, 0);
    });
    SHRangeSelectStartup();
}

void SHViewsShutdown()
{
    SHSetViewHooks(nullptr, nullptr);
    SHSetSheetRelayHooks(nullptr, nullptr);
    SHSetRangeShowHook(nullptr);
    SHSetRangeSelectHook(nullptr);
    SHSetViewMoveHook(nullptr);
    SHSetCellEditorHook(nullptr);
    SHSetViewsCellHook(nullptr);
    SHSetActiveViewHelper(nullptr);
    SHRangeSelectShutdown();
}
