// What a workbook view window does with its workbook's view messages: the tab bars of its
// panes follow the pages, the panes follow pages that go, hide or come, and the views are
// placed again.
#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkwindow.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwtabbar.h"

namespace {

// Turns the workbook's messages into changes of tab bars, pane flags and pane windows.
// BKViewOnBookNotice reads the data word as the type its message implies and picks the reaction,
// passing along the undo zone from here: kTKUndoMode, or 0 while undo is suspended. Tab changes
// run through ForEachTabBar; when a page goes, hides or comes, the view data hears of it before
// PlaceAndUpdate lays the views out from it. Rebuilds are logged through Log as RestoreBuild or
// RestoreTabs, which work from the view data as undo has left it by then.
uint16_t Zone() { return TKUndoIsSuspended() ? 0 : kTKUndoMode; }

BKcPage* PageIn(uintptr_t data) { return reinterpret_cast<BKcPage*>(data); }

// Each open pane's tab bar.
template <class F>
void ForEachTabBar(BKViewWindow* window, F&& apply)
{
    BKcViewDSet* view = window->View();
    // A pane whose flags are zero is closed and is skipped, as is an open pane that has no bar.
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane)
        if (TKcTabMgr* bar = view->paneFlags[pane] ? BKViewTabBar(window, pane) : nullptr) apply(bar, pane);
}

void PlaceAndUpdate(BKViewWindow* window)
{
    BKcViewDSet* view = window->View();
    // Placing comes first, so that the views told by the update are the ones their panes now show.
    BKViewPlaceViews(window, view);
    BKViewUpdatePanes(view, window, true);
}

void RebuildTabs(BKViewWindow* window, uint16_t zone)
{
    ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t pane) { BKViewRebuildTabs(window, bar, pane, zone); });
}

// The undo records of the changes that are made again rather than stored: a rebuild of the
// panes, and the tab bars shown or hidden.
struct WindowRecord {
    BKViewWindow* window;
    // For RestoreTabs, whether undo shows the bars or hides them; RestoreBuild does not read it.
    uint32_t on;
};

void RestoreBuild(void* payload)
{
    const auto& r = *static_cast<WindowRecord*>(payload);
    BKcViewDSet* view = r.window->View();
    // The flags are derived again from the split mode and view flags before the build, which opens
    // or parks panes by them.
    BKViewPaneFlags(view);
    BKViewBuildPanes(r.window, view, 0);
}

void RestoreTabs(void* payload)
{
    const auto& r = *static_cast<WindowRecord*>(payload);
    BKViewShowTabBars(r.window, r.window->View(), r.on, 0, kBKPaneCount, 0);
    // Only bars coming back into sight are refilled, since the pages may have changed while they
    // were hidden.
    if (r.on) RebuildTabs(r.window, 0);
}

void Log(void (*restore)(void*), BKViewWindow* window, uint32_t on)
{
    if (TKUndoIsSuspended()) return;
    // When no record is given, the change still goes ahead, only without its undo step. The record
    // is filled before the commit.
    if (auto* r = static_cast<WindowRecord*>(TKUndoAlloc(restore, nullptr, sizeof(WindowRecord), true))) {
        *r = {window, on};
        TKUndoCommit();
    }
}

void SetScrollBars(BKViewWindow* window, bool on, uint16_t zone)
{
    BKcViewDSet* view = window->View();
    const uint32_t flags = on ? view->viewFlags | kBKViewScrollBars : view->viewFlags & ~kBKViewScrollBars;
    // An unchanged flag logs nothing, yet the panes below are still built again.
    if (flags != view->viewFlags) {
        // Undone, the flag comes back first and the panes are built again with it.
        Log(RestoreBuild, window, 0);
        TKUndoSaveWord(&view->viewFlags, zone);
        view->viewFlags = flags;
    }
    BKViewPaneFlags(view);
    BKViewBuildPanes(window, view, zone);
}

