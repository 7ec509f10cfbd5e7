// The sheet tab bar's input: presses, double clicks and moves over tabs become notices to
// the owner; the arrow control scrolls through the "Tab Scroll" task; a tab pressed at its
// edge is dragged, and a page dropped on the bar runs its move or copy command from the
// "SheetDropTask".
#include "framework/windows/tkwtabbar.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkweventpos.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32message.h"

#include <cstring>

namespace {

// Turns mouse, key and drag events on the bar into notices to its owner, scrolling, or a page move
// or copy. A press on an arrow scrolls at once and starts a repeating task, which runs until the
// release. A press near a tab's edge arms a drag, the next move with the button held makes it a
// page drag, and the drop queues a task that runs the command on the dragged page. The handlers
// share dragState, dragIndex, draggedPage and scrollTask, so the order in which they test these
// decides what an event means.
constexpr int32_t kArrowSize = 21;
constexpr int32_t kEdgeGrip = 6;
constexpr int32_t kScrollStep = 10;
constexpr uint32_t kFirstPeriod = 300;
constexpr uint32_t kRepeatPeriod = 70;

// Drops other modifier bits, so that callers can compare the result for equality with 0 or a
// single key.
uint16_t Modifiers(const TKEventRecord* event)
{
    return event->modifiers & (kTKModShift | kTKModAlt | kTKModCtrl);
}

void Position(TKEventRecord* event, int32_t* x, int32_t* y) { TKEventGetClientPos(event, x, y); }

// Which arrow a point of the control is on: 0 none, else the pressed state it gives.
uint8_t ArrowAt(TKcTabMgr* bar, int32_t x, int32_t y)
{
    // The arrow square starts one pixel below the top of the bar.
    int32_t dx = x - bar->arrowX, dy = y - 1;
    if (dx < 0 || dy < 0 || dx >= kArrowSize || dy >= kArrowSize) return 0;
    // True from dx + dy = 20 on: 19 gives 380 and is the back arrow, 20 gives 400 and is the
    // forward arrow. The diagonal itself therefore belongs to forward.
    return 20 * (dx + dy) > 396 ? kTKArrowsForward : kTKArrowsBack;
}

HCURSOR Cursor(WORD id) { return LoadCursorA(0, MAKEINTRESOURCEA(id)); }

// Expects x to lie on the tab, as a hit test gives it. A tab at 100 with width 80 is gripped from
// 100 to 106 and from 174 up to its end.
bool NearEdge(TKcTabMgr* bar, int32_t index, int32_t x)
{
    TKTabRecord* tab = bar->Tab(index);
    return tab && (x - tab->x <= kEdgeGrip || tab->x + tab->width - x <= kEdgeGrip);
}

// Tabs may be dragged while the preference allows it and the main frame is not blocked.
bool DragAllowed()
{
    TKWindowApp* app = TKGetWindowApp();
    return app && (app->prefOptions & kTKPrefTabDrag) && !(app->flags & kTKAppModal);
}

// Used as the distance of a Shift press, which asks for a scroll by the combined width of the
// tabs.
int32_t TotalWidth(TKcTabMgr* bar)
{
    int32_t total = 0;
    for (int32_t i = 0; i < bar->count; i++) total += bar->Tab(i)->width;
    return total;
}

class TabScrollTask final : public TKcTask {
public:
    explicit TabScrollTask(TKcTabMgr* bar)
        : TKcTask("Tab Scroll", nullptr, 253, kFirstPeriod, kTKTaskReady, kTKModeBase), bar_(bar)
    {
        TKConstructed(this, 0);
    }
    void Run() override
    {
        // The first repeat comes after 300 ms, the following ones every 70 ms.
        TKTaskSetPeriod(this, kRepeatPeriod);
        TKTaskActivate(this);
        // A refused scroll pauses the repeats but leaves the task alive. OnMouseMove lifts the
        // pause when the pointer moves on an arrow, so the other direction works without a new
        // press.
        if (!bar_->scrollPaused && !TKTabMgrScroll(bar_, bar_->scrollStep)) bar_->scrollPaused = true;
    }

private:
    // Not owned and not tracked; EndScrolling and the bar's destructor destroy the task before
    // this could dangle.
    TKcTabMgr* bar_;
};

// Also called without a task, when just the arrow state still says pressed. Clearing scrollTask
// matters because OnMouseMove treats a non-null one as scrolling in progress.
void EndScrolling(TKcTabMgr* bar)
{
    bar->arrows->arrowState = kTKArrowsEnabled;
    bar->arrows->showState = 1;
    if (TKGetCaptureWindow() == bar) TKSetCaptureWindow(nullptr);
    TKTabMgrLayoutButtons(bar);
    TKTabMgrLayout(bar, false);
    if (bar->scrollTask) TKTaskDestroy(bar->scrollTask);
    bar->scrollTask = nullptr;
    bar->scrollPaused = false;
    TKTabMgrInvalidate(bar);
}

void PressArrow(TKcTabMgr* bar, uint8_t arrow, uint16_t modifiers)
{
    // Scroll distances are positive towards the back, so a back press steps by 10 and a forward
    // press by -10.
    int32_t sign = arrow == kTKArrowsBack ? 1 : -1;
    // A Shift press is a single jump: no task, no capture and no pressed state that a release
    // would have to end.
    if (modifiers & kTKModShift) {
        TKTabMgrScroll(bar, sign * TotalWidth(bar));
        TKTabMgrInvalidate(bar);
        return;
    }
    bar->scrollStep = sign * kScrollStep;
    // The first step is taken right away; the task's first run comes a full first period later.
    TKTabMgrScroll(bar, bar->scrollStep);
    bar->arrows->arrowState = arrow;
    bar->scrollPaused = false;
    TKTabMgrInvalidate(bar);
    bar->scrollTask = new (kTKAllocUnmanaged, kTKGeneralPool) TabScrollTask(bar);
    // With the capture the bar also gets a release that happens outside it, which is what stops
    // the task.
    TKSetCaptureWindow(bar);
}

TKTabEventData TabData(TKcTabMgr* bar, int32_t index)
{
    TKTabEventData data{};
    data.page = bar->Tab(index)->page;
    // The anchor tab itself counts as not after.
    data.afterAnchor = index > bar->anchor;
    data.bar = bar;
    return data;
}

void NotifyTab(TKcTabMgr* bar, uint32_t action, int32_t index)
{
    // Lives on the stack for the length of the notice, so an owner that needs the data later has
    // to copy it.
    TKTabEventData data = TabData(bar, index);
    TKTabMgrNotify(bar, action, &data);
}

// The command of a dropped page, run after the drop handler has returned; it holds the
// dragged page, the target page and the view data it runs from.
class SheetDropTask final : public TKcTask {
public:
    SheetDropTask(TKcSafeObj* dragged, TKcSafeObj* target, TKcSafeObj* source, uint32_t command,
                  uint32_t where)
        : TKcTask("SheetDropTask", nullptr, 0, 0, 0x2801, kTKModeBase), command_(command), where_(where)
    {
        TKPtrAssign(&dragged_, dragged);
        TKPtrAssign(&target_, target);
        // May be null when the bar's owner gives no view data. Run checks just the two pages and
        // then passes 0 as the source.
        TKPtrAssign(&source_, source);
        TKConstructed(this, 0);
    }
    ~SheetDropTask() override
    {
        TKPtrHolderDtor(&dragged_, 0);
        TKPtrHolderDtor(&target_, 0);
        TKPtrHolderDtor(&source_, 0);
    }
    void Run() override
    {
        if (!dragged_.object || !target_.object) return;  // a page went meanwhile
        TKValue args[2];
        TKValueInitRecord(&args[0]);
        TKValueInitRecord(&args[1]);
        // The first argument tells before or after, the second is the page it refers to; the
        // command itself runs on the dragged page.
        TKValueSet(&args[0], where_, kTKValLong);
        TKValueSet(&args[1], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(target_.object)),
                   kTKValObject);
        // An error is held back until both argument values have been cleared, then thrown again
        // with its code.
        TKCaught caught = TKCatch([&] {
            TKExecuteCommand(dragged_.object, nullptr, command_, args, 2, 0,
                             reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(source_.object)));
        });
        TKValueClear(&args[0]);
        TKValueClear(&args[1]);
        if (caught) TKThrow(caught.code);
    }

