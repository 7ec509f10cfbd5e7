// Update regions and WM_PAINT: invalidation and validation, the paint requests the queue
// hands out, BeginPaint and EndPaint, window DCs and what of a window is visible.
#include "platform/win32/w32paint_internal.h"

#include "platform/win32/w32nonclient_internal.h"

#include "platform/win32/w32queue.h"

#include <atomic>

namespace {

std::atomic<unsigned long long> layoutGeneration{1};

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

RECT ClientOf(const W32Window& w)
{
    RECT c = W32ClientArea(w);
    return RECT{0, 0, Width(c), Height(c)};
}

bool Visible(const W32Window& w) { return IsWindowVisible(w.hwnd) != FALSE; }

// Tells the window's queue that a paint request appeared (it ends a wait).
void WakeFor(const W32Window& w)
{
    auto q = W32QueueOf(w.threadId);
    if (!q) return;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->fresh = true;
        ++q->wakes;
    }
    q->changed.notify_all();
}

bool ChildrenToo(const W32Window& w, UINT flags)
{
    if (flags & RDW_NOCHILDREN) return false;
    if (flags & RDW_ALLCHILDREN) return true;
    return !(w.style & WS_CLIPCHILDREN);
}

// The region of a child's area, in the child's client coordinates.
W32Region ForChild(const W32Region& region, const W32Window& child)
{
    W32Region r = region;
    r.Intersect(child.rect);
    r.Offset(-child.rect.left, -child.rect.top);
    return r;
}

HWND FindBelow(const std::shared_ptr<W32Window>& w, HWND filter)
{
    if (!(w->style & WS_VISIBLE)) return 0;
    if ((filter == 0 || filter == w->hwnd) && W32PaintNeeded(*w)) return w->hwnd;
    for (HWND c : w->children) {
        auto cw = W32WindowGet(c);
        if (!cw) continue;
        if (HWND found = FindBelow(cw, filter)) return found;
    }
    return 0;
}

W32Region RegionArg(HRGN region, const RECT* rect, const W32Window& w)
{
    if (region) {
        auto r = W32GdiGetAs<W32RegionObject>(region, OBJ_REGION);
        return r ? r->region : W32Region();
    }
    return W32Region(rect ? *rect : ClientOf(w));
}

// A window DC for a window (or the screen for 0); whole: for all of the window, frame included.
HDC MakeWindowDc(HWND hwnd, bool paint, const W32Region* paintRegion, bool whole)
{
    auto dc = std::make_shared<W32Dc>();
    dc->hwnd = hwnd;
    dc->paint = paint;
    dc->whole = whole;
    if (paintRegion) dc->paintRegion = *paintRegion;
    if (hwnd) {
        dc->kind = W32DcKind::Window;
        dc->visibleGeneration = 0;  // computed on first use
    } else {
        dc->kind = W32DcKind::Screen;
        dc->surface = W32MakeImageSurface(1, 1, 1.0, false, false);
    }
    RECT screen = W32ScreenRect();
    dc->info.horzRes = screen.right;
    dc->info.vertRes = screen.bottom;
    dc->info.horzSizeMm = screen.right * 254 / 960;
    dc->info.vertSizeMm = screen.bottom * 254 / 960;
    W32DcInitState(*dc);
    HDC h = W32DcAdd(dc);
    if (hwnd) W32DcGet(h);
    return h;
}

}  // namespace

unsigned long long W32WindowLayoutGeneration() { return layoutGeneration.load(); }

void W32WindowLayoutChanged() { layoutGeneration.fetch_add(1); }

W32PaintState& W32PaintOf(W32Window& w)
{
    if (!w.paint) w.paint = std::make_shared<W32PaintState>();
    return *w.paint;
}

bool W32PaintNeeded(W32Window& w)
{
    if (!w.paint) return false;
    return !w.paint->update.Empty() || w.paint->internalPaint;
}

HWND W32PaintFind(DWORD threadId, HWND filter)
{
    for (HWND top : W32TopLevelWindows()) {
        auto w = W32WindowGet(top);
        if (!w || w->threadId != threadId) continue;
        if (HWND found = FindBelow(w, filter)) return found;
    }
    return 0;
}

void W32PaintTaken(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    if (w && w->paint) w->paint->internalPaint = false;
}

