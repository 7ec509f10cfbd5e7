// The split's calls on the book window: pane 0's window, its answer whether it takes a split
// (slot 41) and its pane rectangles (slot 40).
#include "book/bksplitwindow.h"

#include "book/bkpageview.h"
#include "framework/windows/tkwindow.h"

TKcWindow* BKSplitWindow(BKcViewDSet* view)
{
    BKcPageViewData* shown = view->paneSlots[0] ? view->shown[0] : nullptr;
    return shown ? shown->paneWindow : nullptr;
}

bool BKSplitWindowTakes(TKcWindow* window, uint16_t mode, const int32_t* position)
{
    return window->AskParent41(mode, reinterpret_cast<uintptr_t>(position)) != 0;
}

void BKSplitWindowRects(TKcWindow* window, BKcViewDSet* view, uint16_t mode,
                        const BKSplitLayoutRecord& layout, const int32_t* position,
                        uint32_t scroll[kBKPaneCount])
{
    window->AskParent40(mode, reinterpret_cast<uintptr_t>(view->paneRects),
                        reinterpret_cast<uintptr_t>(scroll), reinterpret_cast<uintptr_t>(position),
                        reinterpret_cast<uintptr_t>(&layout));
}