private:
    TKPtrCell dragged_;
    TKPtrCell target_;
    TKPtrCell source_;
    uint32_t command_;
    uint32_t where_;
};

}  // namespace

void TKTabMgrNotify(TKcTabMgr* bar, uint32_t action, TKTabEventData* data)
{
    TKEventRecord notice(kTKEventNotice);
    TKNoticeFill(bar, &notice, bar, kTKTabNoticeValue, action, reinterpret_cast<uintptr_t>(data));
    TKWindowNotifyOwner(bar, &notice);
}

void TKTabMgrRenameData(TKcTabMgr* bar, int32_t index, TKTabEventData* data)
{
    TKTabRecord* tab = bar->Tab(index);
    // Measures the name padded with zeros to 15 characters, so the edit field has room for a
    // longer one: Sheet1 gets nine zeros. A name over 15 bytes is cut for the measurement; the
    // tab's own name is not touched.
    char widest[kTKTabNameBytes + 1];
    size_t n = std::strlen(tab->name);
    if (n > kTKTabNameBytes) n = kTKTabNameBytes;
    std::memcpy(widest, tab->name, n);
    std::memset(widest + n, '0', kTKTabNameBytes - n);
    widest[kTKTabNameBytes] = '\0';
    // A non-zero width is kept by the next layout, so the widened tab lasts until something resets
    // the width to 0. It is set directly, without an undo record.
    tab->width = TKTabMgrMeasure(bar, bar->context, widest, tab->tabFlags);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
    WGLTEXTMETRICS metrics{};
    WGLGetTextMetrics(bar->context, bar->elements[kTKTabLabel], &metrics);
    *data = TabData(bar, index);
    // Read after the layout, which may have moved the tab. With the tab at 100, width 120,
    // baseline 21 and text height 16, the field spans 109 to 213 across and 4 to 21 down.
    data->edit = {tab->x + 9, bar->baseline - metrics.height - 1, tab->x + tab->width - 7, bar->baseline};
    WSMHANDLE m = bar->styleManager;
    WSMID background = bar->elements[kTKTabEditBackground];
    // The edit field takes the tab's own colour if it has one, else the common face, so that it
    // blends with the tab under it.
    intptr_t face = (tab->tabFlags & kTKTabColoured)
                        ? intptr_t(tab->colour)
                        : WSMElemQuery(m, bar->elements[kTKTabFace], kWsmFillBack);
    WSMElemSet(m, &background, kWsmFillBack, face, 1);
    WSMElemSet(m, &background, kWsmFillColor, face, 1);
    bar->elements[kTKTabEditBackground] = background;
    WSMID label = bar->elements[kTKTabEditLabel];
    // A dark face needs the text colour of the label made for dark faces, or the typed name would
    // be hard to read.
    TKTabElement text = TKTabMgrFaceClass(bar, tab) == 1 ? kTKTabLabelDark : kTKTabLabel;
    WSMElemSet(m, &label, kWsmTextColor, WSMElemQuery(m, bar->elements[text], kWsmTextColor), 1);
    bar->elements[kTKTabEditLabel] = label;
    data->editBackground = background;
    data->editLabel = label;
}

