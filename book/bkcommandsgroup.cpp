// The sheet group of a workbook: pages grouped and ungrouped in the display database, the
// group's pages in the views' panes, and the group commands of the workbook's menus.
#include "book/bkbook.h"
#include "book/bkcommands.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkselection.h"
#include "book/bkview.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shcadb.h"
#include "shell/vrdmenus.h"

#include <algorithm>

namespace {

struct GroupMenuRecord {
    BKcMViewDSet* book;
    uint32_t state;
};

SHcCADB* DisplayDatabase(BKcMViewDSet* book)
{
    return book->folder ? SHCadbOf(book->folder->displayDatabase) : nullptr;
}

// Grouping is offered unless a group was made; ungrouping only then. The command offered is
// available too: the desktop keeps it unavailable while no workbook offers it.
void ApplyGroupMenu(BKcMViewDSet* book, uint32_t state)
{
    const bool grouped = state == kBKGroupMade;
    const uint32_t offered = grouped ? kBKMenuUngroupPages : kBKMenuGroupPages;
    BKForEachMenuOwner(book, [&](TKcListenerPart* owner) {
        TKMenuEnableItem(owner, kBKMenuGroupPages, !grouped);
        TKMenuEnableItem(owner, kBKMenuUngroupPages, grouped);
        TKMenuGrayItem(owner, offered, 1);
    });
}

// Undo sets the two commands back the other way after a group was made or cleared; a second
// page taken back leaves grouping offered, which a single page cannot use anyway (offering
// Ungroup without a group would be wrong).
void RestoreGroupMenu(void* payload)
{
    const auto& r = *static_cast<GroupMenuRecord*>(payload);
    if (r.state == kBKGroupMade || r.state == kBKGroupCleared)
        ApplyGroupMenu(r.book, r.state == kBKGroupMade ? kBKGroupCleared : kBKGroupMade);
}

uint32_t ClampPage(BKcMViewDSet* book, int32_t page)
{
    const int32_t last = int32_t(book->pageCount) - 1;
    return uint32_t(std::clamp(page, 0, std::max(last, 0)));
}

}  // namespace

void BKUpdateGroupMenu(BKcMViewDSet* book, uint32_t state)
{
    if (!TKUndoIsSuspended()) {
        *static_cast<GroupMenuRecord*>(
            TKUndoAlloc(RestoreGroupMenu, nullptr, sizeof(GroupMenuRecord), true)) = {book, state};
        TKUndoCommit();
    }
    ApplyGroupMenu(book, state);
}

void BKGroupPages(BKcMViewDSet* book, int32_t first, int32_t last, int32_t anchor)
{
    uint32_t from = ClampPage(book, first), to = ClampPage(book, last);
    if (from == to) return;
    if (from > to) std::swap(from, to);
    // Pane 0 keeps every page it has shown; the other panes take the group's pages.
    for (TKListLink* l = book->views.First(); l && l != &book->views.sentinel; l = l->next) {
        auto* view = TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId);
        for (uint8_t pane = 1; view && pane < kBKPaneCount; ++pane) {
            if (!view->paneSlots[pane]) continue;
            for (uint32_t i = from; i <= to; ++i)
                if (!BKPaneFindPageView(view, book->pages[i], pane))
                    BKPaneAddPage(view, book->pages[i], pane, kTKUndoMode);
        }
    }
    if (SHcCADB* cadb = DisplayDatabase(book)) cadb->GroupSheets(from, to, ClampPage(book, anchor));
    BKUpdateGroupMenu(book, kBKGroupMade);
    VRDNotifyPropertyChanged(0);
}

void BKGroupSelectedPages(BKcMViewDSet* book)
{
    BKPageSelection* selection = BKActivePageSelection();
    if (!selection || selection->book != book || selection->MemberCount() < 2) return;
    uint32_t first = book->pageCount, last = 0;
    for (int32_t i = 0; i < selection->MemberCount(); ++i) {
        const uint32_t page = BKPageIndex(book, selection->Member(i));
        first = std::min(first, page);
        last = std::max(last, page);
    }
    BKcPage* anchor = book->anchor ? book->anchor : selection->Member(0);
    BKGroupPages(book, int32_t(first), int32_t(last), int32_t(BKPageIndex(book, anchor)));
}

void BKUngroupPages(BKcMViewDSet* book)
{
    if (SHcCADB* cadb = DisplayDatabase(book)) cadb->UngroupSheets();
    BKUpdateGroupMenu(book, kBKGroupCleared);
    BKGroupRecord record{BKGetPageEntry(book, 0), book->pageCount ? book->pageCount - 1 : 0, 0};
    book->SendToViews(kBKMsgGroupChanged, reinterpret_cast<uintptr_t>(&record));
}
