// The split operation of a book view: the layout record of a mode, the pane lists of a mode
// change and the change itself under undo, with the window asked first and laying out the
// panes.
#include "book/bksplit.h"

#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bkmenustates.h"
#include "book/bkpageview.h"
#include "book/bksplitwindow.h"
#include "book/bkview.h"
#include "book/bkwindow.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwindow.h"

#include <algorithm>

namespace {

constexpr uint16_t kPaneInset = 2;
constexpr uint16_t kScrollBarH = 0x40;  // pane flags: the pane's side-1 scroll bar
constexpr uint16_t kScrollBarV = 0x80;  // and its side-2 one
constexpr int8_t kNone = -1;

// Of each mode's entries, the pane whose flag bit 6 and the pane whose bit 7 give the widths.
constexpr int8_t kLayoutPanes[4][kBKPaneCount][2] = {
    {{kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}},
    {{2, 0}, {kNone, kNone}, {2, 2}, {kNone, kNone}},
    {{0, 1}, {1, 1}, {kNone, kNone}, {kNone, kNone}},
    {{2, 1}, {3, 1}, {2, 3}, {3, 3}},
};

bool ModeKnown(uint16_t mode) { return mode >= kBKSplitNone && mode <= kBKSplitFour; }

// A change of split mode as one number, for the table of pane-list changes.
constexpr int Change(uint16_t from, uint16_t to) { return (from - kBKSplitNone) * 4 + (to - kBKSplitNone); }

// The page pane from shows goes into pane to's list as its shown entry.
void CopyPane(BKcViewDSet* view, uint8_t from, uint8_t to, uint16_t zone)
{
    BKcPageViewData* shown = view->paneSlots[from] ? view->shown[from] : nullptr;
    if (shown) BKPaneShowPage(view, shown->Page(), to, zone);
}

void EmptyPane(BKcViewDSet* view, uint8_t pane, uint16_t zone)
{
    if (view->paneSlots[pane]) BKEmptyPane(view, pane, true, zone);
}

void SetCurrentPane(BKcViewDSet* view, uint8_t pane, uint16_t zone)
{
    if (view->currentPane == pane) return;
    TKUndoSaveByte(&view->currentPane, zone);
    view->currentPane = pane;
}

struct ModeRecord {
    BKcViewDSet* view;
    uint16_t mode;
};

// Undo of a mode change: the restored mode laid out again, keeping the restored rectangles;
// the window rebuilds its panes.
void RestoreMode(void* payload)
{
    const auto& r = *static_cast<ModeRecord*>(payload);
    int32_t rects[kBKPaneCount][4];
    std::copy(&r.view->paneRects[0][0], &r.view->paneRects[0][0] + 16, &rects[0][0]);
    BKSetSplitMode(r.view, r.mode, nullptr, 0, false);
    std::copy(&rects[0][0], &rects[0][0] + 16, &r.view->paneRects[0][0]);
    TKSendToParts(0, r.view, kBKMsgPageHideUndone, 0);
}

void LogMode(BKcViewDSet* view)
{
    *static_cast<ModeRecord*>(TKUndoAlloc(RestoreMode, nullptr, sizeof(ModeRecord), true)) = {
        view, view->splitMode};
    TKUndoCommit();
}

void SaveRects(BKcViewDSet* view, uint16_t zone)
{
    for (auto& rect : view->paneRects)
        for (int32_t& word : rect) TKUndoSaveWord(reinterpret_cast<uint32_t*>(&word), zone);
}

// The group of sheets of the workbook's display database, as the tabs show it: its first page
// and last sheet, else every page.
BKGroupRecord GroupOf(BKcMViewDSet* book)
{
    uint32_t first = 0, last = 0;
    if (BKDocSheetGroup(book, &first, &last)) return {BKGetPageEntry(book, uint16_t(first)), last, 1};
    return {BKGetPageEntry(book, 0), book->pageCount ? book->pageCount - 1 : 0, 0};
}

}  // namespace

int32_t BKSplitBarWidth(uint32_t kind) { return (kind & 3) == 1 ? kBKSplitBarWidth : 0; }

void BKSplitLayout(BKcViewDSet* view, uint16_t mode, BKSplitLayoutRecord* layout)
{
    *layout = {};
    if (!ModeKnown(mode)) return;
    const uint16_t width = uint16_t(BKSplitBarWidth(1));
    for (uint8_t entry = 0; entry < kBKPaneCount; ++entry) {
        const int8_t* panes = kLayoutPanes[mode - kBKSplitNone][entry];
        if (panes[0] == kNone) continue;
        layout->entries[entry][0] = kPaneInset;
        layout->entries[entry][1] = kPaneInset;
        layout->entries[entry][2] = (view->paneFlags[panes[0]] & kScrollBarH) ? width : 0;
        layout->entries[entry][3] = (view->paneFlags[panes[1]] & kScrollBarV) ? width : 0;
    }
}

