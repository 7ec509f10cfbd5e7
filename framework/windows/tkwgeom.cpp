// Window geometry: moving and resizing (lightweight windows shift their contexts and bounds,
// native windows go through SetWindowPos), docking-frame adjustments, re-parenting, stacking
// of native windows, sizes and positions in window units.
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/win32/w32shim.h"

#include <algorithm>

namespace {

// Orders the corners so that x1 <= x2 and y1 <= y2 whatever the signs of the sizes behind them: an
// edge at 10 with a width of -4 gives 6 to 10, not 10 to 6.
WGLRECT Normalised(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return WGLRECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// True when the docking frame takes a move or resize in the window's place; kTKMoveNotDocked makes
// a docked window be treated like a free one.
bool Docked(const TKcWindow* w, uint32_t flags) { return w->dockingFrame && !(flags & kTKMoveNotDocked); }

// The docking adjustments of a move: the position compared is the given one plus the
// frame's client origin; the frame moves instead and the window sits at that origin.
bool AdjustMove(TKcWindow* w, int32_t* x, int32_t* y, uint32_t* flags)
{
    // Only the copies get the origin added, so the caller's position is still the requested one
    // when the frame is moved. With a client origin of (3, 20), a request for (5, 5) is compared
    // with the window's position as (8, 25).
    int32_t cx = *x, cy = *y;
    if (Docked(w, *flags)) {
        int32_t ox = 0, oy = 0;
        TKFrameClientOrigin(w->dockingFrame, &ox, &oy);
        cx += ox;
        cy += oy;
        *flags |= kTKMoveNoRedraw;
    }
    // False tells the caller to stop: no repaint, no event. kTKMoveForce gets past this test,
    // which callers need when the position is the same but the surroundings have changed.
    if (!(*flags & kTKMoveForce) && cx == w->x && cy == w->y) return false;
    if (Docked(w, *flags)) {
        if (TKcOrnamentArea* area = TKAsOrnamentArea(w->dockingFrame)) {
            TKOrnamentClientOrigin(area, x, y);
        } else {
            w->dockingFrame->Move(*x, *y, kTKMoveNoRedraw);
        }
    }
    return true;
}

// The docking adjustments of a resize: the size compared is the frame's client size; the
// frame is resized instead (at least 50 by 50) and its side parts laid out again.
bool AdjustResize(TKcWindow* w, int32_t* width, int32_t* height, uint32_t* flags)
{
    // An undocked window is compared by its stored size; for a docked one both values are replaced
    // by the frame's client size.
    int32_t cw = w->width, ch = w->height;
    if (Docked(w, *flags)) {
        TKFrameClientSize(w->dockingFrame, &cw, &ch);
        *flags |= kTKMoveNoRedraw;
    }
    if (!(*flags & kTKMoveForce) && *width == cw && *height == ch) return false;
    // Width and height go in by pointer, so the caller continues with whatever the frame leaves in
    // them, not necessarily with the size it asked for.
    if (Docked(w, *flags)) TKFrameSetSize(w->dockingFrame, width, height);
    return true;
}

}  // namespace

// Shifts everything by the difference between the new and the stored position: the context's
// offset, the bounds and then the whole subtree.
void TKcWindow::Move(int32_t nx, int32_t ny, uint32_t flags)
{
    if (!AdjustMove(this, &nx, &ny, &flags)) return;
    bool redraw = !(flags & kTKMoveNoRedraw);
    // A child is called with its own position plus this same difference, so it computes the
    // difference again. For a move from (10, 10) to (15, 10), a child at (2, 3) gets (7, 3) and
    // finds 5 and 0.
    int32_t dx = nx - x, dy = ny - y;
    if (context) {
        int32_t ox = 0, oy = 0;
        WGLGetGlobalOffset(context, &ox, &oy);
        WGLSetGlobalOffset(context, ox + dx, oy + dy);
    }
    // The old area has to be invalidated while bounds still describe it; the second call, after
    // the change, covers the area moved into.
    if (redraw) InvalidateRect(&bounds, kTKInvalidateRaw);
    bounds = Normalised(bounds.x1 + dx, bounds.y1 + dy, bounds.x2 + dx, bounds.y2 + dy);
    if (context) WGLSetWinBounds(context, &bounds);
    if (redraw) InvalidateRect(&bounds, kTKInvalidateRaw);
    for (TKcWindow* child = firstChild; child; child = child->nextSibling)
        child->Move(child->x + dx, child->y + dy, flags | kTKMoveShiftOnly);
    // A child shifted along with its parent keeps its position relative to that parent, so x and y
    // stay as they are and no state event is sent.
    if (flags & kTKMoveShiftOnly) return;
    x = nx;
    y = ny;
    TKSendStateEvent(this, x, y);
}

void TKcSysWindow::Move(int32_t nx, int32_t ny, uint32_t flags)
{
    if (Lightweight()) return TKcWindow::Move(nx, ny, flags);
    // The stored position is still right when only an ancestor moved, but the native window may
    // have to follow. The equal position would end in AdjustMove, hence the added force flag.
    if (flags & kTKMoveShiftOnly) {
        nx = x;
        ny = y;
        flags |= kTKMoveForce;
    }
    if (!AdjustMove(this, &nx, &ny, &flags)) return;
    // A window with its own context and no native device has its position recorded here, without
    // SetWindowPos. A mere shift changes nothing for it.
    if (HasOwnContext() && context && !NativeDevice()) {
        if (flags & kTKMoveShiftOnly) return;
        x = nx;
        y = ny;
        TKSendStateEvent(this, x, y);
        return;
    }
    // The position passes by pointer through the adjustment for native windows below lightweight
    // ones, and SetWindowPos gets the result. This path itself neither stores x and y nor sends
    // the event.
    TKNativeUnderLightweight(this, 1, &nx, &ny);
    UINT swp = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (flags & kTKMoveNoRedraw) swp |= SWP_NOREDRAW | SWP_NOOWNERZORDER;
    SetWindowPos(nativeWindow, 0, nx, ny, 0, 0, swp);
}

void TKcWindow::Resize(int32_t nw, int32_t nh, uint32_t flags)
{
    if (!AdjustResize(this, &nw, &nh, &flags)) return;
    bool redraw = !(flags & kTKMoveNoRedraw);
    // The upper left corner stays fixed; only the right and lower edges follow the new size.
    int32_t gx = bounds.x1, gy = bounds.y1;
    bounds = Normalised(gx, gy, gx + nw, gy + nh);
    if (context) WGLSetWinBounds(context, &bounds);
    if (redraw) {
        // Only the strips between old and new edges are repainted. Going from 100 by 50 to 140 by
        // 70, this strip is 40 wide and 50 high, starting at 100.
        if (nw != width) {
            int32_t from = gx + std::min(width, nw);
            WGLRECT strip{from, gy, from + std::abs(nw - width), gy + height};
            InvalidateRect(&strip, kTKInvalidateRaw);
        }
        // This strip takes the larger width so that the corner between both strips is covered: in
        // the same example it is 140 wide and 20 high, starting at 50.
        if (nh != height) {
            int32_t from = gy + std::min(height, nh);
            WGLRECT strip{gx, from, gx + std::max(width, nw), from + std::abs(nh - height)};
            InvalidateRect(&strip, kTKInvalidateRaw);
        }
    }
    // Stored only now, because the strips above are worked out from the old size.
    width = nw;
    height = nh;
    TKWindowSendSizeEvent(this, uint16_t(width), uint16_t(height));
}

void TKcSysWindow::Resize(int32_t nw, int32_t nh, uint32_t flags)
{
    if (Lightweight()) return TKcWindow::Resize(nw, nh, flags);
    if (!AdjustResize(this, &nw, &nh, &flags)) return;
    // The opposite of the test in Move: these windows are resized through SetWindowPos, the others
    // just record the size and send the event.
    if (!HasOwnContext() || !context || NativeDevice()) {
        UINT swp = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (flags & kTKMoveNoRedraw) swp |= SWP_NOREDRAW | SWP_NOOWNERZORDER;
        SetWindowPos(nativeWindow, 0, 0, 0, nw, nh, swp);
        return;
    }
    width = nw;
    height = nh;
    TKWindowSendSizeEvent(this, uint16_t(width), uint16_t(height));
}

void TKcSysWindow::GetSize(int32_t* w, int32_t* h)
{
    if (Lightweight() || !nativeWindow) return TKcWindow::GetSize(w, h);
    // A minimised window answers 0 by 0 instead of the client area of its icon state.
    if (IsIconic(nativeWindow)) {
        *w = *h = 0;
        return;
    }
    // A client rectangle starts at (0, 0), so right and bottom are the width and height.
    RECT r{};
    GetClientRect(nativeWindow, &r);
    *w = r.right;
    *h = r.bottom;
}

void TKcWindow::GetSizeInUnits(int32_t* w, int32_t* h)
{
    GetSize(w, h);
    // Without a context of its own the window's size is returned unconverted.
    if (!HasOwnContext() || !context) return;
    WGLPOINT size{*w, *h};
    WGLMapRelPoint(context, &size, 1, 1);
    *w = size.x;
    *h = size.y;
}

// Answers the former parent. A null newParent keeps the present parent and links the window in
// again, which is how the children below are brought up to date after their host changed.
TKcWindow* TKcWindow::SetParent(TKcWindow* newParent, TKcWindow* reference, uint32_t flags)
{
    TKcWindow* old = parent;
    if (newParent && newParent == parent) return old;
    if (dockingFrame) dockingFrame->SetParent(newParent, reference, flags);
    // Has to come before the unlinking, while the window still belongs to the host that shows its
    // old area.
    if (Lightweight()) InvalidateRect(&bounds, kTKInvalidateRaw);
    UnlinkFromParent();
    if (newParent) parent = newParent;
    LinkIntoParent(nullptr);
    if (Lightweight()) {
        int32_t ox = 0, oy = 0;
        // The native window and the context's device follow from the host, so the host is settled
        // first. With no parent the window is its own host.
        host = parent ? parent->host : this;
        TKWindowHostOffset(this, &ox, &oy);
        nativeWindow = host ? host->nativeWindow : 0;
        if (context && host && host->context) WGLAssociateDC(context, WGLGetDC(host->context));
        if (context) WGLSetGlobalOffset(context, ox, oy);
        TKWindowSetBounds(this, ox, oy);
        for (TKcWindow* child = firstChild; child; child = child->nextSibling) {
            bool wasVisible = child->Visible();
            bool native = !child->Lightweight();
            // A visible native child is hidden while its parent and position change, so it does
            // not appear at the old place in between.
            if (native && wasVisible) child->Show(0);
            child->SetParent(nullptr, reference, flags);
            if (native) {
                // The child's coordinates are unchanged, so without the force flag the move would
                // end early and leave the native window where it was.
                child->Move(child->x, child->y, kTKMoveForce);
                if (wasVisible && reference && reference->Visible()) child->Show(1);
            }
        }
        InvalidateRect(&bounds, kTKInvalidateRaw);
    }
    return old;
}

TKcWindow* TKcSysWindow::SetParent(TKcWindow* newParent, TKcWindow* reference, uint32_t flags)
{
    // Read before the base call, which replaces the parent; afterwards the former native parent
    // could no longer be compared.
    HWND oldNative = nativeWindow && !Lightweight() ? GetParent(nativeWindow) : 0;
    TKcWindow* old = TKcWindow::SetParent(newParent, reference, flags);
    // Two lightweight parents can share one native window; then the native parent stays and the
    // system call is left out.
    if (!Lightweight() && nativeWindow && parent && parent->nativeWindow != oldNative)
        ::SetParent(nativeWindow, parent->nativeWindow);
    return old;
}

void TKcSysWindow::PlaceBehind(TKcWindow* sibling)
{
    // The order among the siblings is changed first, so the native window can be placed according
    // to it.
    TKcWindow::PlaceBehind(sibling);
    if (!Lightweight() && nativeWindow) TKWindowPlaceNative(this);
}

// Gives the position in the units of the window's own context when it has one, otherwise the
// stored one; the y value is also the return value.
int32_t TKWindowGetPosition(TKcWindow* window, int32_t* px, int32_t* py)
{
    WGLPOINT p{window->x, window->y};
    if (window->HasOwnContext() && window->context) WGLMapPoint(window->context, &p, WGL_MAP_TO_LOGICAL);
    *px = p.x;
    *py = p.y;
    return p.y;
}

int32_t TKWindowOuterSize(TKcWindow* window, int32_t* w, int32_t* h)
{
    // Docking frames can be nested: the walk ends at the outermost frame, or at the window itself
    // when it is not docked.
    TKcWindow* outer = window;
    while (outer->dockingFrame) outer = outer->dockingFrame;
    outer->GetSize(w, h);
    return *h;
}
