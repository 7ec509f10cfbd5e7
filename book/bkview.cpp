// Book view data: its construction and set-up, its panes, duplicating a view, and what a
// view without a window does when its workbook's pages change.
#include "book/bkview.h"

#include "book/bkbook.h"
#include "book/bkdocument.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkwindow.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewiface.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdviewdata.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kFrameStyle = 0x4000;
constexpr uint16_t kSecondStyle = 0x2003;

// Tries the object as a page first, then as a page's content through its owner. Null comes back
// for null input and for anything that is neither, and BKSwitchPage treats a null page as nothing
// to do.
BKcPage* PageOf(TKcObject* object)
{
    if (!object) return nullptr;
    if (auto* page = TKCastTo<BKcPage>(object, kBKcPageId)) return page;
    // A page's content stands for its page.
    TKcNRoot* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    TKcNRoot* owner = root ? root->owner : nullptr;
    return TKCastTo<BKcPage>(owner, kBKcPageId);
}

void SetFlag(BKcViewDSet* view, uint32_t bit, bool on)
{
    // A flag already in the wanted state returns before the undo save, so repeated calls leave no
    // empty undo steps. With flags 0x3, turning 0x4 on gives 0x7, and turning 0x1 on changes
    // nothing.
    if (((view->viewFlags & bit) != 0) == on) return;
    // The old word has to be saved before the assignment, or undo would bring back the new value.
    TKUndoSaveWord(&view->viewFlags, kTKUndoMode);
    view->viewFlags = on ? view->viewFlags | bit : view->viewFlags & ~bit;
}

// A boolean of the document's display preferences; on when the workbook's document has none.
bool DocumentPreference(BKcMViewDSet* book, uint32_t property)
{
    TKcObject* doc = BKWorkbookDocument(book);
    // The interface is only probed here; the property itself is read through the document by its
    // id.
    if (!doc || !doc->QueryIface(kPREFIfaceView)) return true;
    TKValue value;
    TKValueInitRecord(&value);
    TKGetById(doc, 0, property, &value);
    // A property that yields an empty value counts as on, the same answer as for a document
    // without preferences; only an explicit zero turns it off.
    const bool on = (value.flags & kTKValEmpty) || TKValueLong(&value) != 0;
    TKValueClear(&value);
    return on;
}

// The window's panes follow first (its scroll bars take the flag with their undo); a view
// without a window keeps only the flag.
void ShowBars(BKcViewDSet* view, uint32_t flag, bool on, uint32_t onMessage, uint32_t offMessage)
{
    TKSendToParts(0, view, on ? onMessage : offMessage, 0);
    SetFlag(view, flag, on);
}

// The last pane of a split mode.
uint8_t LastPane(uint16_t mode)
{
    // Rows use slots 0 and 2, so slot 1 stays closed in that mode; columns use slots 0 and 1. The
    // highest slot in use is therefore not always PaneCount() - 1.
    switch (mode) {
    case kBKSplitRows:
        return 2;
    case kBKSplitColumns:
        return 1;
    case kBKSplitFour:
        return 3;
    default:
        return 0;
    }
}

}  // namespace

// The base is constructed with kTKModeBase and TKConstructed gets the caller's mode at the end,
// once the lists and the link to the workbook are in place. The four lists exist from here on, but
// paneSlots stays null: a pane counts as open by its slot, not by its list.
BKcViewDSet::BKcViewDSet(BKcMViewDSet* model, uint16_t mode) : TKcViewData(model, kTKModeBase), book(model)
{
    classTag = "BKVd";
    for (TKcObjList*& list : paneLists) list = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
    book->AddLink(this, kBKNoticeDeletingAll, 0);
    TKConstructed(static_cast<TKcViewData*>(this), mode);
}

