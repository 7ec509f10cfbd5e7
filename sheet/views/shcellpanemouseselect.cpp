// The cell pane mouse machine's selecting actions: a press moves the cell pointer to the cell
// under it (Shift keeps it and extends from it), dragging shows the block from the cell
// pointer to the cell under the pointer, the release makes that block the selection (with Ctrl
// it joins the selection, and a Ctrl-click on a block of several takes it out); a double click
// opens the in-cell editor, a secondary press the context menu; the reset after each.
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdrag.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shpasteformats.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shcellpanemouse.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmultiselect.h"
#include "sheet/views/shrangeshape.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shviewpanes.h"

#include <algorithm>

namespace {

constexpr uint32_t kNoCell = 0xFFFFFFFF;
constexpr uint32_t kVersionBits = 0x30;  // of the shape word: a range of a version manager
constexpr uint32_t kTrackingDrag = 3;  // the view's tracking word while a range is dragged

struct Block {
    uint32_t c1, r1, c2, r2;
};

// The block between the worksheet's cell pointer and a cell.
Block FromPointer(SHcMVDS* ws, uint32_t column, uint32_t row)
{
    const uint32_t pc = ws->cellPointer.firstColumn, pr = ws->cellPointer.firstRow;
    return {std::min(pc, column), std::min(pr, row), std::max(pc, column), std::max(pr, row)};
}

// A view message to every view of the worksheet.
void SendToViews(SHcMVDS* ws, uint32_t message, uintptr_t data)
{
    for (TKListLink* l = ws->views.First(); l != &ws->views.sentinel; l = l->next)
        TKSendToParts(0, static_cast<TKcViewData*>(l->object), message, data);
}

// The worksheet's views highlight the block.
void Highlight(SHcMVDS* ws, const Block& b)
{
    SHRangeMessage message{b.c1, b.r1, b.c2, b.r2, 1};
    SendToViews(ws, kSHMsgMoveHighlight, reinterpret_cast<uintptr_t>(&message));
}

// The worksheet's views show the block from the cell pointer to the cell as the selection's
// growth; the cell is the highlight's end.
void ShowBlock(SHcCellPaneMouse* m, SHcMVDS* ws, uint32_t column, uint32_t row)
{
    m->endColumn = column;
    m->endRow = row;
    Highlight(ws, FromPointer(ws, column, row));
}

// The block of the current sheet becomes the active range (the view's keyboard machine holds
// it, as it holds the ranges its moves make) and the views' highlight.
void Select(SHWorksheetViewBase* host, SHcMVDS* ws, const Block& b)
{
    if (!host->keyboard) return;
    const uint16_t sheet = uint16_t(ws->CurrentSheet());
    const uint16_t extent[6] = {uint16_t(b.c1), uint16_t(b.r1), sheet, uint16_t(b.c2), uint16_t(b.r2), sheet};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    SHItemSetPointingMark(range, false);  // one cell is named as one
    range->AddRef(0);
    host->keyboard->SetMadeRange(range);
    Highlight(ws, b);
}

// The cell pointer moves to the cell of the worksheet, in the pane too.
void MovePointer(SHcMVDS* ws, SHcCellPane* pane, uint32_t column, uint32_t row)
{
    SHNotifyViewsCell(ws, column, row, 0, 1);
    SHSetCursorCell(ws, column, row);
    if (pane->worksheet == ws) SHPaneSetCellPointer(pane, column, row, false);
}

}  // namespace

uint16_t SHCellPaneMouseReset(SHcCellPaneMouse* m, uint32_t mode)
{
    if (SHWorksheetViewBase* host = SHCellPaneHostView(m->pane)) {
        if (host->tracking == kTrackingDrag) SHCellPaneEraseDragFrame(m);
        SHSetTrackingFlag(host, 0);
    }
    m->hitColumn = m->hitRow = 0;
    m->selectionMode = 0;
    m->dragCommand = 0;
    m->fillAxis = 0;
    std::fill(std::begin(m->feedback), std::end(m->feedback), 0);
    std::fill(std::begin(m->target), std::end(m->target), 0);
    m->offsetColumn = m->offsetRow = 0;
    if (m->dragged) {
        // An error ends the drag it began; a drag that only left this pane goes on elsewhere.
        if (mode == 0) TKDragEnd();
        m->dragged->Release(0);
        m->dragged = nullptr;
    }
    m->dropEffects = 0;
    m->dragFlags = 0;
    m->dragPane = nullptr;
    m->rangeIndex = 0;
    SHCellPaneEraseDivider(m);
    m->dividerKind = 0;
    m->dividerPosition = 0;
    m->inside = 0;
    m->keyboardMode = 0;
    if (TKGetCaptureWindow() == m->pane) TKSetCaptureWindow(nullptr);
    return 1;
}

