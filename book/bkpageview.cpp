// Page view data and the pane page lists of a book view: entries in page order, the entry a
// pane shows, pages entering, leaving and moving between panes.
#include "book/bkpageview.h"

#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkview.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwshow.h"

namespace {

constexpr int32_t kParkedAt = 20000;
constexpr uint32_t kMoveFlags = 2;

BKcPageViewData* EntryOf(TKListLink* link)
{
    return link && link->object ? TKCastTo<BKcPageViewData>(link->object, kBKcPageViewDataId) : nullptr;
}

// Null means the pane is closed or out of range: a slot points to the pane's own list only while
// the pane is open.
TKcObjList* ListOf(BKcViewDSet* view, uint8_t pane)
{
    if (pane == kBKCurrentPane) pane = view->currentPane;
    return pane < kBKPaneCount ? view->paneSlots[pane] : nullptr;
}

TKcObjNode* NodeOf(TKcObjList* list, BKcPageViewData* entry)
{
    for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next)
        if (l->object == entry) return TKNodeOfLink(l);
    return nullptr;
}

// The pane's shown entry becomes entry (undoable).
void SetShown(BKcViewDSet* view, uint8_t pane, BKcPageViewData* entry, uint16_t zone)
{
    if (view->shown[pane] == entry) return;
    TKUndoSaveWord(&view->shown[pane], zone);
    view->shown[pane] = entry;
}

// Links the entry's node into the list before the first entry of a later page, or last.
void InsertInOrder(BKcViewDSet* view, TKcObjList* list, BKcPageViewData* entry, uint16_t zone)
{
    BKcMViewDSet* book = view->Book();
    const uint32_t at = BKPageIndex(book, entry->Page());
    TKListLink* before = &list->sentinel;
    for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next) {
        // With pages 0, 2 and 5 listed, an entry for page 3 stops at 5 and is linked before it; an
        // entry for page 7 finds no later page and goes before the sentinel, the end of the list.
        if (BKPageIndex(book, EntryOf(l)->Page()) > at) {
            before = l;
            break;
        }
    }
    auto* node = new (TKAllocType(zone), kTKGeneralPool) TKcObjNode(entry, 0);
    list->InsertBefore(&node->link, before, zone);
}

// Logged by BKPaneRemovePage for each pane it moves outside a replay. The page is null when no
// visible page was left, and RestorePane then finds no entry and does nothing.
struct PaneRecord {
    BKcViewDSet* view;
    uint8_t pane;
    BKcPage* page;
};

// Undo of moving a pane off a page: its window leaves the page it moved to.
void RestorePane(void* payload)
{
    const auto& r = *static_cast<PaneRecord*>(payload);
    if (BKcPageViewData* entry = BKPaneFindPageView(r.view, r.page, r.pane))
        BKPaneParkWindow(r.view, entry, 0);
}

}  // namespace

BKcPageViewData::BKcPageViewData(BKcPage* page, uint16_t mode) : TKcViewData(page, kTKModeBase)
{
    classTag = "BKPv";
    TKConstructed(static_cast<TKcViewData*>(this), mode);
}

BKcPageViewData::~BKcPageViewData()
{
    if (contentView.object) {
        // The pointer is read out first, because the delete still needs it after the holder has
        // been torn down.
        TKcObject* view = contentView.object;
        TKPtrHolderDtor(&contentView, 0);
        delete view;
    }
}

void* BKcPageViewData::CastTo(TKClassId id)
{
    if (id == kBKcPageViewDataId) return this;
    if (void* base = TKcViewData::CastTo(id)) return base;
    // The link part is a second base at its own address, so the cast has to adjust the pointer;
    // returning this would hand out the wrong address through void*.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    return nullptr;
}

void BKcPageViewData::ShowObject(TKcObject* object)
{
    if (BKcViewDSet* view = View()) {
        TKUndoSaveByte(&view->currentPane, kTKUndoMode);
        view->currentPane = pane;
    }
    TKcViewData::ShowObject(object);
}

BKcPage* BKcPageViewData::Page() const { return static_cast<BKcPage*>(static_cast<TKcObject*>(owner)); }

BKcViewDSet* BKcPageViewData::View() const
{
    TKcSafeObj* viewed = Viewed();
    return TKCastTo<BKcViewDSet>(viewed, kBKcViewDSetId);
}

