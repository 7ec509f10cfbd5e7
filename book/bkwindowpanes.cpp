// The panes of a workbook view window: their flags by split mode, fitting them to the
// window's size, their rectangles, building their frames and tab bars, the views they show
// and their update.
#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bksplit.h"
#include "book/bkwindow.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwpaneframe.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/gfx/gfxrect.h"

#include <algorithm>

namespace {

// Pane flags by split mode (256..259) and column, panes 0..3.
constexpr uint16_t kPaneFlags[4][3][kBKPaneCount] = {
    {{0x1e5, 0, 0, 0}, {0x1e5, 0, 0, 0}, {0x100, 0, 0, 0}},
    {{0x1d0, 0, 0x1e1, 0}, {0x150, 0, 0x1e1, 0}, {0x100, 0, 0x100, 0}},
    {{0x1c8, 0x1c5, 0, 0}, {0x188, 0x1c5, 0, 0}, {0x100, 0x100, 0, 0}},
    {{0x1c2, 0x1d0, 0x1c8, 0x1c1}, {0x100, 0x150, 0x188, 0x1c1}, {0x100, 0x100, 0x100, 0x100}},
};

// The decoration areas that pane flag bits ask for: {bit, side, id}. Bit 0 is always honoured;
// the others only where the document allows split boxes.
struct Decoration {
    uint16_t bit;
    uint32_t side;
    uint32_t id;
};
// A side holds one area at a time here: no value in kPaneFlags asks twice for the same side.
// 0x1e5, for example, has bits 0x04, 0x20 and 0x01, which give id 55 on side 1, id 54 on side 3
// and the corner box on side 2. A new flag value has to keep to this, or the later call takes the
// side over.
constexpr Decoration kSplitBoxes[] = {
    {0x02, 2, 56}, {0x04, 1, 55}, {0x10, 2, 55}, {0x08, 2, 54}, {0x20, 3, 54}};
constexpr Decoration kCornerBox = {0x01, 2, 57};

constexpr uint32_t kTabBarMask = 0x1;  // the tab bar's docking mask in side 0
constexpr uint16_t kVerticalBar = 0x40, kHorizontalBar = 0x80;  // pane flags: side 1's, side 2's bar
constexpr uint32_t kReserveWhole = 7;
constexpr uint32_t kMoveFlags = 2;

// The zone for undo records: the caller's own in normal work, 0 while undo is suspended.
// BKViewBuildPanes also compares the result with kTKUndoMode to tell a normal build from a replay.
uint16_t Zone(uint16_t zone) { return TKUndoIsSuspended() ? 0 : zone; }

// The split mode changes because the window no longer holds it: through the split operation,
// whose undo step is then let go (a size is no command to undo). The operation refuses while
// pane 0 has no window yet; the caller fits again once the panes are built.
void DropSplit(BKcViewDSet* view, uint16_t mode)
{
    // A result of 0 means the mode was changed. After a refusal the log is left alone, since no
    // step of ours is in it.
    if (BKSetSplitMode(view, mode, nullptr, Zone(kTKUndoMode), false) == 0) TKUndoFlush();
}

// A pane is open when it has any flag at all. That is why the table gives open panes 0x100 even in
// the column without scroll bars: 0 there would close them.
bool Open(const BKcViewDSet* view, uint8_t pane) { return view->paneFlags[pane] != 0; }

int32_t RectWidth(const int32_t r[4]) { return r[2] - r[0]; }
int32_t RectHeight(const int32_t r[4]) { return r[3] - r[1]; }

// The window of the page view data: its content's view, made in the frame on first need and
// registered with the content's view data.
TKcWindow* ContentWindow(BKcPageViewData* entry, TKcPaneFrame* frame, uint16_t zone)
{
    // A page view keeps one window for its lifetime in the pane, so an existing window is moved
    // under the given frame instead of a second one being made.
    if (entry->paneWindow) {
        if (entry->paneWindow->parent != frame) entry->paneWindow->SetParent(frame, nullptr, 0);
        return entry->paneWindow;
    }
    TKcViewData* content = entry->ContentView(zone);
    TKcObject* made = content ? content->CreateView(frame) : nullptr;
    // If there is no content view, or what it made is not a window, paneWindow stays null and the
    // next call tries again.
    auto* window = TKCastTo<TKcWindow>(made, kTKcWindowId);
    if (!window) return nullptr;
    TKViewDataRegisterView(content, made, 0);
    entry->paneWindow = window;
    return window;
}

// Moves the windows of the pane's other page views out of sight. They are neither hidden nor
// destroyed, so switching back to a page finds its window ready. With a null shown, every window
// in the pane's list is parked.
void ParkOthers(BKcViewDSet* view, uint8_t pane, TKcWindow* shown, uint16_t zone)
{
    TKcObjList* list = view->paneSlots[pane];
    for (TKListLink* l = list ? list->First() : nullptr; l && l != &list->sentinel; l = l->next) {
        auto* entry = TKCastTo<BKcPageViewData>(l->object, kBKcPageViewDataId);
        TKcWindow* w = entry ? entry->paneWindow : nullptr;
        // A window already parked is passed over, so that repeated calls add no undo records for
        // moves that change nothing.
        if (w && w != shown && (w->x != kBKParkedAt || w->y != kBKParkedAt))
            TKWindowMoveUndoable(w, kBKParkedAt, kBKParkedAt, zone, kMoveFlags);
    }
}

}  // namespace

