// The split's calls on the book window: pane 0's window, its answer whether it takes a split
// (slot 41) and its pane rectangles (slot 40), and the pane flags of a split mode.
#include "book/bksplitwindow.h"

#include "book/bkpageview.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwindow.h"

namespace {

// Pane flags by split mode (256 to 259) and column: 0 scroll bars without synchronised
// scrolling, 1 scroll bars with it, 2 no scroll bars.
constexpr uint16_t kPaneFlags[4][3][kBKPaneCount] = {
    {{0x1E5, 0, 0, 0}, {0x1E5, 0, 0, 0}, {0x100, 0, 0, 0}},
    {{0x1D0, 0, 0x1E1, 0}, {0x150, 0, 0x1E1, 0}, {0x100, 0, 0x100, 0}},
    {{0x1C8, 0x1C5, 0, 0}, {0x188, 0x1C5, 0, 0}, {0x100, 0x100, 0, 0}},
    {{0x1C2, 0x1D0, 0x1C8, 0x1C1}, {0x100, 0x150, 0x188, 0x1C1}, {0x100, 0x100, 0x100, 0x100}},
};

}  // namespace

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

void BKSplitPaneFlags(BKcViewDSet* view)
{
    const uint32_t flags = view->viewFlags;
    const int column = !(flags & kBKViewScrollBars) ? 2 : (flags & kBKViewSyncScroll) ? 1 : 0;
    const bool known = view->splitMode >= kBKSplitNone && view->splitMode <= kBKSplitFour;
    const uint16_t* row = kPaneFlags[known ? view->splitMode - kBKSplitNone : 0][column];
    const uint16_t zone = TKUndoIsSuspended() ? 0 : kTKUndoMode;
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        if (view->paneFlags[pane] == row[pane]) continue;
        TKUndoSaveShort(&view->paneFlags[pane], zone);
        view->paneFlags[pane] = row[pane];
    }
}