void BKSplitTransition(BKcViewDSet* view, uint16_t oldMode, uint16_t mode, uint16_t zone)
{
    const uint8_t current = view->currentPane;
    if (!ModeKnown(oldMode) || !ModeKnown(mode)) return;
    switch (Change(oldMode, mode)) {
    case Change(kBKSplitNone, kBKSplitRows):
        CopyPane(view, 0, 2, zone);
        break;
    case Change(kBKSplitNone, kBKSplitColumns):
        CopyPane(view, 0, 1, zone);
        break;
    case Change(kBKSplitNone, kBKSplitFour):
        for (uint8_t pane : {1, 2, 3}) CopyPane(view, 0, pane, zone);
        break;
    case Change(kBKSplitRows, kBKSplitNone):
        EmptyPane(view, 2, zone);
        SetCurrentPane(view, 0, zone);
        break;
    case Change(kBKSplitRows, kBKSplitColumns):
        BKPaneMerge(view, 2, 1);
        break;
    case Change(kBKSplitRows, kBKSplitFour):
        CopyPane(view, 0, 1, zone);
        CopyPane(view, 2, 3, zone);
        break;
    case Change(kBKSplitColumns, kBKSplitNone):
        EmptyPane(view, 1, zone);
        SetCurrentPane(view, 0, zone);
        break;
    case Change(kBKSplitColumns, kBKSplitRows):
        BKPaneMerge(view, 1, 2);
        break;
    case Change(kBKSplitColumns, kBKSplitFour):
        CopyPane(view, 0, 2, zone);
        CopyPane(view, 1, 3, zone);
        break;
    case Change(kBKSplitFour, kBKSplitNone):
        for (uint8_t pane : {1, 2, 3}) EmptyPane(view, pane, zone);
        SetCurrentPane(view, 0, zone);
        break;
    case Change(kBKSplitFour, kBKSplitRows):
        if (current == 1 || current == 3) {
            BKPaneMerge(view, 1, 0);
            BKPaneMerge(view, 3, 2);
        } else {
            EmptyPane(view, 1, zone);
            EmptyPane(view, 3, zone);
        }
        break;
    case Change(kBKSplitFour, kBKSplitColumns):
        if (current == 2 || current == 3) {
            BKPaneMerge(view, 2, 0);
            BKPaneMerge(view, 3, 1);
        } else {
            EmptyPane(view, 2, zone);
            EmptyPane(view, 3, zone);
        }
        break;
    default:
        break;
    }
}

uint32_t BKSetSplitMode(BKcViewDSet* view, uint16_t mode, const int32_t* position, uint16_t zone, bool keep)
{
    TKcWindow* window = BKSplitWindow(view);
    if (!ModeKnown(mode) || !window || !BKSplitWindowTakes(window, mode, position)) return kBKErrSplitRefused;
    if (TKUndoIsSuspended()) zone = 0;
    BKcMViewDSet* book = view->Book();
    TKMarkScope frame;
    const bool step = zone == kTKUndoMode;
    if (step) TKUndoBeginStep(0, kTKStepUndoable, true);
    SaveRects(view, zone);
    if (mode != view->splitMode) {
        const uint16_t oldMode = view->splitMode;
        if (step) LogMode(view);
        TKUndoSaveShort(&view->splitMode, zone);
        view->splitMode = mode;
        BKSplitTransition(view, oldMode, mode, zone);
        BKViewPaneFlags(view);
    }
    BKSplitLayoutRecord layout;
    BKSplitLayout(view, mode, &layout);
    uint32_t scroll[kBKPaneCount] = {};
    BKSplitWindowRects(window, view, mode, layout, position, scroll);
    BKSetSyncScroll(view, (view->viewFlags & kBKViewSyncScroll) != 0);
    BKUpdateSplitMenu(book, view);
    TKSendToParts(0, view, kBKMsgPageHideUndone, 0);
    if (mode != kBKSplitNone) {
        BKGroupRecord group = GroupOf(book);
        TKSendToParts(0, view, kBKMsgGroupChanged, reinterpret_cast<uintptr_t>(&group));
    } else if (!keep) {
        BKRedrawCurrentPane(book);
    }
    if (step) TKUndoEndStep();
    return 0;
}