// Later calls return the stored view and disregard the zone. A failed creation is not stored, so
// the next call tries again.
TKcViewData* BKcPageViewData::ContentView(uint16_t zone)
{
    if (contentView.object) return TKCastTo<TKcViewData>(contentView.object, kTKcViewDataId);
    TKcObject* content = Page()->content;
    auto* model = TKCastTo<TKcMViewDSet>(content, kTKcMViewDSetId);
    if (!model) return nullptr;
    TKcViewData* view = TKDSetNewView(model, this, zone, true);
    if (view) TKPtrAssign(&contentView, view);
    return view;
}

BKcPage* BookGetCurrentSheet(BKcViewDSet* view)
{
    BKcPageViewData* entry = view->currentPane < kBKPaneCount ? view->shown[view->currentPane] : nullptr;
    return entry ? entry->Page() : nullptr;
}

BKcPageViewData* BKPaneFindPageView(BKcViewDSet* view, BKcPage* page, uint8_t pane)
{
    TKcObjList* list = ListOf(view, pane);
    if (!list) return nullptr;
    for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next) {
        BKcPageViewData* entry = EntryOf(l);
        if (entry && entry->Page() == page) return entry;
    }
    return nullptr;
}

void BKPaneAddPageView(BKcViewDSet* view, BKcPageViewData* pageView, uint8_t pane, bool makeCurrent,
                       uint16_t zone)
{
    if (pane == kBKCurrentPane) pane = view->currentPane;
    if (pane >= kBKPaneCount) return;
    if (!view->paneSlots[pane]) {
        TKUndoSaveWord(&view->paneSlots[pane], zone);
        view->paneSlots[pane] = view->paneLists[pane];
    }
    // Raises before the entry is linked, which keeps a page to one entry per pane; the pane
    // changes below are then skipped too.
    if (BKPaneFindPageView(view, pageView->Page(), pane))
        TKReportError(kBKErrPaneHasPage, nullptr, nullptr, nullptr, 0, 0);
    InsertInOrder(view, view->paneSlots[pane], pageView, zone);
    TKUndoSaveByte(&pageView->pane, zone);
    pageView->pane = pane;
    if (makeCurrent && view->currentPane != pane) {
        TKUndoSaveByte(&view->currentPane, zone);
        view->currentPane = pane;
    }
}

BKcPageViewData* BKPaneAddPage(BKcViewDSet* view, BKcPage* page, uint8_t pane, uint16_t zone)
{
    BKcPageViewData* entry = BKNewPageViewData(view, page, zone);
    if (!entry) return nullptr;
    BKPaneAddPageView(view, entry, pane, false, zone);
    return entry;
}

void BKPaneInsertPage(BKcViewDSet* view, BKcPageViewData* pageView, uint8_t pane, bool makeCurrent,
                      uint16_t zone)
{
    // The error leaves BKPaneAddPageView before its last steps, so when the page is already there
    // the passed page view data stays unlinked and the pane does not become current, even with
    // makeCurrent. Other errors are thrown on by their code.
    TKCaught failed = TKCatch([&] { BKPaneAddPageView(view, pageView, pane, makeCurrent, zone); });
    if (failed && failed.code != kBKErrPaneHasPage) TKThrow(failed.code);
}

BKcPageViewData* BKPaneShowPage(BKcViewDSet* view, BKcPage* page, uint8_t pane, uint16_t zone)
{
    // Resolved here because SetShown indexes the pane arrays directly.
    if (pane == kBKCurrentPane) pane = view->currentPane;
    if (pane >= kBKPaneCount || !page) return nullptr;
    BKcPageViewData* entry = BKPaneFindPageView(view, page, pane);
    if (!entry) entry = BKPaneAddPage(view, page, pane, zone);
    SetShown(view, pane, entry, zone);
    return entry;
}

