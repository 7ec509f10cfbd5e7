// Scrolling the worksheet view without moving the cell pointer: the origin moved by a move
// class (Scroll Lock, a scroll bar's lines and pages) or set to a line (a scroll bar's ends and
// its thumb, whose drag the position tip follows).
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwevent.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shviewcommands.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shheadingmouse.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shviewdata.h"

// Returns early when the word already has the wanted value, so scrolling on in an already scrolled
// sheet writes nothing and adds nothing to the undo log.
void SHMarkScrolled(SHcMVDS* ws, bool scrolled)
{
    if (!ws || ws->scrolled == uint32_t(scrolled)) return;
    // The old value has to be logged before the assignment below, or undo would restore the new
    // one.
    if (!TKUndoIsSuspended()) TKUndoSaveWord(&ws->scrolled, kTKUndoMode);
    ws->scrolled = scrolled ? 1 : 0;
}

// The answer comes from comparing the primary pane's first column and row before and after the
// scroll message. A move that leaves both as they were returns false, yet the worksheet is marked
// scrolled all the same.
bool SHMoveOrigin(SHWorksheetViewBase* view, int32_t moveClass, uint32_t count)
{
    SHcPane* pane = view->primary;
    SHViewDataBase* data = view->ViewData();
    if (!pane || !data || count == 0) return false;
    SHMarkScrolled(view->worksheet, true);
    SHPaneCalcLayout(pane);
    const uint32_t column = pane->firstColumn, row = pane->firstRow;
    SHScrollRequest request{kSHScrollStep, uint32_t(moveClass), count, 0, 0};
    data->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&request));
    return pane->firstColumn != column || pane->firstRow != row;
}

void SHSetOrigin(SHWorksheetViewBase* view, bool columns, uint32_t line)
{
    SHcPane* pane = view->primary;
    if (!pane) return;
    SHPaneCalcLayout(pane);
    // Only one axis takes the line; the other keeps the pane's present first column or row, since
    // the snap and the scroll below need a full cell.
    uint32_t column = columns ? line : pane->firstColumn, row = columns ? pane->firstRow : line;
    if (view->worksheet) SHSnapToVisibleCell(view->worksheet, &column, &row);
    SHMarkScrolled(view->worksheet, true);
    view->ScrollPanesTo(column, row, true);
}

namespace {

void SetOrigin(SHWorksheetViewBase* view, bool columns, uint32_t line)
{
    SHExecuteMove(view, kSHCmdSetOrigin, columns ? kSHOriginColumns : kSHOriginRows, line);
}

}  // namespace

uint32_t SHScrollBarAction(SHcKeyboardMachine* m, int32_t barClass, TKEventRecord* event)
{
    SHWorksheetViewBase* view = m->view;
    const bool columns = barClass == kSHKeyScrollBarA;
    // The forward class is reached by adding 1 to the back class, so each pair must stay numbered
    // next to each other. With kSHBarLineOn the comparison gives 1 and kSHKeyLeft + 1 is sent;
    // with kSHBarLineBack it gives 0 and kSHKeyLeft itself is sent.
    const int32_t lines = columns ? kSHKeyLeft : kSHKeyUp,
                  pages = columns ? kSHKeyScreenLeft : kSHKeyScreenUp;
    switch (event->notice.classBit) {
    case kSHBarLineBack:
    case kSHBarLineOn:
        SHExecuteMove(view, kSHCmdMoveOrigin, uint32_t(lines + (event->notice.classBit == kSHBarLineOn)), 1);
        break;
    case kSHBarPageBack:
    case kSHBarPageOn:
        SHExecuteMove(view, kSHCmdMoveOrigin, uint32_t(pages + (event->notice.classBit == kSHBarPageOn)), 1);
        break;
    case kSHBarFirst:
    case kSHBarLast: {
        SHcMVDS* ws = view->worksheet;
        // Without a range of its own the worksheet has no first or last line to go to, so the view
        // stays put.
        if (!ws || !ws->hasOwnRange) break;
        const SHCellRange& own = ws->ownRange;
        const bool first = event->notice.classBit == kSHBarFirst;
        SetOrigin(
            view, columns,
            columns ? (first ? own.firstColumn : own.lastColumn) : (first ? own.firstRow : own.lastRow));
        break;
    }
    // Dragging changes just the tip; the origin is set once, when the thumb is released.
    case kSHBarThumbMoving:
        SHViewShowSizeTip(view, columns ? kSHTipColumn : kSHTipRow, int32_t(event->notice.data));
        break;
    case kSHBarThumbReleased:
        SHViewHideSizeTip(view);
        SetOrigin(view, columns, uint32_t(event->notice.data));
        break;
    case kSHBarEnd:
        SHViewHideSizeTip(view);
        break;
    default:
        break;
    }
    return 0;
}