// Looks up each pane's flags from the split mode and the view's scroll settings, and saves the old
// value under undo before a change. It touches no window: BKViewBuildPanes and BKViewUpdatePanes
// later read the flags to open, close and furnish the frames.
void BKViewPaneFlags(BKcViewDSet* view)
{
    const uint32_t flags = view->viewFlags;
    // Hidden scroll bars win over synchronised scrolling. Column 1 drops the bars that
    // synchronised panes share: in row mode pane 0 goes from 0x1d0 to 0x150, losing
    // kHorizontalBar, while pane 2 keeps both of its bars.
    const uint32_t column = !(flags & kBKViewScrollBars) ? 2 : (flags & kBKViewSyncScroll) ? 1 : 0;
    // The clamp keeps the table index within 0..3 whatever the stored mode is: 259 gives row 3,
    // and a mode below 256 is treated as no split.
    const uint32_t mode = std::clamp<uint32_t>(view->splitMode, kBKSplitNone, kBKSplitFour) - kBKSplitNone;
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        const uint16_t value = kPaneFlags[mode][column][pane];
        if (view->paneFlags[pane] == value) continue;
        TKUndoSaveShort(&view->paneFlags[pane], Zone(kTKUndoMode));
        view->paneFlags[pane] = value;
    }
}

// Stretches the outer right and bottom edges of the open panes to the new window size; the edges
// along the split stay where they are. Returns 1 when a split had to be dropped, in which case no
// edge has been set here, and 0 otherwise. A height of 0 changes nothing, so a window without
// height does not lose its split.
uint32_t BKViewFitPanes(BKcViewDSet* view, int32_t width, int32_t height)
{
    if (height == 0) return 0;
    int32_t(*r)[4] = view->paneRects;
    // The room left below and to the right of pane 0. With a height of 400 and pane 0 ending at
    // 198, down is 200.
    const int32_t down = height - r[0][3] - 2, across = width - r[0][2] - 2;
    const uint16_t zone = Zone(kTKUndoMode);
    // Saves the old edge before writing the new one; an edge that already fits leaves no undo
    // record.
    auto set = [&](int32_t* word, int32_t value) {
        if (*word == value) return;
        TKUndoSaveWord(reinterpret_cast<uint32_t*>(word), zone);
        *word = value;
    };
    switch (view->splitMode) {
    case kBKSplitRows:
        if (down < kBKMinRoomDown) {
            DropSplit(view, kBKSplitNone);
            return 1;
        }
        set(&r[2][3], height - 2);
        set(&r[0][2], width - 2);
        set(&r[2][2], width - 2);
        return 0;
    case kBKSplitColumns:
        if (across < kBKMinRoomAcross) {
            DropSplit(view, kBKSplitNone);
            return 1;
        }
        set(&r[1][2], width - 2);
        set(&r[1][3], height - 2);
        set(&r[0][3], height - 2);
        return 0;
    case kBKSplitFour:
        if (down < kBKMinRoomDown || across < kBKMinRoomAcross) {
            // Only the direction that lacks room is given up. Too little room down leaves the two
            // columns, too little across leaves the two rows, and only when both are short does a
            // single pane remain.
            DropSplit(view, down < kBKMinRoomDown && across < kBKMinRoomAcross ? kBKSplitNone
                            : down < kBKMinRoomDown                            ? kBKSplitColumns
                                                                               : kBKSplitRows);
            return 1;
        }
        set(&r[1][2], width - 2);
        set(&r[3][2], width - 2);
        set(&r[2][3], height - 2);
        set(&r[3][3], height - 2);
        return 0;
    default:
        set(&r[0][2], width);
        set(&r[0][3], height);
        return 0;
    }
}