// The workbook holds a plain pointer to its current view, so it is cleared here to keep it from
// dangling. Unlike UndoableDelete, this picks no successor and records no undo. Lists are freed
// through paneLists, which covers closed panes as well.
BKcViewDSet::~BKcViewDSet()
{
    if (book->currentView == this) book->currentView = nullptr;
    for (TKcObjList*& list : paneLists) {
        delete list;
        list = nullptr;
    }
}

// Panes are emptied while the view data is still whole, and the base class's deletion comes last.
// If this was the current view, the first other view in the workbook's list takes over, or null
// when there is none.
void BKcViewDSet::UndoableDelete()
{
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane)
        if (paneSlots[pane]) BKEmptyPane(this, pane, true, kTKUndoMode);
    if (book->currentView == this) {
        BKcViewDSet* other = nullptr;
        for (TKListLink* l = book->views.First(); l != &book->views.sentinel && !other; l = l->next) {
            auto* view = TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId);
            if (view != this) other = view;
        }
        TKUndoSaveWord(&book->currentView, kTKUndoMode);
        book->currentView = other;
    }
    TKcViewData::UndoableDelete();
}

void* BKcViewDSet::CastTo(TKClassId id)
{
    // The casts to the two interface bases matter: with several base classes their addresses
    // differ from that of the object, and the result is handed out as a bare void pointer.
    if (id == kBKcViewDSetId) return this;
    if (void* base = TKcViewData::CastTo(id)) return base;
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    return nullptr;
}

void BKcViewDSet::ShowObject(TKcObject* object)
{
    // While undo is suspended the switch runs in zone 0, so no switch record is logged.
    BKSwitchPage(this, PageOf(object), kBKMsgShowObject, TKUndoIsSuspended() ? 0 : kTKUndoMode);
}

TKcObject* BKcViewDSet::CreateView(TKcObject* parent)
{
    auto* frame = TKCastTo<TKcWindow>(parent, kTKcWindowId);
    int32_t width = 0, height = 0;
    // Without a parent window the book window is created with size 0 by 0.
    if (frame) frame->GetSize(&width, &height);
    return BKViewCreateWindow(this, frame, 0, 0, width, height);
}

uint32_t BKcViewDSet::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code != kBKNoticeDeletingAll) return 0;
    // The notice's data carries the undo zone, so the panes are emptied in the same zone as the
    // deletion that sent it.
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane)
        if (paneSlots[pane]) BKEmptyPane(this, pane, true, uint16_t(data));
    return 0;
}

// The view becomes current before any page is inserted. In a workbook whose pages are all hidden,
// or that has none, pane 0 gets no page and no switch is made, but styles and flags are still set.
// The flags start at 0, so a preference that is off records nothing.
void BKcViewDSet::InitNew()
{
    TKUndoSaveWord(&book->currentView, kTKUndoMode);
    book->currentView = this;
    BKcPage* first = BKFirstVisiblePage(this);
    if (first) BKPaneInsertPage(this, BKNewPageViewData(this, first, kTKUndoMode), 0, true, kTKUndoMode);
    frameStyle = kFrameStyle;
    secondStyle = kSecondStyle;
    SetFlag(this, kBKViewTabs, DocumentPreference(book, kVRDFirstViewSetting));
    SetFlag(this, kBKViewScrollBars, DocumentPreference(book, kPREFPropShowScrollBars));
    SetFlag(this, kBKViewSyncScroll, true);
    if (first) BKSwitchPage(this, first, kBKMsgSwitch, kTKUndoMode);
}

uint32_t BKcViewDSet::PaneCount() const
{
    switch (splitMode) {
    case kBKSplitRows:
    case kBKSplitColumns:
        return 2;
    case kBKSplitFour:
        return 4;
    default:
        return 1;
    }
}

// Made for a loop that starts *pane at 0 and calls until null. With a row split, slots 0 and 2 are
// open: the first call reports pane 0 and leaves *pane at 1, the second reports 2 and leaves 3,
// the third returns null.
BKcPageViewData* BKNextPaneEntry(BKcViewDSet* view, uint8_t* pane, uint8_t* paneOut)
{
    for (; *pane < kBKPaneCount; ++*pane) {
        if (!view->paneSlots[*pane]) continue;
        *paneOut = *pane;
        return view->shown[(*pane)++];
    }
    return nullptr;
}

