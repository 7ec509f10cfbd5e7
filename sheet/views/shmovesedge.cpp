// The cell pointer while a held key scrolls the active pane: hidden before a step that takes
// the pane past its edge, so that the scrolled picture carries no pointer frame; shown again
// when the key goes up.
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shsheetview.h"

void SHViewShowCursorInPanes(SHWorksheetViewBase* view, bool show)
{
    // The heading panes show no pointer frame of their own (their highlight follows the
    // primary pane's cell pointer), so only the active pane is switched.
    SHcPane* pane = view->focus;
    if (!pane || bool(pane->pointerShown) == show) return;
    SHPaneCalcLayout(pane);
    pane->pointerShown = show;
    SHPaneInvalidateRangeFrame(pane, pane->pointerColumn, pane->pointerRow, pane->pointerColumn,
                               pane->pointerRow);
}

bool SHPaneEdgeScroll(SHWorksheetViewBase* view, int32_t moveClass, bool toEnd)
{
    SHcPane* pane = view->focus;
    if (!pane || !pane->pointerShown) return false;
    SHPaneCalcLayout(pane);
    bool scrolls = true;
    switch (toEnd ? -1 : moveClass) {
    case kSHKeyLeft:
        scrolls = pane->pointerColumn <= pane->firstColumn;
        break;
    case kSHKeyRight:
        scrolls = pane->pointerColumn >= pane->lastColumn;
        break;
    case kSHKeyUp:
        scrolls = pane->pointerRow <= pane->firstRow;
        break;
    case kSHKeyDown:
        scrolls = pane->pointerRow >= pane->lastRow;
        break;
    case kSHKeyScreenLeft:
        scrolls = pane->firstColumn > pane->homeColumn;
        break;
    case kSHKeyScreenRight:
        scrolls = pane->lastColumn < pane->columnLimit;
        break;
    case kSHKeyScreenUp:
        scrolls = pane->firstRow > pane->homeRow;
        break;
    case kSHKeyScreenDown:
        scrolls = pane->lastRow < pane->rowLimit;
        break;
    case kSHKeyPrevSheet:
    case kSHKeyNextSheet:
        scrolls = false;
        break;
    default:
        break;
    }
    if (!scrolls) return false;
    SHViewShowCursorInPanes(view, false);
    pane->UpdateNow();
    return true;
}