uint16_t SHCellPaneMousePress(SHcCellPaneMouse* m, TKEventRecord* e)
{
    SHcCellPane* pane = m->pane;
    SHWorksheetViewBase* host = SHCellPaneHostView(pane);
    SHcMVDS* ws = host ? host->worksheet : nullptr;
    if (!ws || !ws->hasCellPointer) return 1;
    TKSetCaptureWindow(pane);
    SHSetTrackingFlag(host, 1);
    uint16_t mods = e->modifiers;
    if (m->keyboardMode) mods &= ~kTKModCtrl;
    SHcMVDS* active = SHGetActiveSheet(ws, false);
    if (!active) active = ws;
    SHCellTriple pointer{};
    SHGetCursorCell(active, &pointer);
    const uint32_t c = m->hitColumn, r = m->hitRow;
    const bool selected = SHGetActiveRange(ws, true) != nullptr;
    m->endColumn = m->endRow = kNoCell;  // the highlight may have moved since the machine showed it
    if ((mods & kTKModShift) && selected) {
        // The cell pointer stays the anchor the selection extends from.
        m->selectionMode = kSHMethodReshape;
        ShowBlock(m, ws, c, r);
    } else if ((mods & kTKModCtrl) && selected) {
        m->selectionMode =
            SHViewSelectionItemAt(ws, c, r, &m->rangeIndex) ? kTKCmdSelectDrop : kTKCmdSelectAdd;
        if (m->selectionMode == kTKCmdSelectDrop) {
            m->endColumn = c;
            m->endRow = r;
        } else {
            // The blocks selected so far stay highlighted while the new one is dragged out.
            SHSelectionBeginAdd(host, ws);
        }
    } else {
        m->selectionMode = kTKCmdSelect;
        SHSelectionEndMultiple(host, ws);
    }
    if (m->selectionMode != kTKCmdSelectDrop && m->selectionMode != kSHMethodReshape) {
        if (!pane->pointerShown || pointer.column != c || pointer.row != r || active != ws)
            MovePointer(ws, pane, c, r);
        SendToViews(ws, kSHMsgCopyFocusHighlight, 0);
        if (pane->worksheet && pane->worksheet != ws) {
            MovePointer(pane->worksheet, pane, c, r);
            SendToViews(pane->worksheet, kSHMsgCopyFocusHighlight, 0);
        }
        // The new block grows from the cell pointer's cell; the blocks before it stay.
        if (m->selectionMode == kTKCmdSelectAdd) SHSelectionMarkHighlight(ws, c, r, c, r);
    }
    if (m->keyboardMode && m->selectionMode != kTKCmdSelectDrop)
        SHCellPaneRunSelection(m, c, r, m->selectionMode);
    return 1;
}

uint16_t SHCellPaneMouseExtend(SHcCellPaneMouse* m)
{
    SHcCellPane* pane = m->pane;
    SHWorksheetViewBase* host = SHCellPaneHostView(pane);
    SHcMVDS* ws = host ? host->worksheet : nullptr;
    if (!ws || !ws->hasCellPointer) return 1;
    const uint32_t c = m->hitColumn, r = m->hitRow;
    if (m->inside && c == m->endColumn && r == m->endRow) return 1;
    if (m->selectionMode == kTKCmdSelectDrop) {
        // The block pressed on becomes the current one, extended from its first cell.
        m->selectionMode = kSHMethodReshape;
        SHSelectionMakeCurrent(host, ws, m->rangeIndex);
    }
    if (!m->inside) {
        SHcPane* scrolled = m->dragPane ? m->dragPane : host->primary;
        if (scrolled) SHFitVisibleRange(scrolled, c, r);
    }
    ShowBlock(m, ws, c, r);
    if (m->keyboardMode) SHCellPaneRunSelection(m, c, r, m->selectionMode);
    return 1;
}