uint32_t TKcTabMgr::OnKey(TKEventRecord* event)
{
    // Returns 0 for keys the bar does not use, and 1 for Escape, Page Up and Page Down once the
    // owner has been told. The notice carries the key event itself.
    if (!(event->key.flags & kTKKeyHasCode)) return 0;
    uint16_t key = event->key.keyCode;
    if (key != VK_ESCAPE && key != VK_PRIOR && key != VK_NEXT) return 0;
    // A control hears no automatic key notices, so this one is the only one the owner gets.
    TKEventRecord notice(kTKEventNotice);
    TKNoticeFill(this, &notice, this, 1, 1, reinterpret_cast<uintptr_t>(event));
    TKWindowNotifyOwner(this, &notice);
    return 1;
}

uint32_t TKcTabMgr::OnMouseDown(TKEventRecord* event)
{
    int32_t x = 0, y = 0;
    Position(event, &x, &y);
    if (!(event->mouse.buttons & kTKButtonLeft)) return 1;  // the secondary button acts on release
    // Tested before the tabs, because the tab hit test looks at x alone. A press on disabled
    // arrows is swallowed here and does not reach a tab.
    if (uint8_t arrow = ArrowAt(this, x, y)) {
        if (arrows->arrowState != kTKArrowsDisabled) PressArrow(this, arrow, Modifiers(event));
        return 1;
    }
    int32_t i = TKTabMgrHitTest(this, x);
    if (i < 0) return 1;
    uint16_t mods = Modifiers(event);
    // Shift is left out so that extending works at the edge as well. Ctrl at the edge starts a
    // drag instead of toggling the tab.
    if (DragAllowed() && (mods == 0 || mods == kTKModCtrl) && NearEdge(this, i, x)) {
        dragState = kTKTabDragArmed;
        dragIndex = i;
        TKSetCaptureWindow(this);
        // This notice carries no data, so the owner must not read tab data for it.
        TKTabMgrNotify(this, kTKTabDragStarted, nullptr);
        TKWindowSetCursor(this, Cursor(mods == kTKModCtrl ? IDC_UPARROW : IDC_SIZEALL));
        // The owner hears of the press first and the bar is repainted, so the tab can become
        // current before the drag goes on.
        if (i != current) {
            NotifyTab(this, kTKTabPressed, i);
            UpdateNow();
        }
        TKTabMgrInvalidate(this);
        return 1;
    }
    // The modifiers must match exactly: Shift with Ctrl, or anything with Alt, counts as a plain
    // press.
    uint32_t action = mods == kTKModShift ? kTKTabExtend : mods == kTKModCtrl ? kTKTabToggle : kTKTabPressed;
    if (action == kTKTabPressed) {
        TKSetFocus(this, 0);
        // Set before the notice, whose data compares the tab with the anchor.
        if (i == current) anchor = int16_t(i);
    }
    NotifyTab(this, action, i);
    return 1;
}