void W32PaintInvalidate(W32Window& w, const W32Region& region, bool erase, UINT flags)
{
    if (!Visible(w)) return;
    W32PaintState& p = W32PaintOf(w);
    W32Region add = region;
    add.Intersect(ClientOf(w));
    bool before = W32PaintNeeded(w);
    if (!add.Empty()) {
        p.update.Unite(add);
        if (erase) p.erase = true;
    }
    if (flags & RDW_INTERNALPAINT) p.internalPaint = true;
    if (flags & RDW_FRAME) p.ncPaint = true;
    if (!before && W32PaintNeeded(w)) WakeFor(w);
    if (!ChildrenToo(w, flags)) return;
    for (HWND c : w.children) {
        auto cw = W32WindowGet(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        W32Region part = ForChild(region, *cw);
        if (!part.Empty() || (flags & RDW_INTERNALPAINT)) W32PaintInvalidate(*cw, part, erase, flags);
    }
}

void W32PaintValidate(W32Window& w, const W32Region& region, UINT flags)
{
    if (w.paint) {
        w.paint->update.Subtract(region);
        if (w.paint->update.Empty()) w.paint->erase = false;
        if (flags & RDW_NOINTERNALPAINT) w.paint->internalPaint = false;
    }
    if (!ChildrenToo(w, flags)) return;
    for (HWND c : w.children) {
        auto cw = W32WindowGet(c);
        if (cw) W32PaintValidate(*cw, ForChild(region, *cw), flags);
    }
}

POINT W32ClientOriginInTop(const W32Window& w)
{
    RECT inset = W32ClientArea(w);
    POINT o{inset.left, inset.top};
    const W32Window* cur = &w;
    std::shared_ptr<W32Window> hold;
    while (cur->parent) {
        hold = W32WindowGet(cur->parent);
        if (!hold) break;
        RECT parentInset = W32ClientArea(*hold);
        o.x += cur->rect.left + parentInset.left;
        o.y += cur->rect.top + parentInset.top;
        cur = hold.get();
    }
    return o;
}

POINT W32WindowOriginInTop(const W32Window& w)
{
    POINT o = W32ClientOriginInTop(w);
    RECT inset = W32ClientArea(w);
    return POINT{o.x - inset.left, o.y - inset.top};
}

W32Region W32WindowVisibleRegion(HWND hwnd, bool whole)
{
    auto w = W32WindowGet(hwnd);
    if (!w || !Visible(*w)) return W32Region();
    RECT inset = W32ClientArea(*w);
    // A window DC (whole) counts from the window's corner, a client DC from the client's.
    POINT offset = whole ? POINT{0, 0} : POINT{inset.left, inset.top};
    W32Region visible(whole ? RECT{0, 0, Width(w->rect), Height(w->rect)} : ClientOf(*w));
    if (w->style & WS_CLIPCHILDREN) {
        for (HWND c : w->children) {
            auto cw = W32WindowGet(c);
            if (!cw || !(cw->style & WS_VISIBLE)) continue;
            RECT r = cw->rect;
            visible.Subtract(RECT{r.left + inset.left - offset.x, r.top + inset.top - offset.y,
                                  r.right + inset.left - offset.x, r.bottom + inset.top - offset.y});
        }
    }
    // Up the tree: each window is clipped to its parent's client area and, with
    // WS_CLIPSIBLINGS, loses what its siblings above it cover.
    for (auto cur = w; cur->parent;) {
        auto parent = W32WindowGet(cur->parent);
        if (!parent) break;
        offset.x += cur->rect.left;
        offset.y += cur->rect.top;
        W32Region inParent(ClientOf(*parent));
        if (cur->style & WS_CLIPSIBLINGS) {
            for (HWND s : parent->children) {
                if (s == cur->hwnd) break;
                auto sw = W32WindowGet(s);
                if (sw && (sw->style & WS_VISIBLE)) inParent.Subtract(sw->rect);
            }
        }
        inParent.Offset(-offset.x, -offset.y);
        visible.Intersect(inParent);
        RECT parentInset = W32ClientArea(*parent);
        offset.x += parentInset.left;
        offset.y += parentInset.top;
        cur = parent;
    }
    return visible;
}

void W32PaintPlacementChanged(W32Window& w, UINT flags)
{
    W32WindowLayoutChanged();
    W32PaintState& p = W32PaintOf(w);
    bool visible = (w.style & WS_VISIBLE) != 0;
    bool moved = visible != p.placedVisible || w.parent != p.placedParent ||
                 Width(w.rect) != Width(p.placed) || Height(w.rect) != Height(p.placed) ||
                 w.rect.left != p.placed.left || w.rect.top != p.placed.top;
    bool restacked = !(flags & SWP_NOZORDER);
    if (!(flags & SWP_NOREDRAW) && (moved || restacked)) {
        // What it covered on its old parent, then all of it where it is now.
        if (p.placedVisible && p.placedParent && (moved || !visible)) {
            if (auto parent = W32WindowGet(p.placedParent)) {
                W32PaintInvalidate(*parent, W32Region(p.placed), true, RDW_ALLCHILDREN);
            }
        }
        if (visible) W32PaintInvalidate(w, W32Region(ClientOf(w)), true, RDW_ALLCHILDREN | RDW_FRAME);
    }
    p.placed = w.rect;
    p.placedParent = w.parent;
    p.placedVisible = visible;
    if (!w.parent) {
        if (W32DisplayBackend* b = W32BackendOfThread(); b && w.threadId == GetCurrentThreadId())
            b->WindowChanged(w.hwnd);
    }
}

void W32PaintWindowDestroying(W32Window& w)
{
    W32WindowLayoutChanged();
    if (w.parent && w.paint && w.paint->placedVisible) {
        if (auto parent = W32WindowGet(w.parent))
            W32PaintInvalidate(*parent, W32Region(w.rect), true, RDW_ALLCHILDREN);
    }
    if (!w.parent) {
        if (W32DisplayBackend* b = W32BackendOfThread(); b && w.threadId == GetCurrentThreadId())
            b->WindowDestroyed(w.hwnd);
    }
}

void W32PaintTitleChanged(W32Window& w)
{
    if (w.parent) return;
    if (W32DisplayBackend* b = W32BackendOfThread(); b && w.threadId == GetCurrentThreadId())
        b->WindowChanged(w.hwnd);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    return RedrawWindow(hwnd, rect, 0, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    if (!region) return InvalidateRect(hwnd, nullptr, erase);
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    return RedrawWindow(hwnd, rect, 0, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

namespace {

// Paints a window now (and its children with RDW_ALLCHILDREN), parents first.
void PaintNow(const std::shared_ptr<W32Window>& w, UINT flags)
{
    if (!Visible(*w)) return;
    if (W32PaintNeeded(*w)) {
        if (flags & RDW_UPDATENOW) {
            W32CallWindow(w, WM_PAINT, 0, 0);
        } else if (w->paint->erase) {
            // RDW_ERASENOW: only the background now.
            HDC dc = W32WindowDc(w->hwnd, nullptr, false);
            w->paint->erase = false;
            W32CallWindow(w, WM_ERASEBKGND, dc, 0);
            ReleaseDC(w->hwnd, dc);
        }
    }
    if (!(flags & RDW_ALLCHILDREN)) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (auto cw = W32WindowGet(c)) PaintNow(cw, flags);
    }
}

}  // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    if (region && !W32GdiGetAs<W32RegionObject>(region, OBJ_REGION)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    W32Region area = RegionArg(region, rect, *w);
    if (flags & RDW_INVALIDATE) {
        W32PaintInvalidate(*w, area, (flags & RDW_ERASE) && !(flags & RDW_NOERASE), flags);
    } else if (flags & RDW_INTERNALPAINT) {
        W32PaintInvalidate(*w, W32Region(), false, flags);
    }
    if (flags & RDW_VALIDATE) W32PaintValidate(*w, area, flags);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        PaintNow(w, flags);
        W32PresentPending();
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    if (Visible(*w) && W32PaintNeeded(*w)) {
        W32CallWindow(w, WM_PAINT, 0, 0);
        // Painted now means shown now, also when the thread pumps no messages for a while
        // (a window shown during a long start-up).
        W32PresentPending();
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    RECT box = w->paint ? w->paint->update.Box() : RECT{0, 0, 0, 0};
    if (rect) *rect = box;
    if (erase && w->paint && w->paint->erase) {
        w->paint->erase = false;
        HDC dc = W32WindowDc(hwnd, &w->paint->update, false);
        W32CallWindow(w, WM_ERASEBKGND, dc, 0);
        ReleaseDC(hwnd, dc);
    }
    return W32RectEmpty(box) ? FALSE : TRUE;
}

INT GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    auto w = W32WindowOwn(hwnd);
    auto r = W32GdiGetAs<W32RegionObject>(region, OBJ_REGION);
    if (!w || !r) return ERROR;
    r->region = w->paint ? w->paint->update : W32Region();
    INT type = r->region.Type();
    GetUpdateRect(hwnd, nullptr, erase);
    return type;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    auto w = W32WindowOwn(hwnd);
    if (!w || !paint) return 0;
    W32PaintState& p = W32PaintOf(*w);
    W32CaretHideForPaint(hwnd);
    if (p.ncPaint) {
        p.ncPaint = false;
        W32CallWindow(w, WM_NCPAINT, 1, 0);
    }
    W32Region region = p.update;
    region.Intersect(ClientOf(*w));
    bool erase = p.erase;
    p.update = W32Region();
    p.erase = false;
    p.internalPaint = false;
    HDC dc = W32WindowDc(hwnd, &region, true);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = region.Box();
    paint->fErase = FALSE;
    if (erase) paint->fErase = W32CallWindow(w, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint) return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    W32CaretShowAfterPaint(hwnd);
    return TRUE;
}

HDC W32WindowDc(HWND hwnd, const W32Region* paintRegion, bool forPaint)
{
    if (hwnd && !W32WindowOwn(hwnd)) return 0;
    return MakeWindowDc(hwnd, forPaint, paintRegion, false);
}

HDC GetDC(HWND hwnd) { return W32WindowDc(hwnd, nullptr, false); }

HDC GetWindowDC(HWND hwnd)
{
    if (hwnd && !W32WindowOwn(hwnd)) return 0;
    return MakeWindowDc(hwnd, false, nullptr, true);
}

INT ReleaseDC(HWND, HDC handle)
{
    auto dc = W32GdiGetAs<W32Dc>(handle, OBJ_DC);
    if (!dc || (dc->kind != W32DcKind::Window && dc->kind != W32DcKind::Screen)) return 0;
    W32GdiRemove(handle);
    return 1;
}

HWND WindowFromDC(HDC handle)
{
    auto dc = W32GdiGetAs<W32Dc>(handle, OBJ_DC);
    return dc ? dc->hwnd : 0;
}