BKcPageViewData* BKNewPageViewData(BKcViewDSet* view, BKcPage* page, uint16_t zone)
{
    TKcViewData* made = TKDSetNewView(page, view, zone, true);
    return TKCastTo<BKcPageViewData>(made, kBKcPageViewDataId);
}

uint8_t BKEmptyPane(BKcViewDSet* view, uint8_t pane, bool dropViews, uint16_t zone)
{
    TKcObjList* list = view->paneSlots[pane];
    // The loop ends only because each pass takes the first link out, by whichever branch. The
    // entry is fetched before its node is deleted, since the link belongs to the node.
    while (list && !list->Empty()) {
        TKListLink* link = list->First();
        auto* entry = TKCastTo<BKcPageViewData>(link->object, kBKcPageViewDataId);
        TKcObjNode* node = TKNodeOfLink(link);
        if (zone == kTKUndoMode) {
            node->UndoableDelete();
        } else {
            list->Remove(link, 1, 0);
            delete node;
        }
        if (dropViews && entry) entry->Page()->DeleteChild(entry, zone);
    }
    TKUndoSaveWord(&view->shown[pane], zone);
    view->shown[pane] = nullptr;
    // Only the slot is cleared; the list object stays in paneLists, which owns it until the
    // destructor.
    TKUndoSaveWord(&view->paneSlots[pane], zone);
    view->paneSlots[pane] = nullptr;
    return pane;
}

void BKSelectPane(BKcViewDSet* view, uint32_t pane)
{
    // The argument counts the panes of the mode, not the slots. In a row split 0 and 1 are
    // accepted, 1 is turned into slot 2, and passing 2 is reported as out of bounds with "1" as
    // the highest number.
    const uint32_t count = view->PaneCount();
    if (pane >= count) {
        std::string highest = std::to_string(count - 1);
        TKReportError(kTKErrOutOfBounds, "0", highest.c_str(), nullptr, 0, 0);
    }
    if (view->splitMode == kBKSplitRows && pane == 1) pane = 2;
    if (pane == view->currentPane) return;
    TKUndoSaveByte(&view->currentPane, kTKUndoMode);
    view->currentPane = uint8_t(pane);
}

void BKShowTabs(BKcViewDSet* view, bool on) { ShowBars(view, kBKViewTabs, on, kBKMsgTabsOn, kBKMsgTabsOff); }

void BKShowScrollBars(BKcViewDSet* view, bool on)
{
    ShowBars(view, kBKViewScrollBars, on, kBKMsgScrollBarsOn, kBKMsgScrollBarsOff);
}

// Every page of the workbook, hidden ones included, first gets new page view data in pane 0 of the
// copy. Only then is each open pane told which page to show, taken from the source view; the page
// view data itself is not shared between the two views.
BKcViewDSet* BKCloneViewData(BKcViewDSet* view)
{
    BKcMViewDSet* book = view->Book();
    TKcViewData* made = TKDSetNewView(book, view->Viewed(), kTKUndoMode, true);
    auto* copy = TKCastTo<BKcViewDSet>(made, kBKcViewDSetId);
    if (!copy) return nullptr;
    copy->currentPane = view->currentPane;
    std::copy(&view->paneRects[0][0], &view->paneRects[0][0] + 16, &copy->paneRects[0][0]);
    copy->reservedWord = view->reservedWord;
    copy->frameStyle = view->frameStyle;
    copy->secondStyle = view->secondStyle;
    copy->splitMode = view->splitMode;
    for (uint32_t bit : {kBKViewTabs, kBKViewSyncScroll, kBKViewScrollBars})
        SetFlag(copy, bit, (view->viewFlags & bit) != 0);
    for (uint32_t i = 0; i < book->pageCount; ++i)
        BKPaneInsertPage(copy, BKNewPageViewData(copy, book->pages[i], kTKUndoMode), 0, false, kTKUndoMode);
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        BKcPageViewData* shown = view->paneSlots[pane] ? view->shown[pane] : nullptr;
        if (shown) BKPaneShowPage(copy, shown->Page(), pane, kTKUndoMode);
    }
    std::copy(view->paneFlags, view->paneFlags + kBKPaneCount, copy->paneFlags);
    return copy;
}