uint32_t TKcTabMgr::OnMouseUp(TKEventRecord* event)
{
    int32_t x = 0, y = 0;
    Position(event, &x, &y);
    if (scrollTask || arrows->arrowState >= kTKArrowsBack) {
        EndScrolling(this);
        return 1;
    }
    // The button came up before any move, so this was a click and nothing is dropped.
    if (dragState == kTKTabDragArmed) {
        dragState = kTKTabDragNone;
        if (TKGetCaptureWindow() == this) TKSetCaptureWindow(nullptr);
        TKTabMgrInvalidate(this);
        return 1;
    }
    if (dragState == kTKTabDragPage) {
        // The bar carries its own page drag: the release over the bar is the drop.
        if (TKGetCaptureWindow() == this) TKSetCaptureWindow(nullptr);
        // The release may be at a point no move reported, so the drop position is brought up to
        // date first.
        TKTabMgrMoveDropMark(this, x);
        // Ctrl counts at the release, not at the press: held now it copies, otherwise the page
        // moves.
        TKTabMgrDrop(this, (event->modifiers & kTKModCtrl) ? 1 : 2);
        return 1;
    }
    if (event->mouse.buttons & kTKButtonRight) {
        int32_t i = TKTabMgrHitTest(this, x);
        if (i >= 0) {
            TKSetFocus(this, 0);
            NotifyTab(this, kTKTabContext, i);
        }
    }
    return 1;
}