// Works out the pane rectangles a split mode would give, without changing the view. Without a
// position the window is halved, so a width of 801 splits at 400. Only the entries of panes the
// mode uses are written, in rects and in flags; the others keep what the caller had there. Minimum
// room is not tested here.
uint32_t BKViewSplitRects(BKViewWindow* window, uint16_t mode, int32_t rects[kBKPaneCount][4],
                          uint32_t* flags, const int32_t* position)
{
    int32_t w = 0, h = 0;
    window->GetSize(&w, &h);
    int32_t sx = w / 2, sy = h / 2;
    if (position) {
        // The position counts from the origin of the pane area, so that origin is added before the
        // split point is limited to the window.
        int32_t area[4];
        BKGetPaneArea(window->View(), area);
        sx = std::clamp(area[0] + position[0], 0, w);
        sy = std::clamp(area[1] + position[1], 0, h);
    }
    auto put = [&](uint8_t pane, int32_t l, int32_t t, int32_t r, int32_t b) {
        WGLRECT rect{l, t, r, b};
        // Negative amounts shrink the rectangle on all four sides, so two neighbours end up twice
        // kBKPaneGap apart, with the split line in the middle.
        WGLInflateRect(&rect, -kBKPaneGap, -kBKPaneGap);
        rects[pane][0] = rect.x1, rects[pane][1] = rect.y1, rects[pane][2] = rect.x2,
        rects[pane][3] = rect.y2;
        if (flags) flags[pane] = 0;
    };
    switch (mode) {
    case kBKSplitRows:
        put(0, 0, 0, w, sy);
        put(2, 0, sy, w, h);
        break;
    case kBKSplitColumns:
        put(0, 0, 0, sx, h);
        put(1, sx, 0, w, h);
        break;
    case kBKSplitFour:
        put(0, 0, 0, sx, sy);
        put(1, sx, 0, w, sy);
        put(2, 0, sy, sx, h);
        put(3, sx, sy, w, h);
        break;
    default:
        put(0, 0, 0, w, h);
        break;
    }
    return 1;
}