uint16_t SHCellPaneMouseRelease(SHcCellPaneMouse* m)
{
    const uint32_t mode = m->selectionMode, c = m->hitColumn, r = m->hitRow, index = m->rangeIndex;
    const bool keyboard = m->keyboardMode;
    SHCellPaneMouseReset(m, 0);
    if (mode == kTKCmdSelectDrop) {
        // A Ctrl-click on a block that did not move takes that block out of the selection.
        if (SHWorksheetViewBase* host = SHCellPaneHostView(m->pane); host && host->worksheet) {
            SHSelectionMakeCurrent(host, host->worksheet, index);
            SHSelectionRemoveCurrent(host, host->worksheet);
        }
        m->skipDoubleClick = 1;
        return 1;
    }
    if (!keyboard && mode) {
        SHCellPaneRunSelection(m, c, r, mode);
        // The selection made, an armed format painter paints it.
        SHRangePaintSelected(SHRangeOf(TKGetActiveView()));
    }
    return 1;
}

uint16_t SHCellPaneMouseDoubleClick(SHcCellPaneMouse* m, TKEventRecord* e)
{
    if (m->skipDoubleClick || m->keyboardMode) {
        m->skipDoubleClick = 0;
        return 1;
    }
    // The cell shown by the application's current view is opened for editing where the double
    // click was.
    if (SHRangeOf(TKGetActiveView())) SHCellPaneBeginEdit(m->pane, e, 1);
    return 1;
}

uint16_t SHCellPaneMouseRegion(SHcCellPaneMouse* m)
{
    SHWorksheetViewBase* host = SHCellPaneHostView(m->pane);
    SHcMVDS* ws = host ? host->worksheet : nullptr;
    SHCellRange region{};
    if (!ws || !SHCurrentRegion(ws, m->hitColumn, m->hitRow, &region)) {
        TKBeep();
        return 1;
    }
    Select(host, ws, {region.firstColumn, region.firstRow, region.lastColumn, region.lastRow});
    return 1;
}

uint16_t SHCellPaneMouseContextMenu(SHcCellPaneMouse* m)
{
    SHcCellPane* pane = m->pane;
    SHWorksheetViewBase* host = SHCellPaneHostView(pane);
    SHcMVDS* ws = host ? host->worksheet : nullptr;
    if (!ws || !ws->hasCellPointer) return 1;
    const uint32_t c = m->hitColumn, r = m->hitRow;
    uint32_t shape = SHRangeShapeFlags(ws, c, r, 0, nullptr);
    if (!(shape & kSHShapeHasCell)) {
        MovePointer(ws, pane, c, r);
        SHCellPaneRunSelection(m, c, r, kTKCmdSelect);
        shape = SHRangeShapeFlags(ws, c, r, 0, nullptr);
    }
    const uint32_t versions = shape & kVersionBits;
    SHShowContextMenu(ws, versions ? versions : (shape & kSHShapeHasCell) ? shape : kSHShapeOneCell, true);
    return 1;
}

void SHCellPaneRunSelection(SHcCellPaneMouse* m, uint32_t column, uint32_t row, uint32_t mode)
{
    SHWorksheetViewBase* host = SHCellPaneHostView(m->pane);
    SHcMVDS* ws = host ? host->worksheet : nullptr;
    if (!ws || !ws->hasCellPointer) return;
    const Block b = FromPointer(ws, column, row);
    // The highlight reaches the block before the block joins (or reshapes) the selection, so
    // that the move inverts what the other blocks leave.
    if (mode == kTKCmdSelectAdd) {
        Highlight(ws, b);
        SHSelectionAdd(host, ws, b.c1, b.r1, b.c2, b.r2);
    } else if (mode == kSHMethodReshape && SHSelectionMembers(ws)) {
        Highlight(ws, b);
        SHSelectionReshapeCurrent(ws, b.c1, b.r1, b.c2, b.r2);
    } else {
        Select(host, ws, b);
    }
    m->endColumn = column;
    m->endRow = row;
}

void SHCellPaneSelectBlock(SHcCellPaneMouse* m, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    SHWorksheetViewBase* host = SHCellPaneHostView(m->pane);
    SHcMVDS* ws = host ? host->worksheet : nullptr;
    if (ws && ws->hasCellPointer) Select(host, ws, {c1, r1, c2, r2});
}