uint32_t TKcTabMgr::OnMouseMove(TKEventRecord* event)
{
    int32_t x = 0, y = 0;
    Position(event, &x, &y);
    bool held = event->mouse.buttons & kTKButtonLeft;
    if (scrollTask) {
        uint8_t arrow = ArrowAt(this, x, y);
        // Off the arrows the repeats pause but the task stays; sliding to the other half of the
        // square reverses the direction.
        scrollPaused = arrow == 0;
        arrows->showState = arrow != 0;
        if (arrow) {
            arrows->arrowState = arrow;
            scrollStep = arrow == kTKArrowsBack ? kScrollStep : -kScrollStep;
        }
        TKTabMgrInvalidate(this);
        return 1;
    }
    if (held && arrows->arrowState != kTKArrowsDisabled && ArrowAt(this, x, y) &&
        dragState == kTKTabDragNone) {
        // Sliding onto an arrow with the button held starts scrolling too. Modifiers are passed as
        // 0, so this never makes the Shift jump.
        PressArrow(this, ArrowAt(this, x, y), 0);
        return 1;
    }
    if (dragState == kTKTabDragArmed && held) {
        dragState = kTKTabDragPage;
        // Must be read now: up to here dragIndex is the pressed tab, from the next move on it is
        // the drop position.
        draggedPage = Tab(dragIndex)->page;
        TKTabMgrInvalidate(this);
        return 1;
    }
    if (dragState == kTKTabDragPage) {
        TKTabMgrMoveDropMark(this, x);
        return 1;
    }
    int32_t i = TKTabMgrHitTest(this, x);
    // Hover notices are sent only when tabs cannot be dragged; otherwise the move just sets the
    // cursor that marks the grip at a tab's edge.
    if (!DragAllowed()) {
        if (i >= 0) {
            TKSetFocus(this, 0);
            NotifyTab(this, kTKTabHover, i);
        }
        return 1;
    }
    TKWindowSetCursor(this, Cursor(i >= 0 && NearEdge(this, i, x) ? IDC_SIZEWE : IDC_ARROW));
    return 1;
}

uint32_t TKcTabMgr::OnDoubleClick(TKEventRecord* event)
{
    int32_t x = 0, y = 0;
    Position(event, &x, &y);
    // The second of two quick clicks on an arrow is handled as another press, so fast clicking
    // keeps scrolling.
    if (ArrowAt(this, x, y)) return OnMouseDown(event);
    int32_t i = TKTabMgrHitTest(this, x);
    if (i < 0) return 1;
    TKSetFocus(this, 0);
    TKTabEventData data{};
    TKTabMgrRenameData(this, i, &data);
    TKTabMgrNotify(this, kTKTabRename, &data);
    return 1;
}

uint32_t TKcTabMgr::OnEvent1024(TKEventRecord* event) { return TKWindowNotifyOwner(this, event); }

// --- Drags over the bar ---

uint32_t TKcTabMgr::OnDragEnter(TKEventRecord* event)
{
    int32_t x = 0, y = 0;
    TKViewGetPosition(event, &x, &y);
    // Set while a tab of this bar is being dragged, also after the drag has left the bar, since
    // OnDragLeave keeps it. Coming back therefore resumes the page drag.
    if (draggedPage) {
        dragState = kTKTabDragPage;
        TKTabMgrShowDropMark(this, x);
        return 1;
    }
    dragState = kTKTabDragForeign;
    int32_t i = TKTabMgrHitTest(this, x);
    if (i >= 0) NotifyTab(this, kTKTabForeignOver, i);
    return 1;
}

