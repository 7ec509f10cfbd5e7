// Page view data (BKcPageViewData, class 0x01160A00) and the page lists of a book view's
// panes. A pane keeps one page view data for every page it has shown, in page order; it holds
// the view of the page's content (so that going back to a page finds its view as it was) and
// the pane's window while the pane shows the page. Pages enter, leave and move between the
// lists here, every change under undo in zone 0x2000.
#pragma once

#include "book/bkids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkviewdata.h"

#include <cstdint>

class BKcPage;
class BKcViewDSet;
class TKcWindow;

inline constexpr uint8_t kBKCurrentPane = 4;  // stands for the view's current pane

class BKcPageViewData final : public TKcViewData, public TKcLinkIface {
public:
    BKcPageViewData(BKcPage* page, uint16_t mode);  // owned by the page; shows the book view
    ~BKcPageViewData() override;  // the content's view goes

    void* CastTo(TKClassId id) override;  // its class, the view data's ids, the link part
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return TKcViewData::GetNamedObject(); }
    TKClassId GetClassId() override { return kBKcPageViewDataId; }
    // Its pane becomes the current pane of the book view (undoable), then the base's showing.
    void ShowObject(TKcObject* object) override;
    void Save(TKArchiveRecord* record) override;  // the view-data part and record 517
    void Load(TKArchiveRecord* record) override;

    BKcPage* Page() const;
    BKcViewDSet* View() const;  // the book view whose pane holds it
    // The view of the page's content, made on first use with this page view data as the
    // object it shows; null for a content that makes no views.
    TKcViewData* ContentView(uint16_t zone);

    uint8_t pane = 0;
    TKPtrCell contentView;
    uint32_t words[4] = {};
    TKcWindow* paneWindow = nullptr;  // the pane's window while it shows the page
};

// The page shown in the current pane, or null.
BKcPage* BookGetCurrentSheet(BKcViewDSet* view);
// The page view data of the page in the pane's list (kBKCurrentPane: the current pane), or null.
BKcPageViewData* BKPaneFindPageView(BKcViewDSet* view, BKcPage* page, uint8_t pane);
// Puts an existing page view data into the pane's list in page order (raises kBKErrPaneHasPage
// when the page has an entry there); with makeCurrent the pane becomes the current one.
void BKPaneAddPageView(BKcViewDSet* view, BKcPageViewData* pageView, uint8_t pane, bool makeCurrent,
                       uint16_t zone);
// A new page view data of the page in the pane's list, in page order.
BKcPageViewData* BKPaneAddPage(BKcViewDSet* view, BKcPage* page, uint8_t pane, uint16_t zone);
// BKPaneAddPageView for which a page already there is no error.
void BKPaneInsertPage(BKcViewDSet* view, BKcPageViewData* pageView, uint8_t pane, bool makeCurrent,
                      uint16_t zone);
// The pane shows the page from now on: its entry, made when it has none. The pane's shown
// entry changes under undo.
BKcPageViewData* BKPaneShowPage(BKcViewDSet* view, BKcPage* page, uint8_t pane, uint16_t zone);
// Every pane that shows the page moves to the next visible page (else the previous one);
// with removeEntries the page's entries leave the lists.
void BKPaneRemovePage(BKcViewDSet* view, BKcPage* page, bool removeEntries);
// The source pane's list joins the target's in page order (the target keeps its own entry of
// a page both hold); the target shows what the source showed.
void BKPaneMerge(BKcViewDSet* view, uint8_t from, uint8_t to);
// The pane's window leaves the page: out of sight at (20000, 20000); the view hears 0x114048B.
void BKPaneParkWindow(BKcViewDSet* view, BKcPageViewData* pageView, uint16_t zone);
void BKPaneForgetWindows(BKcViewDSet* view);  // no page view data keeps a window
