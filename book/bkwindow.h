// The workbook view window (BKViewWindow): the window of a book view data, divided into one,
// two or four panes. Each pane is a pane frame holding the view of the page it shows and a
// sheet tab bar along its top. The window fits its panes to its size (a split that no longer
// fits goes), outlines the current pane, scrolls panes together, hands events to the panes and
// follows every notice of its workbook. The split operation asks it for the pane rectangles
// of a mode (slot 40) and whether it takes a split (slot 41).
#pragma once

#include "book/bkview.h"
#include "framework/windows/tkwview.h"

#include <cstdint>

class BKcMViewDSet;
class BKcPageViewData;
class TKcPaneFrame;
class TKcScrollBar;
class TKcTabMgr;
struct TKValue;

inline constexpr int32_t kBKParkedAt = 20000;  // where a pane frame waits while its pane is closed
inline constexpr int32_t kBKPaneGap = 2;  // between a pane and the window's edge or the next pane
inline constexpr int32_t kBKMostPaneSide = 0x7FFF;  // a stored pane side past this is no window's
inline constexpr int32_t kBKMinRoomDown = 72;  // a top and bottom split needs this much below pane 0
inline constexpr int32_t kBKMinRoomAcross = 128;  // a left and right split beside pane 0
inline constexpr uint16_t kBKFrameActive = 239;  // outline colour of the current pane
inline constexpr uint16_t kBKFrameInactive = 159;  // of the others

class BKViewWindow final : public TKcView {
public:
    // In the parent at (x, y) with the size, for the view data; nothing shown yet.
    BKViewWindow(BKcViewDSet* view, TKcWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint16_t mode);
    ~BKViewWindow() override;  // the pane frames go at once

    void UndoableDelete() override;  // 0: the panes under undo, the page views forget them
    uintptr_t AskParent40(uintptr_t mode, uintptr_t rects, uintptr_t flags, uintptr_t position,
                          uintptr_t) override;  // 40: BKViewSplitRects
    uintptr_t AskParent41(uintptr_t mode, uintptr_t position) override;  // 41: takes a split there
    uint32_t OnActivate(TKEventRecord* event) override;  // 55
    uint32_t OnFrameChange(TKEventRecord* event) override;  // 56: the panes fit the new size
    uint32_t OnFocus(TKEventRecord* event) override;  // 57: the current pane's view takes it
    uint32_t OnEvent1024(TKEventRecord* event) override;  // 58: to the current pane's view
    uint32_t OnNotice(TKEventRecord* event) override;  // 59: BKViewOnNotice
    uint32_t OnPaint(TKEventRecord* event) override;  // 60: BKViewPaint
    uint32_t GetEventRect(TKEventRecord* event) override;  // 61: BKViewRoutePaneEvent

    // The window's share of the view data's view messages: the workbook's notices.
    class BookPart final : public TKcViewMessageIface {
    public:
        explicit BookPart(BKViewWindow* window) : window(window) {}
        uintptr_t OnViewMessage(uint32_t message, uintptr_t data) override;  // BKViewOnBookNotice
        BKViewWindow* window;
    };

    BKcViewDSet* View() const;
    BKcMViewDSet* book;
    TKcPaneFrame* panes[kBKPaneCount] = {};  // null for a pane never opened
    BookPart bookPart{this};
};

// The window that shows the view data, or null.
BKViewWindow* BKViewWindowOf(BKcViewDSet* view);
// Slot 35 of the view data: makes the window in the parent, fits and builds its panes (again
// when the fit took a split away) and shows it.
BKViewWindow* BKViewCreateWindow(BKcViewDSet* view, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
                                 int32_t height);

// The pane flags of the split mode and view flags (each change logged); a pane is open while
// its flags are not zero.
void BKViewPaneFlags(BKcViewDSet* view);
// The panes follow a new size: 1 when a split no longer fitted (it went through the split
// operation, or goes at the next fit once pane 0 has a window).
uint32_t BKViewFitPanes(BKcViewDSet* view, int32_t width, int32_t height);
// The pane rectangles of the split mode in the window: halves and quarters of its size, or
// split at position {x, y} of the pane area when it is given; each 2 units in from its edges.
// flags (may be null) gets each pane's scroll value, 0. Answers 1.
uint32_t BKViewSplitRects(BKViewWindow* window, uint16_t mode, int32_t rects[kBKPaneCount][4],
                          uint32_t* flags, const int32_t* position);
