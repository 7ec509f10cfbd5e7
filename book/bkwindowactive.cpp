// The current pane of a workbook view window: which pane a window belongs to, and making the
// pane of a window the current one, with its outline and the hint its view gets.
#include "book/bkpageview.h"
#include "book/bkwindow.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwpaneframe.h"

namespace {

// What the view of the new current pane hears: 4, or with synchronised scrolling 5 for panes
// above each other and 6 for panes side by side.
uintptr_t NeighbourHint(const BKcViewDSet* view, uint8_t from, uint8_t to)
{
    if (!(view->viewFlags & kBKViewSyncScroll)) return 4;
    switch (view->splitMode) {
    case kBKSplitRows:
        return 5;
    case kBKSplitColumns:
        return 6;
    case kBKSplitFour: {
        const uint32_t sum = uint32_t(from) + to;
        return sum == 1 || sum == 5 ? 6 : sum == 2 || sum == 4 ? 5 : 4;
    }
    default:
        return 4;
    }
}

}  // namespace

BKcPageViewData* BKViewPaneOfWindow(BKcViewDSet* view, TKcWindow* window, uint8_t* pane)
{
    if (!window) return nullptr;
    BKViewWindow* book = BKViewWindowOf(view);
    for (uint8_t p = 0; p < kBKPaneCount; ++p) {
        BKcPageViewData* shown = view->paneSlots[p] ? view->shown[p] : nullptr;
        const bool frame = book && book->panes[p] == window;
        if (!frame && !(shown && shown->paneWindow == window)) continue;
        if (pane) *pane = p;
        return shown;
    }
    return nullptr;
}

void BKViewSetActivePane(BKcViewDSet* view, TKcWindow* paneWindow, BKViewWindow* window)
{
    uint8_t pane = 0;
    BKcPageViewData* entry = BKViewPaneOfWindow(view, paneWindow, &pane);
    const uint8_t old = view->currentPane;
    if (!entry || pane == old) return;
    TKUndoSaveByte(&view->currentPane, TKUndoIsSuspended() ? 0 : kTKUndoMode);
    view->currentPane = pane;
    view->activePageView = entry;
    if (window && view->splitMode != kBKSplitNone) {
        BKViewDrawPaneFrame(window, 0, old, false);
        BKViewDrawPaneFrame(window, 0, pane, true);
    }
    if (TKcViewData* content = entry->ContentView(0))
        TKSendToParts(0, content, kBKMsgSwitch, NeighbourHint(view, old, pane));
}
