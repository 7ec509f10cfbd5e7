// Book view data (BKcViewDSet, class 0x01160400): the state of one book window, apart from
// the window itself. Its model is the workbook. It divides the window into one, two or four
// panes (the split mode), keeps each open pane's page list with the entry it shows, the
// current pane and the pane rectangles. Pages are switched to and scrolled through here, the
// panes walked and selected, and views duplicated, every change under undo in zone 0x2000.
#pragma once

#include "book/bkids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkviewdata.h"

#include <cstdint>
#include <functional>

class BKcMViewDSet;
class BKcPage;
class BKcPageViewData;
class TKcListenerPart;

// Split modes and view flags.
enum : uint16_t { kBKSplitNone = 256, kBKSplitRows = 257, kBKSplitColumns = 258, kBKSplitFour = 259 };
enum : uint32_t { kBKViewTabs = 0x1, kBKViewSyncScroll = 0x2, kBKViewScrollBars = 0x4 };
inline constexpr int32_t kBKTabBand = 24;
inline constexpr int32_t kBKSplitBarWidth = 16;
inline constexpr uint8_t kBKPaneCount = 4;

class BKcViewDSet final : public TKcViewData, public TKcLinkIface, public TKcListenIface {
public:
    // One pane (split mode 256) with its four lists made; listens for the workbook's notice
    // that all pages go.
    BKcViewDSet(BKcMViewDSet* book, uint16_t mode);
    ~BKcViewDSet() override;  // the pane lists and their entries

    // Its panes are emptied, the workbook takes another of its views as current, then the view
    // data goes with its windows; all undoably.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // its class, the view data's ids, its parts
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return TKcViewData::GetNamedObject(); }
    TKClassId GetClassId() override { return kBKcViewDSetId; }
    // Switches to the page (or the content's page) shown: BKSwitchPage with 0x140400.
    void ShowObject(TKcObject* object) override;
    // The book window in the parent, at its size (BKViewCreateWindow).
    TKcObject* CreateView(TKcObject* parent) override;
    // The workbook's kBKNoticeDeletingAll: every open pane is emptied with its page views.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
    // The view-data part and record 513 (a copy is stored unsplit with pane 0 current).
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;

    // The set-up of a new view: it becomes the workbook's current view; pane 0 gets the first
    // visible page and becomes current; the view flags come from the preferences; the view
    // switches to that page.
    void InitNew();
    BKcMViewDSet* Book() const { return book; }
    uint32_t PaneCount() const;  // of the split mode: 1, 2, 2 or 4
    bool HasWindow() const { return parts[0] || parts[1]; }

    BKcMViewDSet* book;
    TKcObjList* paneLists[kBKPaneCount] = {};  // made at construction
    TKcObjList* paneSlots[kBKPaneCount] = {};  // the list of each open pane, null for a closed one
    BKcPageViewData* shown[kBKPaneCount] = {};  // the entry each pane shows
    uint8_t currentPane = 0;
    BKcPageViewData* activePageView = nullptr;  // not saved
    int32_t paneRects[kBKPaneCount][4] = {};
    uint32_t viewFlags = 0;
    uint32_t reservedWord = 0;
    uint16_t frameStyle = 0;
    uint16_t secondStyle = 0;
    uint16_t splitMode = kBKSplitNone;
    uint16_t paneFlags[kBKPaneCount] = {};
};

// The shown entry of the first open pane from *pane on; *pane moves past it. Null after pane 3.
BKcPageViewData* BKNextPaneEntry(BKcViewDSet* view, uint8_t* pane, uint8_t* paneOut);
BKcPageViewData* BKNewPageViewData(BKcViewDSet* view, BKcPage* page, uint16_t zone);
// Every entry of the pane leaves its list (with dropViews its page view data leaves its page
// too); then the pane is closed.
uint8_t BKEmptyPane(BKcViewDSet* view, uint8_t pane, bool dropViews, uint16_t zone);
// The current pane shows the page: 1, or 0 when nothing changed (a null page, or the page
// shown already). Raises kBKErrSheetHidden for a hidden page.
uint32_t BKSwitchPage(BKcViewDSet* view, BKcPage* page, uint32_t reason, uint16_t zone);
uint32_t BKSwitchToPageNumber(BKcViewDSet* view, uint16_t number, uint16_t zone);
// Steps count visible pages forward (direction 1) or back (2): the steps taken.
uint32_t BKScrollPages(BKcViewDSet* view, uint32_t direction, uint32_t reason, uint32_t count);
BKcPage* BKFirstVisiblePage(BKcViewDSet* view);
BKcPage* BKLastVisiblePage(BKcViewDSet* view);
BKcPage* BKNextVisiblePage(BKcViewDSet* view, BKcPage* page);
BKcPage* BKPrevVisiblePage(BKcViewDSet* view, BKcPage* page);
// The pane becomes current (in split mode 257, 1 means pane 2); a number the mode does not
// have raises kTKErrOutOfBounds with "0" and the highest number.
void BKSelectPane(BKcViewDSet* view, uint32_t pane);
// A new view of the workbook with the same panes, pages and flags.
BKcViewDSet* BKCloneViewData(BKcViewDSet* view);
// The area of the panes: pane 0's top left to the last pane's bottom right, less the tab band
// and the scroll bars.
void BKGetPaneArea(BKcViewDSet* view, int32_t rect[4]);
// The view's tab bars (its tab-bar flag) or scroll bars (its scroll-bar flag) shown or hidden,
// under undo: the flag, then its window's panes.
void BKShowTabs(BKcViewDSet* view, bool on);
void BKShowScrollBars(BKcViewDSet* view, bool on);
// What a view without a window does when a page goes (0x30400), hides (0xD0400) or shows
// (0xE0400): the page its current pane shows afterwards when that changed, else null.
BKcPage* BKViewDataPageMessage(BKcViewDSet* view, BKcPage* page, uint32_t reason);
// The same, and when the current page changed the view hears kBKMsgSwitch.
void BKViewDataPageChanged(BKcViewDSet* view, BKcPage* page, uint32_t reason);
// Each menu owner of the windows that show the workbook or one of its owners.
void BKForEachMenuOwner(BKcMViewDSet* book, const std::function<void(TKcListenerPart*)>& f);