// The tab of a new page: after its neighbour, else after the nearest page before it with a
// tab, else before the nearest one after it, so that the tabs keep the pages' order.
void InsertTab(BKcMViewDSet* book, TKcTabMgr* bar, const BKInsertedRecord& r, uint16_t zone)
{
    // A page that already has a tab in this bar is left alone, so a repeated notice adds no second
    // tab.
    if (TKTabMgrFindTab(bar, r.page) >= 0) return;
    char name[kBKMaxNameBytes + 1] = {};
    r.page->GetName(name, sizeof name);
    BKcPage* before = r.neighbour && TKTabMgrFindTab(bar, r.neighbour) >= 0 ? r.neighbour : nullptr;
    // Pages A, B, C, D with C new and tabs only for A and D: B has no tab, A has one, so C goes
    // after A and the forward search is skipped. Had A no tab either, the search would go on to D
    // and C would go before it.
    for (BKcPage* p = BKPrevPage(book, r.page); p && !before; p = BKPrevPage(book, p))
        if (TKTabMgrFindTab(bar, p) >= 0) before = p;
    BKcPage* after = nullptr;
    for (BKcPage* p = BKNextPage(book, r.page); p && !before && !after; p = BKNextPage(book, p))
        if (TKTabMgrFindTab(bar, p) >= 0) after = p;
    // The 1 means after the given page, the 0 before it. With neither found, the page passed is
    // null.
    TKTabMgrInsertTab(bar, before ? 1 : 0, 0, name, r.page, before ? before : after, zone);
    // A hidden page gets its tab too, so that its place in the order is kept for when it is shown.
    if (r.page->flags & kBKPageHidden) TKTabMgrSetTabHidden(bar, r.page, 1, zone);
}

// 0x120400, 0x130400 and 0x140400: the current pane shows its page.
void ShowCurrent(BKViewWindow* window, uint32_t message, uintptr_t data, uint16_t zone)
{
    BKcViewDSet* view = window->View();
    // Done even when the current pane turns out to show no page; only the steps after the test
    // need one.
    PlaceAndUpdate(window);
    BKcPageViewData* shown = view->shown[view->currentPane];
    if (!shown) return;
    if (TKcTabMgr* bar = BKViewTabBar(window, view->currentPane)) TKTabMgrSelectTab(bar, shown->Page(), zone);
    if (TKcViewData* content = shown->ContentView(zone)) {
        uintptr_t passed = data;
        if (message == kBKMsgShowObject && !data) passed = 1;  // sent without data: the pane is current
        TKSendToParts(0, content, message, passed);
    }
    if (message == kBKMsgSwitch) BKViewRefreshPane(shown);
    shown->PostNotice(kBKNoticePaneShown, zone);
}

}  // namespace

