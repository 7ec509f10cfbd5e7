// Synchronised scrolling of a workbook view window's panes: which panes follow a scrolled one
// and the code they follow it with, and the scroll bar that serves a pane.
#include "book/bkpageview.h"
#include "book/bkwindow.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwpaneframe.h"

namespace {

constexpr uint32_t kScrollAcross = 0x2;  // direction bit 1
constexpr uint32_t kScrollDown = 0x4;  // direction bit 2
constexpr uint32_t kResync = 0x10;  // direction bit 4: the panes take the whole position again

// Sends the record to the content shown in one pane; a closed or empty pane is skipped. The record
// goes by address and is often a temporary of the caller, so a receiver must copy what it wants to
// keep.
void Tell(BKcViewDSet* view, uint8_t pane, const BKSyncRecord& record)
{
    BKcPageViewData* shown = view->paneFlags[pane] ? view->shown[pane] : nullptr;
    TKcViewData* content = shown ? shown->ContentView(0) : nullptr;
    if (content) TKSendToParts(0, content, kBKMsgSyncPanes, reinterpret_cast<uintptr_t>(&record));
}

}  // namespace

// The codes combine like bits: rows 1, columns 2, and the four-way split 3, which is both.
uint32_t BKViewSplitCode(uint16_t mode)
{
    switch (mode) {
    case kBKSplitRows:
        return 1;
    case kBKSplitColumns:
        return 2;
    case kBKSplitFour:
        return 3;
    default:
        return 0;
    }
}

void BKViewTellOtherPanes(BKcViewDSet* view, uint8_t from, const BKSyncRecord& record)
{
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane)
        if (pane != from) Tell(view, pane, record);
}

// Passes a scroll on to the panes that share the moved axis. Nothing happens without a split, with
// synchronising off, or when the scrolled window belongs to no pane.
void BKViewSyncScroll(BKViewWindow* window, TKcWindow* scrolled, uint32_t directions, uintptr_t position)
{
    BKcViewDSet* view = window->View();
    uint8_t from = 0;
    if (!view || !(view->viewFlags & kBKViewSyncScroll) || !BKViewPaneOfWindow(view, scrolled, &from)) return;
    const uint16_t mode = view->splitMode;
    if (mode == kBKSplitNone) return;
    if (directions & kResync) {
        BKViewTellOtherPanes(view, from, {scrolled, BKViewSplitCode(mode), position});
        return;
    }
    // Stacked panes share their position across, panes side by side their position down. Scrolling
    // along the other axis stays within the pane.
    if ((mode == kBKSplitRows && (directions & kScrollAcross)) ||
        (mode == kBKSplitColumns && (directions & kScrollDown))) {
        BKViewTellOtherPanes(view, from, {scrolled, BKViewSplitCode(mode), position});
        return;
    }
    if (mode != kBKSplitFour) return;
    // Flipping bit 0 gives the neighbour in the same row: 0 and 1, 2 and 3. For scrolling across,
    // adding or taking 2 gives the one in the same column. The diagonal pane is not told.
    if (directions & kScrollDown) Tell(view, uint8_t(from ^ 1), {scrolled, 2, position});
    if (directions & kScrollAcross)
        Tell(view, uint8_t(from < 2 ? from + 2 : from - 2), {scrolled, 1, position});
}

TKcScrollBar* BKViewScrollPart(BKViewWindow* window, uint32_t kind, TKcWindow* frame)
{
    BKcViewDSet* view = window->View();
    // kBKPaneCount stands for a frame that was not found.
    uint8_t pane = kBKPaneCount;
    for (uint8_t p = 0; p < kBKPaneCount; ++p)
        if (frame && window->panes[p] == frame) pane = p;
    if (!view || pane == kBKPaneCount || kind > 3) return nullptr;
    // Synchronised panes share the bar of the right or lower pane, matching the flags in column 1
    // of kPaneFlags. In a four-way split, kind 1 for pane 0 leads to pane 1 and kind 2 to pane 2.
    if (view->viewFlags & kBKViewSyncScroll) {
        const uint16_t mode = view->splitMode;
        const bool rows = (kind == 1 || kind == 3) && (mode == kBKSplitColumns || mode == kBKSplitFour);
        const bool columns = (kind == 0 || kind == 2) && (mode == kBKSplitRows || mode == kBKSplitFour);
        if (rows && (pane == 0 || pane == 2))
            pane = uint8_t(pane + 1);
        else if (columns && (pane == 0 || pane == 1))
            pane = uint8_t(pane + 2);
    }
    TKcScrollBar* bar = TKPaneFrameScrollBar(window->panes[pane], kind);
    // A hidden bar counts as none.
    return bar && bar->Visible() ? bar : nullptr;
}