// Brings the window's frames in line with the view's flags and rectangles, which must therefore be
// up to date before the call. Frames are made on first need and kept afterwards: closing a pane
// only parks and hides its frame. Tab bars, page views, scroll bars and notices follow once all
// frames stand.
void BKViewBuildPanes(BKViewWindow* window, BKcViewDSet* view, uint16_t zone)
{
    zone = Zone(zone);
    // Marks frames made in this call. Their tab bars are still empty, so they are filled even when
    // undo is replaying.
    bool made[kBKPaneCount] = {};
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        TKcPaneFrame* frame = window->panes[pane];
        const int32_t* r = view->paneRects[pane];
        // The areas of sides 1 to 3 are cleared first, because the new flags may ask for fewer
        // than the old ones did. Side 0 is left out: it carries the tab bar.
        if (frame)
            for (uint32_t side : {3u, 1u, 2u}) TKFrameSetSideArea(frame, side, 0, 0, 0, zone);
        if (Open(view, pane) && !frame) {
            frame = new (kTKAllocTracked, kTKGeneralPool) TKcPaneFrame(
                kTKStyleVisible, window, window, r[0], r[1], RectWidth(r), RectHeight(r), kTKAllocTracked);
            // The slot is saved and set before the tab bar is made, since BKViewShowTabBars takes
            // the frame from window->panes.
            TKUndoSaveWord(&window->panes[pane], zone);
            window->panes[pane] = frame;
            made[pane] = true;
            BKViewShowTabBars(window, view, view->viewFlags & kBKViewTabs, pane, uint8_t(pane + 1), zone);
        }
        if (!frame) continue;
        const uint16_t flags = view->paneFlags[pane];
        if (!flags) {
            // A closed pane keeps no view: the page views of its list may go with it.
            if (frame->activePart) TKFrameSetActivePart(frame, nullptr, zone);
            TKWindowMoveUndoable(frame, kBKParkedAt, kBKParkedAt, zone, kMoveFlags);
            TKWindowShowUndoable(frame, 0, zone);
            continue;
        }
        TKWindowMoveUndoable(frame, r[0], r[1], zone, kMoveFlags);
        TKWindowSizeUndoable(frame, RectWidth(r), RectHeight(r), zone, kMoveFlags);
        // With scroll bars off the boxes get size 0, as there is no bar for them to sit beside.
        const int32_t g = (view->viewFlags & kBKViewScrollBars) ? kBKSplitBarWidth : 0;
        if (flags & kCornerBox.bit) TKFrameSetSideArea(frame, kCornerBox.side, kCornerBox.id, g, g, zone);
        for (const Decoration& d : kSplitBoxes)
            if (flags & d.bit) TKFrameSetSideArea(frame, d.side, d.id, g, g, zone);
        TKFrameLayout(frame, zone);
        TKWindowShowUndoable(frame, 1, zone);
    }
    // While undo replays, the bars' own records put their tabs back: they are only marked.
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        TKcTabMgr* bar = Open(view, pane) ? BKViewTabBar(window, pane) : nullptr;
        if (bar && (zone == kTKUndoMode || made[pane]))
            BKViewRebuildTabs(window, bar, pane, zone);
        else if (bar && view->shown[pane])
            TKTabMgrSelectTab(bar, view->shown[pane]->Page(), 0);
    }
    // The gaps around the panes are drawn anew: an outline or a pane that stood there before
    // the layout changed would stay otherwise.
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        if (!Open(view, pane)) continue;
        WGLRECT gap[4];
        BKViewGapRects(view->paneRects[pane], gap);
        for (const WGLRECT& g : gap)
            if (g.x1 < g.x2 && g.y1 < g.y2) window->InvalidateRect(&g, 0);
    }
    // Placing comes first: it makes the missing content windows, so they exist when the update
    // sends kBKMsgShowObject to the shown contents.
    BKViewPlaceViews(window, view);
    BKViewUpdatePanes(view, window, true);
}

// Shows or hides the tab bars of panes first up to, but not including, end; panes without a frame
// are skipped. A bar is made the first time it is wanted and comes without tabs, which
// BKViewRebuildTabs puts in. Turning bars off hides side 0 and keeps the bar for later.
void BKViewShowTabBars(BKViewWindow* window, BKcViewDSet* view, bool on, uint8_t first, uint8_t end,
                       uint16_t zone)
{
    zone = Zone(zone);
    for (uint8_t pane = first; pane < end && pane < kBKPaneCount; ++pane) {
        TKcPaneFrame* frame = window->panes[pane];
        if (!frame) continue;
        TKcTabMgr* bar = BKViewTabBar(window, pane);
        if (!on || bar) {
            TKOrnamentShowSide(frame, 0, on ? kTKSideShown : kTKSideHidden);
            TKFrameLayout(frame, zone);
            continue;
        }
        const int32_t width = RectWidth(view->paneRects[pane]);
        bar = new (kTKAllocTracked, kTKGeneralPool)
            TKcTabMgr(0, window, frame, 0, 0, width, kBKTabBand, kTKAllocTracked);
        // The band is reserved at the bar's own height, the same height the part is then added
        // with.
        TKFrameReserveSide(frame, 0, kReserveWhole, bar->height, zone);
        TKOrnamentAddPart(frame, 0, bar, kTabBarMask, bar->height);
        TKOrnamentShowSide(frame, 0, kTKSideShown);
        TKTabBarAttach(bar, window, 2, 1, 1289, zone);
        TKFrameLayout(frame, zone);
        TKWindowShowUndoable(bar, 1, zone);
    }
}