uint32_t TKcTabMgr::OnDragOver(TKEventRecord* event)
{
    int32_t x = 0, y = 0;
    TKViewGetPosition(event, &x, &y);
    if (dragState == kTKTabDragPage) {
        TKTabMgrMoveDropMark(this, x);
    } else if (dragState == kTKTabDragForeign) {
        int32_t i = TKTabMgrHitTest(this, x);
        // Sent for each drag event over a tab, not just when the tab changes.
        if (i >= 0) NotifyTab(this, kTKTabForeignOver, i);
    }
    return 1;
}

uint32_t TKcTabMgr::OnDrop(TKEventRecord* event)
{
    if (dragState == kTKTabDragPage) TKTabMgrDrop(this, event->drag.dropKind);
    dragState = kTKTabDragNone;
    return 1;
}

uint32_t TKcTabMgr::OnDragLeave(TKEventRecord*)
{
    TKTabMgrHideDropMark(this);
    dragState = kTKTabDragNone;
    return 1;
}

void TKTabMgrShowDropMark(TKcTabMgr* bar, int32_t x)
{
    bar->dragIndex = TKTabMgrDropPosition(bar, x);
    TKTabMgrInvalidate(bar);
}

void TKTabMgrMoveDropMark(TKcTabMgr* bar, int32_t x)
{
    int32_t position = TKTabMgrDropPosition(bar, x);
    // Repaints only when the mark moves to another gap, not for each mouse move.
    if (position == bar->dragIndex) return;
    bar->dragIndex = position;
    TKTabMgrInvalidate(bar);
}

// Just asks for a repaint; resetting dragState is up to the caller.
void TKTabMgrHideDropMark(TKcTabMgr* bar) { TKTabMgrInvalidate(bar); }

void TKTabMgrDrop(TKcTabMgr* bar, uint32_t kind)
{
    TKcObject* dragged = bar->draggedPage;
    // Cleared before anything can return, so a second drop finds no page and does nothing.
    bar->draggedPage = nullptr;
    bar->dragState = kTKTabDragNone;
    TKTabMgrHideDropMark(bar);
    if (!dragged || bar->count == 0) return;
    int32_t i = bar->dragIndex;
    // The drop position runs from 0 to count. A position equal to count has no tab to be placed
    // before, so the page goes behind the last visible one.
    bool after = i >= bar->count;
    if (after) {
        i = bar->count - 1;
        while (i > 0 && (bar->Tab(i)->tabFlags & kTKTabHidden)) i--;
    }
    TKcObject* target = bar->Tab(i)->page;
    bool copy = kind == 1;
    // With pages A, B and C, dropping C at 2 does nothing, nor does moving it to 3. Copying C to 3
    // goes on, since a copy behind itself is a real change.
    if (target == dragged && !(copy && after)) return;
    if (!copy && !after) {
        // Dropped just behind itself: the page would not move.
        int32_t before = i - 1;
        while (before >= 0 && (bar->Tab(before)->tabFlags & kTKTabHidden)) before--;
        // Hidden tabs between are skipped: with A, hidden B and C, moving A to position 2 finds A
        // as the visible tab before C and stops.
        if (before >= 0 && bar->Tab(before)->page == dragged) return;
    }
    // Stays null unless the owner is a view with a view part; the drop goes on without it.
    TKcSafeObj* source = nullptr;
    auto* asView = TKCastTo<TKcObject>(bar->owner, kTKcViewId);
    if (auto* view = static_cast<TKcView*>(asView)) source = view->viewPart ? view->viewPart->owner : nullptr;
    auto* draggedObject = dynamic_cast<TKcSafeObj*>(dragged);
    auto* targetObject = dynamic_cast<TKcSafeObj*>(target);
    if (!draggedObject || !targetObject) return;
    new (kTKAllocUnmanaged, kTKGeneralPool)
        SheetDropTask(draggedObject, targetObject, source, copy ? kTKCmdPageCopy : kTKCmdPageMove,
                      after ? kTKDropAfter : kTKDropBefore);
}