void BKPaneRemovePage(BKcViewDSet* view, BKcPage* page, bool removeEntries)
{
    BKcMViewDSet* book = view->Book();
    const bool replaying = TKUndoIsSuspended();
    // During a replay the changes below get zone 0, no pane record is logged and list nodes are
    // deleted outright; otherwise all of it goes under undo.
    const uint16_t zone = replaying ? 0 : kTKUndoMode;
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        TKcObjList* list = view->paneSlots[pane];
        if (!list) continue;
        BKcPageViewData* shown = view->shown[pane];
        if (shown && shown->Page() == page) {
            BKcPage* chosen = nullptr;
            // Hidden pages are stepped over, forwards first. Of pages 0 to 3, when 2 leaves and 3
            // is hidden, the second loop picks 1; its body does not run once the first has found a
            // page.
            for (BKcPage* p = BKNextPage(book, page); p && !chosen; p = BKNextPage(book, p))
                if (!(p->flags & kBKPageHidden)) chosen = p;
            for (BKcPage* p = BKPrevPage(book, page); p && !chosen; p = BKPrevPage(book, p))
                if (!(p->flags & kBKPageHidden)) chosen = p;
            if (!replaying) {
                auto* r =
                    static_cast<PaneRecord*>(TKUndoAlloc(RestorePane, nullptr, sizeof(PaneRecord), true));
                *r = {view, pane, chosen};
                TKUndoCommit();
            }
            BKPaneParkWindow(view, shown, zone);
            if (chosen)
                BKPaneShowPage(view, chosen, pane, zone);
            else
                SetShown(view, pane, nullptr, zone);
        }
        // Without removeEntries the entry stays in the list, so the content's view is still there
        // when the pane comes back to the page.
        if (!removeEntries) continue;
        BKcPageViewData* entry = BKPaneFindPageView(view, page, pane);
        TKcObjNode* node = entry ? NodeOf(list, entry) : nullptr;
        if (!node) continue;
        if (replaying) {
            list->Remove(&node->link, 1, 0);
            delete node;
        } else {
            node->UndoableDelete();
        }
    }
}

// Drains the source list node by node, then closes the pane. Source pages 1 and 3 merged into
// target pages 2 and 3 give 1, 2, 3 with the target's entry for 3; the source's entry for 3 is
// deleted through its page.
void BKPaneMerge(BKcViewDSet* view, uint8_t from, uint8_t to)
{
    if (from >= kBKPaneCount || to >= kBKPaneCount || from == to || !view->paneSlots[from]) return;
    TKcObjList* source = view->paneSlots[from];
    BKcPageViewData* sourceShown = view->shown[from];
    if (!view->paneSlots[to]) {
        TKUndoSaveWord(&view->paneSlots[to], kTKUndoMode);
        view->paneSlots[to] = view->paneLists[to];
    }
    TKcObjList* target = view->paneSlots[to];
    // In page order; of a page both panes hold, the target keeps its own entry.
    while (!source->Empty()) {
        TKListLink* link = source->First();
        BKcPageViewData* entry = EntryOf(link);
        // Taking the first node out is what ends the loop, so it happens before either continue;
        // the entry has been read from the link by then.
        TKNodeOfLink(link)->UndoableDelete();
        if (!entry) continue;
        if (BKcPageViewData* kept = BKPaneFindPageView(view, entry->Page(), to)) {
            // The source's entry is about to be deleted, so the page to show at the end is taken
            // from the one that stays.
            if (entry == sourceShown) sourceShown = kept;
            entry->Page()->DeleteChild(entry, kTKUndoMode);
            continue;
        }
        InsertInOrder(view, target, entry, kTKUndoMode);
        TKUndoSaveByte(&entry->pane, kTKUndoMode);
        entry->pane = to;
    }
    TKUndoSaveWord(&view->paneSlots[from], kTKUndoMode);
    view->paneSlots[from] = nullptr;
    SetShown(view, from, nullptr, kTKUndoMode);
    // The closed pane must not stay current, as its slot and shown entry are now null.
    if (view->currentPane == from) {
        TKUndoSaveByte(&view->currentPane, kTKUndoMode);
        view->currentPane = to;
    }
    // The target holds this page by now, so its existing entry is found and no new one is made.
    if (sourceShown) BKPaneShowPage(view, sourceShown->Page(), to, kTKUndoMode);
}

void BKPaneParkWindow(BKcViewDSet*, BKcPageViewData* pageView, uint16_t zone)
{
    TKcWindow* window = pageView ? pageView->paneWindow : nullptr;
    if (!window) return;
    // The notice goes out before the window moves. The entry keeps its window pointer, which
    // BKPaneForgetWindows clears.
    pageView->PostNotice(kBKNoticeParked, zone);
    TKWindowMoveUndoable(window, kParkedAt, kParkedAt, zone, kMoveFlags);
}

void BKPaneForgetWindows(BKcViewDSet* view)
{
    // Walks the lists themselves and not the slots, so entries of closed panes are covered too.
    // The windows are not destroyed here.
    for (TKcObjList* list : view->paneLists) {
        for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next)
            if (BKcPageViewData* entry = EntryOf(l)) entry->paneWindow = nullptr;
    }
}