// The bar is looked up in the frame each time by side 0 and the docking mask it was added with, so
// both places must use kTabBarMask. Gives null for a pane out of range, a pane without a frame or
// a frame without a bar.
TKcTabMgr* BKViewTabBar(BKViewWindow* window, uint8_t pane)
{
    TKcPaneFrame* frame = pane < kBKPaneCount ? window->panes[pane] : nullptr;
    TKcWindow* part = frame ? TKFramePartFind(frame, 0, 0, kTabBarMask) : nullptr;
    return TKCastTo<TKcTabMgr>(part, kTKcTabMgrId);
}

void BKViewRebuildTabs(BKViewWindow* window, TKcTabMgr* bar, uint8_t pane, uint16_t zone)
{
    BKcMViewDSet* book = window->book;
    // Redrawing is off while the tabs are replaced, so the bar is painted once, by the
    // invalidation at the end.
    TKTabMgrSetRedraw(bar, 0);
    TKTabMgrDeleteAll(bar, zone);
    for (uint32_t i = 0; i < book->pageCount; ++i) {
        BKcPage* page = book->pages[i];
        char name[kBKMaxNameBytes + 1] = {};
        page->GetName(name, sizeof name);
        TKTabMgrInsertTab(bar, 1, 0, name, page, nullptr, zone);
        // Hidden pages get a tab too, only marked hidden. The page object is the tab's key for
        // hiding, colouring and selecting.
        if (page->flags & kBKPageHidden) TKTabMgrSetTabHidden(bar, page, 1, zone);
        if (page->tabColour != kBKDefaultTabColour) TKTabMgrSetTabColour(bar, page, page->tabColour, zone);
    }
    BKcViewDSet* view = window->View();
    if (BKcPageViewData* shown = view ? view->shown[pane] : nullptr)
        TKTabMgrSelectTab(bar, shown->Page(), zone);
    TKTabMgrSetRedraw(bar, 1);
    TKTabMgrInvalidate(bar);
}

// Puts the view of each open pane's current page into its frame and parks the rest. A pane with no
// shown page, or whose content gives no window, ends with no active part.
void BKViewPlaceViews(BKViewWindow* window, BKcViewDSet* view)
{
    const uint16_t zone = Zone(kTKUndoMode);
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        TKcPaneFrame* frame = window->panes[pane];
        if (!frame || !Open(view, pane)) continue;
        BKcPageViewData* entry = view->shown[pane];
        TKcWindow* shown = entry ? ContentWindow(entry, frame, zone) : nullptr;
        ParkOthers(view, pane, shown, zone);
        if (frame->activePart != shown) TKFrameSetActivePart(frame, shown, zone);
        if (!shown) continue;
        TKFrameLayout(frame, zone);
        if (!shown->Visible()) TKWindowShowUndoable(shown, 1, zone);
    }
}

void BKViewUpdatePanes(BKcViewDSet* view, BKViewWindow* window, bool tell)
{
    // The scroll bars of each open pane as its flags allow, while the view shows scroll bars:
    // before the notices, so that the views shown set the bars they now have.
    const bool bars = view->viewFlags & kBKViewScrollBars;
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        const uint16_t flags = view->paneFlags[pane];
        // A closed pane has flags 0, so both of its bars are turned off.
        TKPaneFrameShowScrollBar(window->panes[pane], 1, bars && (flags & kVerticalBar), kBKSplitBarWidth);
        TKPaneFrameShowScrollBar(window->panes[pane], 2, bars && (flags & kHorizontalBar), kBKSplitBarWidth);
    }
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        BKcPageViewData* entry = Open(view, pane) ? view->shown[pane] : nullptr;
        if (!entry || !tell || TKUndoIsSuspended()) continue;
        // The last argument tells the content whether its pane is the current one; at most one
        // pane gets true.
        if (TKcViewData* content = entry->ContentView(0))
            TKSendToParts(0, content, kBKMsgShowObject, pane == view->currentPane);
    }
    for (TKcPaneFrame* frame : window->panes) {
        if (!frame || !frame->Visible()) continue;
        WGLRECT all{0, 0, frame->width, frame->height};
        frame->InvalidateRect(&all, kTKInvalidateErase);
    }
}

// Does nothing for a page view whose window has not been made yet.
void BKViewRefreshPane(BKcPageViewData* pageView)
{
    if (pageView && pageView->paneWindow) pageView->paneWindow->Refresh();
}