uintptr_t BKViewOnBookNotice(BKViewWindow* window, uint32_t message, uintptr_t data)
{
    BKcViewDSet* view = window->View();
    // A window without view data or on its way out ignores the notice and answers 0, the same
    // answer as for a message it does not know.
    if (!view || window->Closing()) return 0;
    const uint16_t zone = Zone();
    // Only a page for some messages: for others the word is a record pointer or a small number,
    // such as the 4 to 6 sent with kBKMsgSwitch. It must not be followed before the case is known.
    BKcPage* page = PageIn(data);
    switch (message) {
    case kBKMsgPageGone:
    case kBKMsgTabDrop:
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) { TKTabMgrDeleteTab(bar, page, zone); });
        // A dropped tab ends here, with the panes untouched; a page that is gone must also leave
        // the page views.
        if (message == kBKMsgTabDrop) break;
        // Before the placing below, which would otherwise still work from page views of the page
        // that went.
        BKViewDataPageMessage(view, page, message);
        PlaceAndUpdate(window);
        break;
    case kBKMsgPageInserted: {
        const auto& r = *reinterpret_cast<const BKInsertedRecord*>(data);
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) { InsertTab(window->book, bar, r, zone); });
        BKViewDataPageChanged(view, r.page, message);
        PlaceAndUpdate(window);
        break;
    }
    case kBKMsgPageHideUndone:
        BKViewBuildPanes(window, view, zone);
        break;
    case kBKMsgPageHidden: {
        // For a page flagged kBKPageRevealed the tab is hidden with zone 0, so this step does not
        // go under kTKUndoMode like the others.
        const uint16_t tabZone = (page->flags & kBKPageRevealed) ? 0 : zone;
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) { TKTabMgrShowHideTab(bar, page, 1, tabZone); });
        BKViewDataPageChanged(view, page, message);
        PlaceAndUpdate(window);
        break;
    }
    case kBKMsgPageShown:
    case kBKMsgTabShow:
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) { TKTabMgrShowHideTab(bar, page, 0, zone); });
        break;
    case kBKMsgTabShowOp:
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) { TKTabMgrShowHideTab(bar, page, 1, zone); });
        break;
    case kBKMsgRefreshCurrent:
        BKViewRefreshPane(view->shown[view->currentPane]);
        break;
    case kBKMsgSyncScroll:
        // Logged ahead of the build. Undo runs backwards, so RestoreBuild comes after whatever the
        // build itself logged has been undone.
        Log(RestoreBuild, window, 0);
        BKViewPaneFlags(view);
        BKViewBuildPanes(window, view, zone);
        break;
    case kBKMsgPageRenamed: {
        char name[kBKMaxNameBytes + 1] = {};
        // The new name is read from the page, so it must already be set there when this message is
        // sent.
        page->GetName(name, sizeof name);
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) { TKTabMgrRenameTab(bar, name, page, zone); });
        break;
    }
    case kBKMsgSwitch:
    case kBKMsgScrollBack:
    case kBKMsgShowObject:
        ShowCurrent(window, message, data, zone);
        break;
    case kBKMsgPageSelected:
    case kBKMsgPageDeselected:
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) {
            TKTabMgrSetTabMarked(bar, page, message == kBKMsgPageSelected, zone);
        });
        break;
    case kBKMsgTabColour: {
        const auto& r = *reinterpret_cast<const BKColourRecord*>(data);
        ForEachTabBar(window,
                      [&](TKcTabMgr* bar, uint8_t) { TKTabMgrSetTabColour(bar, r.page, r.colour, zone); });
        break;
    }
    case kBKMsgSwitchUndone:
        BKViewBuildPanes(window, view, zone);
        BKViewRefreshPane(view->shown[view->currentPane]);
        break;
    case kBKMsgTabsOn:
    case kBKMsgTabsOff: {
        const bool on = message == kBKMsgTabsOn;
        // The record holds the opposite of the change: turning the tabs on logs 0, and undo hides
        // them again.
        Log(RestoreTabs, window, !on);
        BKViewShowTabBars(window, view, on, 0, kBKPaneCount, zone);
        if (on) RebuildTabs(window, zone);
        break;
    }
    case kBKMsgGroupChanged: {
        const auto& r = *reinterpret_cast<const BKGroupRecord*>(data);
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) {
            // The range end passed is one past r.last, so a last of 4 gives 5.
            TKTabMgrSetGroupRange(bar, r.page, int32_t(r.last) + 1, r.flag, zone);
        });
        break;
    }
    case kBKMsgScrollBarsOn:
    case kBKMsgScrollBarsOff:
        SetScrollBars(window, message == kBKMsgScrollBarsOn, zone);
        break;
    case kBKMsgHideDone:
        ForEachTabBar(window, [&](TKcTabMgr* bar, uint8_t) {
            // Layout runs before the redraw is asked for, so that the bar is drawn with its tabs
            // in their new places.
            TKTabMgrLayout(bar, true);
            TKTabMgrInvalidate(bar);
        });
        break;
    default:
        return 0;
    }
    return 1;
}