// The rectangle is left, top, right, bottom. With pane 0 at 0, 0, the last pane ending at 400, 300
// and both flags set, the result is 0, 24, 384, 284.
void BKGetPaneArea(BKcViewDSet* view, int32_t rect[4])
{
    const uint8_t last = LastPane(view->splitMode);
    rect[0] = view->paneRects[0][0];
    rect[1] = view->paneRects[0][1];
    rect[2] = view->paneRects[last][2];
    rect[3] = view->paneRects[last][3];
    if (view->viewFlags & kBKViewTabs) rect[1] += kBKTabBand;
    if (view->viewFlags & kBKViewScrollBars) {
        rect[2] -= kBKSplitBarWidth;
        rect[3] -= kBKSplitBarWidth;
    }
}

BKcPage* BKViewDataPageMessage(BKcViewDSet* view, BKcPage* page, uint32_t reason)
{
    BKcPage* before = BookGetCurrentSheet(view);
    const uint16_t zone = TKUndoIsSuspended() ? 0 : kTKUndoMode;
    switch (reason) {
    case kBKMsgPageGone:
        BKPaneRemovePage(view, page, true);
        break;
    case kBKMsgPageHidden:
        BKPaneRemovePage(view, page, false);
        break;
    case kBKMsgPageShown:
        BKPaneParkWindow(view, view->shown[view->currentPane], zone);
        BKPaneShowPage(view, page, kBKCurrentPane, zone);
        break;
    default:
        break;
    }
    BKcPage* after = BookGetCurrentSheet(view);
    // Null means either that the current page stayed the same or that no page is left, so
    // BKViewDataPageChanged sends nothing in both cases.
    return after != before ? after : nullptr;
}

void BKViewDataPageChanged(BKcViewDSet* view, BKcPage* page, uint32_t reason)
{
    BKcPage* now = BKViewDataPageMessage(view, page, reason);
    if (!now) return;
    TKSendToParts(0, view, kBKMsgSwitch, reinterpret_cast<uintptr_t>(now));
    view->Book()->PostNotice(kBKNoticeCurrentPage, reinterpret_cast<uintptr_t>(now));
}

void BKForEachMenuOwner(BKcMViewDSet* book, const std::function<void(TKcListenerPart*)>& f)
{
    // An owner can be reached through several views, so those already visited are remembered and f
    // runs once for each. The lists are walked live and the next link is read after f returns, so
    // f must not take views out of them.
    std::vector<TKcListenerPart*> owners;
    auto visit = [&](TKcListenerPart* owner) {
        if (!owner || std::find(owners.begin(), owners.end(), owner) != owners.end()) return;
        owners.push_back(owner);
        f(owner);
    };
    for (TKcNRoot* at = book; at; at = at->owner) {
        TKcList* views = TKViewListOf(at);
        for (TKListLink* l = views ? views->First() : nullptr; l && l != &views->sentinel; l = l->next) {
            TKcViewIface* iface = TKViewIfaceOf(l->object);
            visit(iface ? iface->GetMenuOwner() : nullptr);
        }
    }
    // The frames the workbook's windows stand in show their application view data's menus.
    for (TKListLink* l = book->views.First(); l != &book->views.sentinel; l = l->next) {
        auto* view = TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId);
        BKViewWindow* window = view ? BKViewWindowOf(view) : nullptr;
        if (TKcAppViewData* shown = window ? TKGetAppViewData(window) : nullptr) visit(&shown->menuOwner);
    }
}
