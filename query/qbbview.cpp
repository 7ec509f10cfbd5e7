// The criteria tree's window: made with its fonts and connector labels, shown, hidden and
// highlighted, its selection, its owner's notices, the mouse that presses, drags and drops
// nodes, its timers and scroll bars, the zoom animation and its option.
#include "query/qbbview.h"

#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwshow.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32profile.h"
#include "platform/win32/w32scrollbar.h"
#include "platform/win32/w32text.h"
#include "platform/win32/w32timer.h"
#include "resources/querystringids.h"

#include <algorithm>
#include <cstdlib>

// Mouse messages drive a small state machine in tree->mode, from idle through pressed to dragging
// and back, and the selected node is the one that gets dragged. Painting, layout and scrolling
// work from state kept in the tree, and its pending bits tell which timer work is still due.
// Changes to the nodes end in a layout, run at once or put off to a timer so that a burst shares
// one. The window and the tree point at each other; when the window goes it clears the tree's
// pointer, and the functions that test that pointer then do nothing. News for the owner goes out
// through Notify, which needs the window to be alive.
void QbbPrepareConnectors(QbbTree* tree);
void QbbTakeConnectors();
void QbbGiveConnectors();
void QbbPaint(QbbTree* tree, HDC dc);
void QbbPaintDropTarget(QbbTree* tree, QbbNode* node, bool on);

