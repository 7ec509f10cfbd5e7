// Keyboard tracking of the worksheet view: another component drives the cell pointer through
// the keyboard machine's tracking state, and the tracking either keeps the new cell or returns
// the cell pointer and the scroll position to where they were when it began.
#include "sheet/views/shtracking.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwfocus.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shviewdata.h"

namespace {

// The frames' mode while a keyboard tracking with a callback runs.
constexpr uint32_t kTrackingFrameMode = 8;
// The view message that writes the active pane's first visible cell into the view data.

void SetFrameMode(bool on)
{
    if (TKcAppl* app = TKGetApp()) TKSetFrameMode(app, kTrackingFrameMode, on);
}

void SetTrackingFlag(SHWorksheetViewBase* view, uint32_t on)
{
    TKUndoSaveWord(&view->trackingMode, kTKUndoMode);
    view->trackingMode = on;
}

// A scroll request to every view of the worksheet.
void ScrollViews(SHcMVDS* ws, const SHScrollRequest& request)
{
    for (TKListLink* l = ws->views.First(); l != &ws->views.sentinel; l = l->next)
        TKSendToParts(0, static_cast<TKcViewData*>(l->object), kSHMsgScroll,
                      reinterpret_cast<uintptr_t>(&request));
}

}  // namespace

void SHViewBeginTracking(SHWorksheetViewBase* view, TKcSafeObj* tracked, const SHTrackCell* start,
                         uint32_t keepCallback, SHTrackCallback callback, uint32_t capture)
{
    SetTrackingFlag(view, 1);
    SHcKeyboardMachine* machine = view->keyboard;
    SHcMVDS* ws = view->worksheet;
    if (machine) machine->trackStart = {tracked};
    if (start) {
        if (ws) SHSetCursorCell(ws, start->column, start->row);
    } else if (SHViewDataBase* data = view->ViewData(); data && machine) {
        TKSendToParts(0, data, kSHMsgSavePosition, 0);
        SHKeyTrackStart& kept = machine->trackStart;
        kept.kept = 1;
        kept.firstColumn = data->firstColumn;
        kept.firstRow = data->firstRow;
        SHCellTriple cell;
        if (ws && SHGetCursorCell(ws, &cell)) {
            kept.column = cell.column;
            kept.row = cell.row;
            kept.sheet = cell.sheet;
        }
    }
    if (keepCallback) view->trackCallback = callback;
    if (capture && callback && machine) {
        SetFrameMode(true);
        machine->trackStart.frameMode = 1;
    }
    TKSetCaptureWindow(view);
    view->BeginTracking();
}

void SHViewEndTracking(SHWorksheetViewBase* view, uint32_t restore)
{
    SetTrackingFlag(view, 0);
    SHcKeyboardMachine* machine = view->keyboard;
    if (restore) {
        // Only what was kept comes back: a tracking that began at a given cell kept nothing.
        SHcMVDS* ws = SHGetActiveSheet();
        if (!ws) ws = view->worksheet;
        if (machine && machine->trackStart.kept && ws && view->worksheet) {
            const SHKeyTrackStart& kept = machine->trackStart;
            ScrollViews(view->worksheet, {kSHScrollTo, kept.firstColumn, kept.firstRow, 0, 0});
            SHSetCursorCell(ws, kept.column, kept.row);
            SHNotifyViewsCell(ws, kept.column, kept.row, 0, 1);
        }
        if (SHTrackCallback callback = view->trackCallback) callback(0, 0, 0, 0);
    }
    // The frames leave the tracking mode however the tracking ends, so that it never stays on.
    if (machine && machine->trackStart.frameMode) SetFrameMode(false);
    if (machine) machine->trackStart.kept = machine->trackStart.frameMode = 0;
    if (TKGetCaptureWindow() == view) TKSetCaptureWindow(nullptr);
}

uint32_t SHEndTracking(SHcKeyboardMachine* machine, int32_t eventClass)
{
    SHWorksheetViewBase* view = machine->view;
    const bool edit = eventClass == kSHKeyStartEdit;
    TKcSafeObj* tracked = machine->trackStart.object;
    SHViewEndTracking(view, !edit);
    machine->trackStart.object = nullptr;
    view->pointTracking = edit;
    if (!edit) {
        TKPtrClear(&view->tracked);
        return 0;
    }
    TKPtrSet(&view->tracked, tracked);
    SHCellTriple cell;
    if (view->worksheet && SHGetCursorCell(view->worksheet, &cell)) view->savedCell = cell;
    return 0;
}