// Makes the missing pane frames and tab bars, moves the open panes to their rectangles and
// parks the closed ones, rebuilds the tabs, places the views and updates the panes.
void BKViewBuildPanes(BKViewWindow* window, BKcViewDSet* view, uint16_t zone);
// Shows or hides the tab bars of the panes first .. end - 1, making those that are missing.
void BKViewShowTabBars(BKViewWindow* window, BKcViewDSet* view, bool on, uint8_t first, uint8_t end,
                       uint16_t zone);
// Each open pane shows the view of its page in its frame; the other page views' windows wait
// out of sight.
void BKViewPlaceViews(BKViewWindow* window, BKcViewDSet* view);
// With tell, each open pane's content view hears 0x140400 with whether its pane is current;
// the panes are drawn again.
void BKViewUpdatePanes(BKcViewDSet* view, BKViewWindow* window, bool tell);
// The tab bar of a pane, or null.
TKcTabMgr* BKViewTabBar(BKViewWindow* window, uint8_t pane);
// The tabs of the bar become the workbook's pages, the shown page marked.
void BKViewRebuildTabs(BKViewWindow* window, TKcTabMgr* bar, uint8_t pane, uint16_t zone);

// Painting: the face of the gaps around the panes and their outlines (none with one pane), the
// current one active.
void BKViewPaint(BKViewWindow* window);
// The four strips of the gap around a pane rectangle, which no pane window covers: above,
// below, left and right, each 2 units wide (an empty strip where the pane meets the edge).
void BKViewGapRects(const int32_t* paneRect, WGLRECT gap[4]);
void BKViewDrawFrames(BKViewWindow* window, WGLHCTX context);
// The outline 2 units around the pane in the view's frame style, element 18 set to 239 for
// the active pane and 159 for the others, on the face of the gap; context 0 takes the window's
// render context.
void BKViewDrawPaneFrame(BKViewWindow* window, WGLHCTX context, uint8_t pane, bool active);

// The workbook's view message to the window (a notice of the table of reactions).
uintptr_t BKViewOnBookNotice(BKViewWindow* window, uint32_t message, uintptr_t data);
// Makes the pane whose frame holds the window the current pane (the outlines follow when
// window is given); its content view hears 0x120400 with the hint for its neighbours.
void BKViewSetActivePane(BKcViewDSet* view, TKcWindow* paneWindow, BKViewWindow* window);
// The page view data shown by the pane whose frame or view is the window; *pane gets its
// number. Null for a window of no pane.
BKcPageViewData* BKViewPaneOfWindow(BKcViewDSet* view, TKcWindow* window, uint8_t* pane);
// What the content views of the other panes hear when a pane scrolled (kBKMsgSyncPanes): the
// window that scrolled, how they follow it (1 top and bottom, 2 left and right, 3 four panes)
// and its position.
struct BKSyncRecord {
    TKcWindow* window;
    uint32_t code;
    uintptr_t position;
};
// The code of a split mode: 1 for 257, 2 for 258, 3 for 259, 0 unsplit.
uint32_t BKViewSplitCode(uint16_t mode);
// The content view of every open pane but one hears the record.
void BKViewTellOtherPanes(BKcViewDSet* view, uint8_t from, const BKSyncRecord& record);
// A pane's view scrolled (directions 0x2 across, 0x4 down, 0x10 the whole position again): with
// synchronised scrolling, the panes that share its columns or rows follow it.
void BKViewSyncScroll(BKViewWindow* window, TKcWindow* scrolled, uint32_t directions, uintptr_t position);
// The scroll bar of side kind 0..3 (1 the vertical bar, 2 the horizontal one) that serves the
// pane frame: with synchronised scrolling a pane without a bar of its own there takes its
// neighbour's (258 or 259: kinds 1 and 3 of pane 0 from pane 1, of pane 2 from pane 3; 257 or
// 259: kinds 0 and 2 of pane 0 from pane 2, of pane 1 from pane 3); else its own, or null.
TKcScrollBar* BKViewScrollPart(BKViewWindow* window, uint32_t kind, TKcWindow* frame);
// The book view properties (kBKProp*): mode 16 reads into value, any other mode writes it;
// a property the view does not serve raises kBKErrUnknownProperty.
void BKViewProperty(BKcViewDSet* view, TKValue* value, uint32_t id, uint32_t mode);
// The name index of the workbook's object-list kind (an object value); an unknown kind raises
// kBKErrUnknownProperty.
void BKObjectListIndex(BKcMViewDSet* book, TKValue* value);
// Refreshes the window that shows the page view data; nothing when none does.
void BKViewRefreshPane(BKcPageViewData* pageView);