namespace {

// Each timer has a bit in tree->pending that is set while it is due: 1 for kRelayout, 2 for
// kAutoScroll, 4 for kScrollBars. Bit 8 has no timer and marks a running zoom animation.
enum Timer : UINT_PTR { kRelayout = 1, kAutoScroll = 2, kScrollBars = 3 };
// A press on a node gives kPressed, the first mouse move after it kDragging, and the release
// kIdle.
enum Mode : uint32_t { kIdle = 3, kDragging = 4, kPressed = 6 };

// The zoom option and settings of the process.
struct Zoom {
    bool read = false, on = false;
    bool running = false;
    // steps counts the rectangles between the first and the last, trail is how many frames a
    // rectangle stays on the screen, and best is the floor for steps after calibration. QbbZoom's
    // arrays hold 11 rectangles, so steps must not pass 9.
    int32_t steps = 9, trail = 5, best = 3;
    // True until the first zoom has run; that run measures how many rectangles the machine draws
    // in time.
    bool calibrating = true;
} gZoom;

void ReadOptions()
{
    if (gZoom.read) return;
    gZoom.read = true;
    char text[256] = {};
    GetPrivateProfileStringA("Database Options", "QbbAnimation", "", text, sizeof text, "Rida4.ini");
    // The text must start with a digit and give a nonzero number: "1" and "2x" turn the zoom on,
    // while "0", "-1", "yes" and a missing entry leave it off.
    gZoom.on = text[0] >= '0' && text[0] <= '9' && std::strtol(text, nullptr, 10) != 0;
}

HFONT MakeFont(LONG weight)
{
    LOGFONTA description{};
    description.lfHeight = 14;
    description.lfWeight = weight;
    description.lfPitchAndFamily = 34;
    HFONT font = CreateFontIndirectA(&description);
    // The stock font stands in when creation fails, so the tree has a font in either case. The
    // destructor passes it to DeleteObject like the others, which Windows tolerates for stock
    // objects.
    return font ? font : HFONT(GetStockObject(SYSTEM_FONT));
}

void Notify(QbbTree* tree, uint32_t code, uintptr_t data)
{
    QbbTreeWindow* w = tree->window;
    if (!w || !w->owner) return;
    TKEventRecord notice(kTKEventNotice);
    TKNoticeFill(w, &notice, w, kQbbNotice, code, data);
    TKWindowNotifyOwner(w, &notice);
}

// Mode 0 counts as idle as well as the kIdle that QbbSetMode leaves after a gesture.
bool Idle(const QbbTree* tree) { return tree->mode == 0 || tree->mode == kIdle; }

// One of the tree's cursors 1020 to 1024, loaded from the query tool's resources on first use.
HCURSOR Cursor(QbbTree* tree, uint32_t id)
{
    // The id must lie in the range of the cursors array, as it is turned into an index without a
    // check. A failed load leaves the cell null, so the next call tries again.
    HCURSOR& cell = tree->cursors[id - kQbbCursorNode];
    if (!cell) cell = LoadCursorA(HINSTANCE(uintptr_t(TKGetToolResModule(kDQToolId))), MAKEINTRESOURCEA(id));
    return cell;
}

void SetClassCursors(QbbTree* tree)
{
    tree->nodeCursor = Cursor(tree, kQbbCursorNode);
    tree->groundCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
}

// The cursor of what lies under the mouse, as the window shows it on each mouse message.
void ShowClassCursor(QbbTree* tree, int32_t x, int32_t y)
{
    HCURSOR cursor = QbbNodeAt(tree, x, y) == &tree->root ? tree->groundCursor : tree->nodeCursor;
    // A null cursor means a press or drag is showing its own, which then stays.
    if (cursor) SetCursor(cursor);
}

// Idle gives the boxes and the ground their cursors again; pressing and dragging a node show
// their own (the copy cursor, or the next one for a move) in place of both, and a press
// remembers the node.
void QbbSetMode(QbbTree* tree, uint32_t mode, QbbNode* node)
{
    tree->mode = mode;
    if (mode == kIdle) {
        // Shift and Ctrl at the press change dragFlags for one gesture; going idle undoes that.
        tree->dragFlags = tree->defaultDragFlags;
        SetClassCursors(tree);
        return;
    }
    if (!node || node == &tree->root) return;
    if (mode == kPressed) tree->lastMoved = node;
    // With both cleared, the ShowClassCursor call at the end of OnMouseDown cannot replace the
    // press cursor set below.
    tree->nodeCursor = tree->groundCursor = 0;
    uint32_t copy = mode == kPressed ? kQbbCursorPressCopy : kQbbCursorDragCopy;
    // A cursor that cannot be loaded leaves the one shown.
    if (HCURSOR cursor = Cursor(tree, copy + (tree->dragFlags & 1))) SetCursor(cursor);
}

// The visible part of a node's box in screen coordinates, as QbbZoom draws on the screen and not
// in the window. A box from -20 to 50 across is cut to 0 to 50 before the conversion.
RECT Clipped(const QbbTree* tree, const QbbNode* node)
{
    RECT r = QbbNodeRect(tree, node);
    RECT out{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, tree->window->width),
             std::min(r.bottom, tree->window->height)};
    POINT corners[2] = {{out.left, out.top}, {out.right, out.bottom}};
    ClientToScreen(tree->window->nativeWindow, &corners[0]);
    ClientToScreen(tree->window->nativeWindow, &corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// A square of 24 pixels around a client point, in screen coordinates: a point that lands on 400,
// 280 gives 388, 268, 412, 292.
RECT BoxAround(const QbbTree* tree, int32_t x, int32_t y)
{
    POINT p{x, y};
    ClientToScreen(tree->window->nativeWindow, &p);
    return {p.x - 12, p.y - 12, p.x + 12, p.y + 12};
}

// Waits until the tick count reaches the due time. A test clock stands still until stepped, so
// the wait steps it there: the animation takes its time on it and cannot hang.
void WaitUntil(DWORD due)
{
    if (!W32ClockIsTest()) {
        // The signed difference keeps the comparison right across the wrap of the tick count, as
        // long as the two times are less than 2^31 ms apart. The loop spins without handling
        // messages.
        while (int32_t(due - GetTickCount()) > 0) {}
        return;
    }
    int32_t left = int32_t(due - GetTickCount());
    if (left > 0) W32ClockStep(DWORD(left));
}

void Animate(QbbTree* tree, const RECT& from, const RECT& to)
{
    // While bit 8 is set, WindowProc leaves timer work alone, so no layout or scrolling changes
    // the window under the inverted rectangles.
    tree->pending |= 8;
    QbbZoom(from, to);
    tree->pending &= ~8u;
}

bool Inside(const QbbTree* tree, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < tree->window->width && y < tree->window->height;
}

// The scroll position of one direction moved to a new place within its range.
void ScrollTo(QbbTree* tree, int d, int32_t position)
{
    // The range must not be negative, since std::clamp needs its low bound at or below the high
    // one.
    position = std::clamp(position, 0, tree->range[d]);
    int32_t by = position - tree->position[d];
    // The owner hears of the request before the position changes, and also when the clamped
    // position turns out to be the old one.
    Notify(tree, d ? kQbbScrolledDown : kQbbScrolledAcross, reinterpret_cast<uintptr_t>(tree));
    if (!by) return;
    tree->position[d] = position;
    // The shift runs against the position. With range 200, position 190 and a line step of 20, a
    // line down is clamped to 200, so the position grows by 10 and the shift drops by 10.
    tree->shift[d] -= by;
    SetScrollPos(tree->window->nativeWindow, d ? SB_VERT : SB_HORZ, position, TRUE);
    tree->window->InvalidateRect(nullptr, 0);
}

// Direction 0 is across and 1 is down. The thumb value counts for SB_THUMBPOSITION alone; codes
// not listed, such as SB_THUMBTRACK, do nothing, so the view moves when the thumb is let go.
void ScrollBy(QbbTree* tree, int d, WORD code, int32_t thumb)
{
    switch (code) {
    case SB_LINEUP:
        ScrollTo(tree, d, tree->position[d] - tree->lineStep[d]);
        break;
    case SB_LINEDOWN:
        ScrollTo(tree, d, tree->position[d] + tree->lineStep[d]);
        break;
    case SB_PAGEUP:
        ScrollTo(tree, d, tree->position[d] - tree->pageStep[d]);
        break;
    case SB_PAGEDOWN:
        ScrollTo(tree, d, tree->position[d] + tree->pageStep[d]);
        break;
    case SB_THUMBPOSITION:
        ScrollTo(tree, d, thumb);
        break;
    default:
        break;
    }
}

// The drop target under the last point, and the scrolling near the edges while it stays there.
void Track(QbbTree* tree)
{
    int32_t x = tree->lastPoint[0], y = tree->lastPoint[1];
    QbbNode* at = Inside(tree, x, y) ? QbbNodeAt(tree, x, y) : nullptr;
    // The dragged node is no target for itself. Over empty ground QbbNodeAt answers the root,
    // which can be a target.
    if (at == tree->selected) at = nullptr;
    // Painting happens on a change of target alone, so moving within one box does not repaint its
    // mark.
    if (at != tree->dropTarget) {
        QbbPaintDropTarget(tree, tree->dropTarget, false);
        tree->dropTarget = at;
        QbbPaintDropTarget(tree, at, true);
    }
    bool edge = false;
    int32_t extent[2] = {tree->window->width, tree->window->height};
    for (int d = 0; d < 2; ++d) {
        int32_t p = tree->lastPoint[d];
        // Scrolling back needs the mouse beyond the left or top edge, while scrolling on starts 12
        // pixels inside the other one: with a width of 400, x = 388 scrolls across and x = 387
        // does not.
        if (p < 0)
            ScrollBy(tree, d, SB_LINEUP, 0), edge = true;
        else if (p >= extent[d] - 12)
            ScrollBy(tree, d, SB_LINEDOWN, 0), edge = true;
    }
    // One timer at a time: the mouse moves that arrive before it fires do not set it again.
    if (!edge || (tree->pending & 2)) return;
    tree->pending |= 2;
    // On failure the bit is cleared again, or later moves would wait for a timer that does not
    // exist.
    if (!SetTimer(tree->window->nativeWindow, kAutoScroll, 75, nullptr)) tree->pending &= ~2u;
}

// Drops the selected node on the node under the point. A point outside the window, the root as the
// dragged node, or a drop on itself leaves the tree as it was.
void Drop(QbbTree* tree, int32_t x, int32_t y)
{
    QbbNode* dragged = tree->selected;
    if (!Inside(tree, x, y) || dragged == &tree->root) return;
    QbbNode* target = QbbNodeAt(tree, x, y);
    if (target == dragged) return;
    QbbNode* before = nullptr;
    for (QbbNode* child : target->children) {
        RECT r = QbbNodeRect(tree, child);
        // The place among the target's children is before the first one whose middle lies right of
        // the point. With children at 0 to 100 and 120 to 220, x = 130 chooses the second (middle
        // 170), and x = 180 leaves before null.
        if (r.right > x && (r.left + r.right) / 2 > x) {
            before = child;
            break;
        }
    }
    // In display state 4 QbbTreeChanged returns early, so changes reported during the move cause
    // no layout of their own; state 2 afterwards lays the finished tree out once.
    QbbSetDisplay(tree, 4);
    QbbNode* result = QbbMoveNode(tree, dragged, before, target);
    QbbSetDisplay(tree, 2);
    // A null result keeps the old selection.
    if (result) {
        QbbSelect(tree, result, false);
        tree->lastMoved = result;
    }
}

// One timer message serves all work that is due, whichever timer sent it. Each part kills its
// timer, since Windows timers repeat, and clears its bit before working, so that the work can arm
// the timer again.
void DoPending(QbbTree* tree)
{
    HWND hwnd = tree->window->nativeWindow;
    if (tree->pending & 1) {
        KillTimer(hwnd, kRelayout);
        tree->pending &= ~1u;
        tree->window->InvalidateRect(nullptr, 0);
        QbbLayout(tree, true);
    }
    if (tree->pending & 2) {
        KillTimer(hwnd, kAutoScroll);
        tree->pending &= ~2u;
        // The mouse may rest at the edge without sending moves, so its place is read afresh. Track
        // sets the timer again while the point is still there, which repeats the scrolling about
        // every 75 ms.
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        tree->lastPoint[0] = p.x, tree->lastPoint[1] = p.y;
        Track(tree);
    }
    if (tree->pending & 4) {
        KillTimer(hwnd, kScrollBars);
        tree->pending &= ~4u;
        tree->window->InvalidateRect(nullptr, 0);
        QbbUpdateScrollBars(tree);
    }
}

}  // namespace

QbbTreeWindow::QbbTreeWindow(TKcWindow* parentWindow, int32_t px, int32_t py, int32_t w, int32_t h,
                             QbbTree* t)
    : TKcControlWindow(kTKStyleVisible, parentWindow, parentWindow, nullptr, 0, px, py, w, h, 0, nullptr,
                       kTKAllocUnmanaged | kTKModeBase),
      tree(t)
{
    nativeStyle |= WS_CHILD | WS_BORDER | WS_HSCROLL | WS_VSCROLL;
    state |= kTKStateOwnContext;
    CreateContext();
    TKConstructed(this, kTKAllocUnmanaged);
}

// The fonts, the timers, the capture and the tree's use of the connector bitmaps go with the
// window.
QbbTreeWindow::~QbbTreeWindow()
{
    for (UINT_PTR t : {kRelayout, kAutoScroll, kScrollBars}) KillTimer(nativeWindow, t);
    if (TKGetCaptureWindow() == this) TKSetCaptureWindow(nullptr);
    // The tree outlives its window: the tree's window resources are released here, but not the
    // tree.
    if (!tree) return;
    for (HFONT* font : {&tree->font, &tree->boldFont}) {
        if (*font) DeleteObject(*font);
        *font = 0;
    }
    for (HCURSOR& cursor : tree->cursors) {
        if (cursor) DestroyCursor(cursor);
        cursor = 0;
    }
    tree->nodeCursor = tree->groundCursor = 0;
    // Balances the QbbTakeConnectors call in QbbCreateWindow.
    QbbGiveConnectors();
    tree->window = nullptr;
}

uint32_t QbbTreeWindow::OnPaint(TKEventRecord*)
{
    // Invalidating everything before BeginPaint makes the update region the whole client area, so
    // QbbPaint can draw the full tree and not just the uncovered part.
    InvalidateRect(nullptr, 0);
    WGLHRGN region = 0;
    WGLHCTX ctx = BeginPaint(&region);
    HDC dc = ctx ? WGLGetNativeContext(ctx) : 0;
    if (!dc) dc = nativeDc;
    if (dc && tree) QbbPaint(tree, dc);
    EndPaint(ctx);
    return 1;
}

uint32_t QbbTreeWindow::OnMouseDown(TKEventRecord* event)
{
    int32_t x = event->mouse.x, y = event->mouse.y;
    // A press during a drag cancels it without a drop.
    if (tree->mode == kDragging) {
        QbbSetMode(tree, kIdle, nullptr);
        TKSetCaptureWindow(nullptr);
        ShowClassCursor(tree, x, y);
        return 1;
    }
    // A press while another is still held, or during a zoom, puts the mode back to idle and starts
    // nothing.
    if (!Idle(tree) || (tree->pending & 8)) {
        QbbSetMode(tree, kIdle, nullptr);
        ShowClassCursor(tree, x, y);
        return 1;
    }
    QbbNode* node = QbbNodeAt(tree, x, y);
    // The selection must come before the press, because OnMouseMove and Drop take the dragged node
    // from it.
    QbbSelect(tree, node, true);
    if (node != &tree->root) {
        if (event->modifiers & kTKModShift) tree->dragFlags ^= 0x10;
        // The key flips the default and does not set a fixed choice: where bit 0 is set by
        // default, which means a move, Ctrl makes the drag a copy, and the other way round.
        if (event->modifiers & kTKModCtrl) tree->dragFlags ^= 0x01;
        tree->dropTarget = nullptr;
        QbbSetMode(tree, kPressed, node);
        if (gZoom.on) {
            tree->lastPoint[0] = x, tree->lastPoint[1] = y;
            Animate(tree, Clipped(tree, node), BoxAround(tree, x, y));
        }
        // A press on a node sends two notices, the node's and then the tree's; a press on the
        // ground sends the tree's alone.
        Notify(tree, kQbbNodePressed, reinterpret_cast<uintptr_t>(node));
    }
    Notify(tree, kQbbTreePressed, reinterpret_cast<uintptr_t>(tree));
    ShowClassCursor(tree, x, y);
    return 1;
}

uint32_t QbbTreeWindow::OnMouseMove(TKEventRecord* event)
{
    if (tree->mode == kPressed) {
        // The capture keeps moves and the release coming when the mouse leaves the window, which
        // is how Track gets to see negative points.
        TKSetCaptureWindow(this);
        QbbSetMode(tree, kDragging, tree->selected);
    } else if (tree->mode != kDragging) {
        ShowClassCursor(tree, event->mouse.x, event->mouse.y);
        return 1;
    }
    tree->lastPoint[0] = event->mouse.x, tree->lastPoint[1] = event->mouse.y;
    Track(tree);
    return 1;
}

uint32_t QbbTreeWindow::OnMouseUp(TKEventRecord* event)
{
    int32_t x = event->mouse.x, y = event->mouse.y;
    if (tree->mode == kDragging) {
        if (gZoom.on) {
            tree->dropTarget = nullptr;
            if (Inside(tree, x, y))
                Animate(tree, BoxAround(tree, x, y), Clipped(tree, QbbNodeAt(tree, x, y)));
        }
        QbbPaintDropTarget(tree, tree->dropTarget, false);
        tree->dropTarget = nullptr;
        TKSetCaptureWindow(nullptr);
        // The drop comes before the mode goes idle, as that resets dragFlags to the default.
        Drop(tree, x, y);
    }
    if (TKGetCaptureWindow() == this) TKSetCaptureWindow(nullptr);
    QbbSetMode(tree, kIdle, nullptr);
    ShowClassCursor(tree, x, y);
    return 1;
}

uint32_t QbbTreeWindow::OnDoubleClick(TKEventRecord* event)
{
    QbbNode* node = QbbNodeAt(tree, event->mouse.x, event->mouse.y);
    if (Idle(tree)) {
        // A double click on the ground is not reported.
        if (node != &tree->root) Notify(tree, kQbbNodeDoubleClicked, reinterpret_cast<uintptr_t>(node));
        return 1;
    }
    QbbSetMode(tree, kIdle, nullptr);
    QbbSelect(tree, node, true);
    ShowClassCursor(tree, event->mouse.x, event->mouse.y);
    return 1;
}

LRESULT QbbTreeWindow::WindowProc(TKMessageRecord* record)
{
    if (tree && record->message == WM_TIMER) {
        // Work skipped during a zoom is not lost: its bit stays set and its timer keeps running,
        // so a later tick does it.
        if (!(tree->pending & 8)) DoPending(tree);
        return 0;
    }
    if (tree && (record->message == WM_HSCROLL || record->message == WM_VSCROLL)) {
        // The comparison gives the direction index, 1 for WM_VSCROLL and 0 for WM_HSCROLL.
        ScrollBy(tree, record->message == WM_VSCROLL, LOWORD(record->wParam),
                 int16_t(HIWORD(record->wParam)));
        return 0;
    }
    return TKcControlWindow::WindowProc(record);
}

// A null return comes before the given fonts are stored, so they still belong to the caller then.
QbbTree* QbbCreateWindow(TKcWindow* parent, HFONT font, HFONT boldFont, const RECT* rect)
{
    if (rect && (rect->left >= rect->right || rect->top >= rect->bottom)) return nullptr;
    if (!parent) parent = TKGetFocus();
    if (!parent) return nullptr;
    ReadOptions();
    QbbTree* tree = QbbCreate();
    if (!tree) return nullptr;
    RECT at = rect ? *rect : RECT{0, 0, parent->width, parent->height};
    tree->window = new (kTKAllocUnmanaged, kTKGeneralPool)
        QbbTreeWindow(parent, at.left, at.top, at.right - at.left, at.bottom - at.top, tree);
    if (!tree->window) {
        QbbDestroy(tree);
        return nullptr;
    }
    ShowScrollBar(tree->window->nativeWindow, SB_BOTH, FALSE);
    tree->root.labelWidth = 0;
    tree->font = font ? font : MakeFont(400);
    tree->boldFont = boldFont ? boldFont : MakeFont(700);
    if (HDC dc = GetDC(tree->window->nativeWindow)) {
        HGDIOBJ old = SelectObject(dc, tree->boldFont);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        tree->textHeight = int16_t(metrics.tmHeight);
        SelectObject(dc, old);
        ReleaseDC(tree->window->nativeWindow, dc);
    }
    SetClassCursors(tree);
    QbbTakeConnectors();
    QbbPrepareConnectors(tree);
    Notify(tree, kQbbTreeCreated, 0);
    QbbSelect(tree, &tree->root, false);
    return tree;
}

void QbbCloseWindow(QbbTree* tree)
{
    QbbTreeWindow* w = tree ? tree->window : nullptr;
    if (!w) return;
    // The nodes are reported first, then the tree, and both before the window is destroyed, since
    // Notify is silent without it.
    for (QbbNode* node : tree->nodes) QbbNodeGoing(tree, node);
    Notify(tree, kQbbTreeDestroyed, reinterpret_cast<uintptr_t>(tree));
    TKWindowDestroy(w, 0);
}

void QbbSelect(QbbTree* tree, QbbNode* node, bool redraw)
{
    if (!tree || !node) return;
    tree->selected = node;
    if (redraw && tree->window) tree->window->InvalidateRect(nullptr, 0);
}

uint32_t QbbSetDisplay(QbbTree* tree, uint32_t kind)
{
    if (!tree) return 0;
    QbbNode& root = tree->root;
    uint32_t previous = kind >= 5 ? root.highlight : root.display;
    QbbTreeWindow* w = tree->window;
    switch (kind) {
    case 1:
    case 2:
        // A window already in state 1 is left alone; state 2 runs again on each call and so serves
        // as a forced layout.
        if (kind == 1 && root.display == 1) break;
        root.display = kind == 1 ? 1 : 2;
        if (w) w->Show(1);
        if (kind == 2) QbbLayout(tree, false);
        if (w) w->InvalidateRect(nullptr, 0);
        break;
    case 3:
    case 4:
        root.display = kind;
        // State 4 is recorded without hiding the window; state 3 also hides it.
        if (w && kind == 3) w->Show(0);
        break;
    case 5:
    case 6:
        root.highlight = kind;
        if (w) w->InvalidateRect(nullptr, 0);
        break;
    default:
        break;
    }
    return previous;
}

uint32_t QbbGetDisplay(const QbbTree* tree, uint32_t which)
{
    return !tree ? 0 : which == 1 ? tree->root.highlight : tree->root.display;
}

void QbbTreeChanged(QbbTree* tree, bool deferred)
{
    if (!tree || !tree->window) return;
    uint32_t display = tree->root.display;
    // In states 3 and 4 nothing is laid out; setting state 2 later catches up.
    if (display != 1 && display != 2) return;
    if (!deferred) {
        QbbSetDisplay(tree, 4);
        QbbSetDisplay(tree, 2);
        return;
    }
    // Changes during the 125 ms join the layout already due: twenty in that time give one layout,
    // counted from the first of them.
    if (tree->pending & 1) return;
    tree->pending |= 1;
    if (!SetTimer(tree->window->nativeWindow, kRelayout, 125, nullptr)) {
        tree->pending &= ~1u;
        // Without a timer the layout is done now, so the change still shows.
        QbbLayout(tree, true);
    }
}

void QbbNodeMade(QbbTree* tree, QbbNode* node, bool copied)
{
    if (tree && tree->window)
        Notify(tree, copied ? kQbbNodeCopied : kQbbNodeCreated, reinterpret_cast<uintptr_t>(node));
}

void QbbNodeGoing(QbbTree* tree, QbbNode* node)
{
    if (tree && tree->window) Notify(tree, kQbbNodeDestroyed, reinterpret_cast<uintptr_t>(node));
}

bool QbbZoomOn() { return gZoom.on; }

// Moves a frame from one rectangle to the other, with a trail behind it. The call returns when the
// animation is over, about 200 ms with the starting settings.
void QbbZoom(const RECT& from, const RECT& to)
{
    HDC dc = GetDC(0);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    int32_t n = gZoom.steps, t = gZoom.trail, slots = n + 1 + t;
    RECT rects[11];
    for (int32_t k = 0; k <= n + 1; ++k) {
        // Places are spread evenly from k = 0 at the start to k = n + 1 at the goal: with n = 9,
        // an edge going from 0 to 100 stands at 50 for k = 5.
        auto at = [&](LONG a, LONG b) { return LONG(a + (k * (b - a)) / (n + 1)); };
        rects[k] = {at(from.left, to.left), at(from.top, to.top), at(from.right, to.right),
                    at(from.bottom, to.bottom)};
    }
    // PATINVERT combines the brush with the screen by exclusive or, so drawing the same frame a
    // second time restores what was there.
    auto draw = [&](const RECT& r) {
        int32_t w = r.right - r.left, h = r.bottom - r.top;
        PatBlt(dc, r.left, r.top, w, 1, PATINVERT);
        PatBlt(dc, r.left, r.bottom - 1, w, 1, PATINVERT);
        PatBlt(dc, r.left, r.top, 1, h, PATINVERT);
        PatBlt(dc, r.right - 1, r.top, 1, h, PATINVERT);
    };
    // With 9 steps and a trail of 5 this is 150 / 15 = 10 ms a frame.
    DWORD s = DWORD(150 / (n + 1 + t));
    DWORD t0 = GetTickCount();
    // Within about two seconds of the tick count's wrap the animation waits for 0, so its due
    // times do not straddle the wrap.
    while (t0 >= 0xFFFFF82Fu) {
        WaitUntil(0);
        t0 = GetTickCount();
    }
    bool drawn[11] = {};
    int32_t count = 0;
    for (int32_t k = 0; k <= slots; ++k) {
        DWORD due = t0 + DWORD(k + 5) * s;
        // While calibrating, a rectangle whose time has passed is left out, and the count shows
        // how many were in time.
        if (k <= n + 1 && (!gZoom.calibrating || int32_t(due - GetTickCount()) >= 0)) {
            draw(rects[k]);
            drawn[k] = true;
            ++count;
        }
        // Erases the rectangle of t frames ago, if it was drawn; inverting one that was skipped
        // would leave it on the screen. The loop runs t frames past the last rectangle so that it
        // too is erased.
        if (k >= t && drawn[k - t]) draw(rects[k - t]);
        WaitUntil(due);
    }
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    if (!gZoom.calibrating) return;
    gZoom.calibrating = false;
    gZoom.best = std::max(gZoom.best, count);
    // A slow machine gets fewer steps from now on: with 6 of the 11 rectangles in time, steps
    // becomes 6.
    if (count < n + 2) gZoom.steps = std::min(9, gZoom.best);
}
