// Drawing contexts of windows, painting (native paint for native devices, the framework's
// update regions for lightweight children, which their host paints last to first at its
// EndPaint), invalidation, validation, immediate update, scrolling and the window's scale.
#include "framework/windows/tkwpaint.h"

#include "framework/kernel/tkperiodicpaint.h"

#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwsys.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cmath>

namespace {

// A system window's invalidation goes through the framework's entry, which queues it while
// painting is periodic (a window that invalidated itself as it paints would otherwise keep the
// message pump busy for good).
void Invalidate(HWND window, const RECT* rect, BOOL erase) { TKInvalidateWindow(&window, rect, erase); }

// A null context counts as not native, so callers that go on to use the context still need their
// own null check.
bool NativeType(WGLHCTX context) { return context && (WGLGetType(context) & WGL_DEV_NATIVE); }

// A region of one rectangle, destroyed with the scope.
class TempRegion {
public:
    // The region lives as long as the object. Copying is deleted because two owners of one handle
    // would destroy it twice.
    TempRegion(WGLHCTX context, const WGLRECT* rect) : rgn_(WGLCreateRgnRaw(context, rect, 0)) {}
    ~TempRegion() { WGLDestroyRgn(rgn_); }
    TempRegion(const TempRegion&) = delete;
    TempRegion& operator=(const TempRegion&) = delete;
    WGLHRGN get() const { return rgn_; }

private:
    WGLHRGN rgn_;
};

RECT ToRect(const WGLRECT& r) { return RECT{r.x1, r.y1, r.x2, r.y2}; }
WGLRECT FromRect(const RECT& r) { return WGLRECT{r.left, r.top, r.right, r.bottom}; }

// A rectangle in window units to raw device points of the window's context.
WGLRECT ToRaw(TKcWindow* w, const WGLRECT& rect)
{
    // Both corners are mapped and then sorted again, since a mapping may flip an axis: corners
    // that map to y 90 and 40 come back as y1 = 40, y2 = 90. Without a context the units pass
    // through unchanged.
    WGLPOINT points[2] = {{rect.x1, rect.y1}, {rect.x2, rect.y2}};
    if (w->context) WGLMapWinRawPts(w->context, points, 2, 2);
    return WGLRECT{std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y),
                   std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y)};
}

// Adds (union) or removes (difference) a raw rectangle in a window's update region.
void CombineUpdate(TKcWindow* w, const WGLRECT& raw, uint32_t mode)
{
    // Mode 2 adds the rectangle and mode 4 removes it. A window with no update region is skipped
    // silently.
    if (!w->updateRegion) return;
    TempRegion rect(w->context, &raw);
    WGLCombineRgn(w->updateRegion, w->updateRegion, rect.get(), mode);
}

// Paints the lightweight children into the damage the window painted: each gets the part of
// the damage its bounds hold, less what its visible lightweight previous siblings (above it)
// cover. A child that its parent paints itself is left to it.
void PaintLightweightChildren(TKcWindow* w)
{
    // Walking back from the last child paints the lowest sibling first, so those above it draw
    // over it.
    TKcWindow* last = TKWindowLastChild(w);
    for (TKcWindow* child = last; child; child = child->prevSibling) {
        if (!child->Lightweight() || !child->Visible() || !child->updateRegion) continue;
        if (child->style & kTKStyleParentPaints) continue;
        // Whatever the child had gathered in its own update region is replaced here by its bounds
        // cut with the painter's damage. Bounds 10,10-50,50 and damage 0,0-30,30 leave
        // 10,10-30,30. An invalidation recorded only on the child would therefore be lost, which
        // is why InvalidateRect also adds it to the host.
        WGLResetRgnRaw(child->updateRegion, &child->bounds, 0);
        if (!WGLCombineRgn(child->updateRegion, child->updateRegion, w->updateRegion, 1)) continue;
        bool left = true;
        for (TKcWindow* above = child->prevSibling; above && left; above = above->prevSibling) {
            // A native sibling's bounds are in its own device and it paints over the host itself.
            if (!above->Visible() || (above->style & kTKStyleNoCover) || !above->Lightweight()) continue;
            // Each covering sibling is subtracted in turn: from 10,10-30,30 a sibling at
            // 20,0-60,60 leaves 10,10-20,30. A zero result means nothing is left, which ends the
            // loop and skips the child's paint.
            TempRegion cover(child->context, &above->bounds);
            left = WGLCombineRgn(child->updateRegion, child->updateRegion, cover.get(), 4) != 0;
        }
        if (!left) continue;
        // The child's own BeginPaint clips to the region just built, and its EndPaint runs this
        // same pass for its lightweight children, so nesting needs no extra code here.
        TKEventRecord paint(kTKEventPaint);
        TKWindowDispatchEvent(child, &paint);
    }
}

// Converts to 16.16 fixed point, rounding to nearest: 1.5 becomes 98304.
int32_t Fixed(double v) { return int32_t(std::lround(v * 65536.0)); }

}  // namespace

void TKWindowMakeNativeContext(TKcSysWindow* w)
{
    WGLDEVICEDESC desc{w->nativeWindow, 0, 0, 0};
    if (w->state & kTKStateNativeDc) {
        // This device context is held for as long as the drawing context exists. It is kept in
        // nativeDc so that TKWindowDestroyContext can release it; without the state bit nativeDc
        // stays 0 and nothing is released.
        desc.dc = GetDC(w->nativeWindow);
        desc.flags = 8;
    }
    WGLHDC device = WGLCreateDC(nullptr, 0, (w->style & kTKStyleWindowColour) ? 258 : 257, 0, &desc, 0);
    w->context = WGLCreateContext(device, 0, 0);
    w->nativeDc = desc.dc;
}

void TKWindowDestroyContext(TKcWindow* w)
{
    // The regions go before the context they were created from, and the window's device context
    // goes last, once no drawing context uses it. Every handle is zeroed, so a second call does
    // nothing.
    if (w->updateRegion) WGLDestroyRgn(w->updateRegion);
    w->updateRegion = 0;
    if (w->windowRegion) WGLDestroyRgn(w->windowRegion);
    w->windowRegion = 0;
    if (w->context) WGLDestroyContext(w->context);
    w->context = 0;
    if (auto* sys = dynamic_cast<TKcSysWindow*>(w); sys && sys->nativeDc) {
        ReleaseDC(sys->nativeWindow, sys->nativeDc);
        sys->nativeDc = 0;
    }
}

void TKWindowPlaceNative(TKcSysWindow* w)
{
    HWND after = HWND_TOP;
    for (TKcWindow* p = w->prevSibling; p; p = p->prevSibling) {
        // Lightweight siblings must be skipped: their nativeWindow is the host's handle, not a
        // window of their own to be placed behind. The nearest earlier native sibling wins, and
        // with none the window goes to the top.
        if (!p->Lightweight() && p->nativeWindow) {
            after = p->nativeWindow;
            break;
        }
    }
    SetWindowPos(w->nativeWindow, after, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void TKNativeUnderLightweight(const TKcWindow* w, int sign, int32_t* x, int32_t* y)
{
    // Only a window directly under a lightweight parent needs shifting, because that parent has no
    // native window to be the origin. In other cases x and y stay as they were.
    if (!w->parent || !w->parent->Lightweight() || !w->parent->context) return;
    int32_t ox = 0, oy = 0;
    // With an offset of 200, sign 1 turns x = 10 into 210 and sign -1 turns it back. Results are
    // held within -32767 to 32767, so a clamped position does not survive the round trip.
    WGLGetGlobalOffset(w->parent->context, &ox, &oy);
    *x = std::clamp(*x + sign * ox, -32767, 32767);
    *y = std::clamp(*y + sign * oy, -32767, 32767);
}

void TKcWindow::CreateContext()
{
    if (HasOwnContext()) {
        int32_t ox = 0, oy = 0;
        // Only a lightweight window gets its context here, on its host's device and shifted by its
        // offset in the host. For a native window the context must already exist, or it is left
        // without an update region.
        if (Lightweight()) {
            TKWindowHostOffset(this, &ox, &oy);
            nativeWindow = host ? host->nativeWindow : 0;
            context = WGLCreateContext(host && host->context ? WGLGetDC(host->context) : 0, 1, 0);
            if (context) WGLSetGlobalOffset(context, ox, oy);
        }
        if (parent && parent->HasOwnContext() && parent->context && context)
            WGLInheritContext(parent->context, context, 1);
        // For a native window ox and oy are still 0 here, so its bounds start at its own origin.
        TKWindowSetBounds(this, ox, oy);
        updateRegion = context ? WGLCreateRgnRaw(context, nullptr, 0) : 0;
    }
    // These two steps also run for a window without its own context, so the parent and the window
    // table learn of every window.
    if (parent) parent->ChildCreated(this);
    TKWindowTableAdd(this);
}

WGLHCTX TKcWindow::GetRenderContext()
{
    if (!HasOwnContext() || !context) return context;
    if (NativeType(context)) {
        // The device context is fetched only by the outermost call. Inside a native paint the
        // count is already 1, so nested calls keep drawing on the paint's device context instead
        // of fetching another.
        if (renderCount == 0 && !renderDc) {
            renderDc = GetDC(nativeWindow);
            WGLSetNativeContext(context, renderDc);
        }
    } else if (renderCount == 0 && host && host != this && host->renderCount && host->context) {
        // A lightweight child draws on the device context its host is painting with.
        WGLSetNativeContext(context, WGLGetNativeContext(host->context));
        // Records that the device context belongs to the host, so the release only detaches it and
        // does not call ReleaseDC.
        renderBorrowed = true;
    }
    // Each call adds a level and begins a render, so each needs its own ReleaseRenderContext.
    renderCount++;
    WGLBeginRender(context);
    return context;
}

void TKcWindow::ReleaseRenderContext(WGLHCTX ctx)
{
    if (!HasOwnContext() || !ctx) return;
    WGLEndRender(ctx);
    if (renderCount) renderCount--;
    // Inner releases stop here. After two gets, the first release leaves the count at 1 and the
    // device context attached; the second detaches it.
    if (renderCount >= 1) return;
    if (renderDc) {
        WGLSetNativeContext(ctx, 0);
        ReleaseDC(nativeWindow, renderDc);
        renderDc = 0;
    }
    if (renderBorrowed) {
        WGLSetNativeContext(ctx, 0);
        renderBorrowed = false;
    }
}

WGLHCTX TKcWindow::BeginPaint(WGLHRGN* region)
{
    if (!HasOwnContext() || !context) return context;
    GetRenderContext();
    // The clip and the region handed out are the window's own update region, not a copy, so its
    // contents last only until EndPaint resets it.
    WGLSetClipRgn(context, updateRegion);
    if (region) *region = updateRegion;
    return context;
}

void TKcWindow::EndPaint(WGLHCTX ctx)
{
    if (!HasOwnContext() || !ctx) return;
    // Children must be painted before the next steps: their damage is cut from this window's
    // update region, which is then reset, and they borrow its device context, which
    // ReleaseRenderContext may give up.
    if (lightweightChildren) PaintLightweightChildren(this);
    if (updateRegion) WGLResetRgnRaw(updateRegion, nullptr, 0);
    WGLSetClipRgn(ctx, 0);
    ReleaseRenderContext(ctx);
}

WGLHCTX TKcSysWindow::BeginPaint(WGLHRGN* region)
{
    if (Lightweight()) return TKcWindow::BeginPaint(region);
    if (!HasOwnContext() || !context) return context;
    if (NativeDevice()) {
        RECT update{};
        // The update rectangle has to be read before the system's BeginPaint, which validates the
        // window and leaves nothing to read.
        GetUpdateRect(nativeWindow, &update, FALSE);
        ::BeginPaint(nativeWindow, &paint);
        RECT r{std::max(update.left, paint.rcPaint.left), std::max(update.top, paint.rcPaint.top),
               std::min(update.right, paint.rcPaint.right), std::min(update.bottom, paint.rcPaint.bottom)};
        // When the two rectangles do not overlap, for example because the update rectangle was
        // empty, the paint rectangle alone is used, so the damage is not lost.
        if (r.right <= r.left || r.bottom <= r.top) r = paint.rcPaint;
        WGLRECT damage{std::max(0, int32_t(r.left)), std::max(0, int32_t(r.top)),
                       std::max(0, int32_t(r.right)), std::max(0, int32_t(r.bottom))};
        WGLResetRgnRaw(updateRegion, &damage, 0);
        // The count is raised by hand instead of through GetRenderContext, which would fetch a
        // second device context instead of using the one from the paint.
        renderCount++;
        WGLSetNativeContext(context, paint.hdc);
        WGLBeginRender(context);
    } else {
        GetRenderContext();
    }
    WGLSetClipRgn(context, updateRegion);
    if (region) *region = updateRegion;
    return context;
}

void TKcSysWindow::EndPaint(WGLHCTX ctx)
{
    bool native = !Lightweight() && HasOwnContext() && NativeDevice();
    // The base version runs first because it paints the lightweight children, which still draw on
    // paint.hdc; the system's EndPaint makes that handle invalid.
    TKcWindow::EndPaint(ctx);
    if (!native) return;
    SelectClipRgn(paint.hdc, 0);
    ::EndPaint(nativeWindow, &paint);
}

void TKcWindow::InvalidateRect(const WGLRECT* rect, uint32_t flags)
{
    if (!Visible()) return;
    // A null rectangle means the window's bounds, which are already raw. Rectangles flagged as raw
    // are used as they stand, and the others are mapped from window units.
    WGLRECT raw = !rect ? bounds : (flags & kTKInvalidateRaw) ? *rect : ToRaw(this, *rect);
    if (!HasOwnContext() || NativeType(context)) {
        RECT r = ToRect(raw);
        Invalidate(host ? host->nativeWindow : nativeWindow, &r, flags & kTKInvalidateErase);
        return;
    }
    CombineUpdate(this, raw, 2);
    // The host has to record the damage too, since it paints this child. A native host is also
    // invalidated so that the system sends it a paint message.
    if (host && host != this) {
        CombineUpdate(host, raw, 2);
        RECT r = ToRect(raw);
        if (NativeType(host->context)) Invalidate(host->nativeWindow, &r, flags & kTKInvalidateErase);
    }
}

void TKcWindow::InvalidateRgn(WGLHRGN region, uint32_t erase)
{
    if (!Visible() || !region) return;
    if (!HasOwnContext() || NativeType(context)) {
        WGLRECT box{};
        // The native path passes on only the region's bounding box, so an L-shaped region repaints
        // its whole enclosing rectangle.
        WGLGetRgnBounds(region, &box);
        RECT r = ToRect(box);
        Invalidate(host ? host->nativeWindow : nativeWindow, &r, erase);
        return;
    }
    if (updateRegion) WGLCombineRgn(updateRegion, updateRegion, region, 2);
    if (host && host != this) {
        if (host->updateRegion) WGLCombineRgn(host->updateRegion, host->updateRegion, region, 2);
        if (NativeType(host->context)) {
            WGLRECT box{};
            WGLGetRgnBounds(region, &box);
            RECT r = ToRect(box);
            Invalidate(host->nativeWindow, &r, erase);
        }
    }
}

void TKcWindow::ValidateRect(const WGLRECT* rect)
{
    WGLRECT raw = rect ? ToRaw(this, *rect) : bounds;
    if (!HasOwnContext() || NativeType(context)) {
        RECT r = ToRect(raw);
        ::ValidateRect(host ? host->nativeWindow : nativeWindow, &r);
        return;
    }
    // The area is removed from the window and its host alike; left in the host, it would come back
    // to this child at the host's next paint.
    CombineUpdate(this, raw, 4);
    if (host && host != this) CombineUpdate(host, raw, 4);
}

void TKcWindow::UpdateNow()
{
    if (!Visible()) return;
    // A lightweight window cannot paint alone: its host paints, and reaches it from EndPaint. A
    // painter on a non-native device gets the event directly, as the system has no paint message
    // for it.
    TKcWindow* painter = Lightweight() && host ? host : this;
    if (painter->HasOwnContext() && painter->context && !NativeType(painter->context)) {
        TKEventRecord paintEvent(kTKEventPaint);
        TKWindowDispatchEvent(painter, &paintEvent);
        return;
    }
    UpdateWindow(painter->nativeWindow);
}

void TKcSysWindow::InvalidateRect(const WGLRECT* rect, uint32_t flags)
{
    if (Lightweight()) return TKcWindow::InvalidateRect(rect, flags);
    if (!Visible() || Closing() || !HasOwnContext()) return;
    // Unlike the base version, this takes the rectangle as device points without mapping, and null
    // means the whole client area from 0,0.
    WGLRECT r = rect ? *rect : WGLRECT{0, 0, width, height};
    if (NativeDevice()) {
        RECT nr = ToRect(r);
        Invalidate(nativeWindow, &nr, flags & kTKInvalidateErase);
        return;
    }
    // On a non-native device the damage is only recorded; no paint is triggered until something
    // such as UpdateNow dispatches one.
    CombineUpdate(this, r, 2);
}

void TKcSysWindow::InvalidateRgn(WGLHRGN region, uint32_t erase)
{
    if (Lightweight()) return TKcWindow::InvalidateRgn(region, erase);
    if (!Visible() || Closing() || !HasOwnContext() || !region) return;
    if (NativeDevice()) {
        WGLRECT box{};
        WGLGetRgnBounds(region, &box);
        RECT r = ToRect(box);
        Invalidate(nativeWindow, &r, erase);
        return;
    }
    if (updateRegion) WGLCombineRgn(updateRegion, updateRegion, region, 2);
}

void TKcSysWindow::ValidateRect(const WGLRECT* rect)
{
    if (Lightweight()) return TKcWindow::ValidateRect(rect);
    // Visibility is not tested here, unlike in the invalidating methods, so a hidden window's
    // damage can still be removed.
    if (!HasOwnContext()) return;
    WGLRECT r = rect ? *rect : WGLRECT{0, 0, width, height};
    if (NativeDevice()) {
        RECT nr = ToRect(r);
        ::ValidateRect(nativeWindow, &nr);
        return;
    }
    CombineUpdate(this, r, 4);
}

void TKcSysWindow::UpdateNow()
{
    if (Lightweight()) return TKcWindow::UpdateNow();
    if (!Visible()) return;
    if (HasOwnContext() && context && !NativeDevice()) {
        TKEventRecord paintEvent(kTKEventPaint);
        TKWindowDispatchEvent(this, &paintEvent);
        return;
    }
    UpdateWindow(nativeWindow);
}

void TKcWindow::Scroll(const WGLRECT* scroll, const WGLRECT* clip, int32_t dx, int32_t dy, uint16_t erase,
                       WGLHRGN update, WGLRECT* updateRect)
{
    bool own = HasOwnContext() && context;
    WGLRECT s{}, c{};
    const WGLRECT* sp = scroll;
    const WGLRECT* cp = clip;
    if (own && scroll) sp = &(s = ToRaw(this, *scroll));
    if (own && clip) cp = &(c = ToRaw(this, *clip));
    // The scroll acts on the host's native window, so without this limit a null rectangle would
    // scroll the host's whole client area instead of just this child.
    if (Lightweight() && !sp) sp = &bounds;
    RECT sr{}, cr{}, out{};
    if (sp) sr = ToRect(*sp);
    if (cp) cr = ToRect(*cp);
    // A caller that passes an update region receives the uncovered area in it and must invalidate
    // it itself; otherwise the system invalidates it.
    UINT flags = (update ? 0 : SW_INVALIDATE) | (erase == 1 ? SW_ERASE : 0);
    ScrollWindowEx(nativeWindow, dx, dy, sp ? &sr : nullptr, cp ? &cr : nullptr, 0, &out, flags);
    WGLRECT got = FromRect(out);
    if (update) WGLResetRgnRaw(update, &got, 0);
    if (!updateRect) return;
    // The uncovered rectangle comes back in device points, so for a window with its own context it
    // is mapped back to window units, the reverse of ToRaw.
    WGLPOINT points[2] = {{got.x1, got.y1}, {got.x2, got.y2}};
    if (own) WGLMapWinRawPts(context, points, 2, 1);
    *updateRect = {points[0].x, points[0].y, points[1].x, points[1].y};
}

void TKcSysWindow::Scroll(const WGLRECT* scroll, const WGLRECT* clip, int32_t dx, int32_t dy, uint16_t erase,
                          WGLHRGN update, WGLRECT* updateRect)
{
    if (Lightweight()) return TKcWindow::Scroll(scroll, clip, dx, dy, erase, update, updateRect);
    RECT sr{}, cr{}, out{};
    if (scroll) sr = ToRect(*scroll);
    if (clip) cr = ToRect(*clip);
    // Here a request for the update region also makes native child windows move with the contents.
    // The rectangle is returned in device points, without mapping.
    UINT flags = (update ? SW_SCROLLCHILDREN : SW_INVALIDATE) | (erase == 1 ? SW_ERASE : 0);
    ScrollWindowEx(nativeWindow, dx, dy, scroll ? &sr : nullptr, clip ? &cr : nullptr, 0, &out, flags);
    WGLRECT got = FromRect(out);
    if (update) WGLResetRgnRaw(update, &got, 0);
    if (updateRect) *updateRect = got;
}

void TKcWindow::GetScale(double* sx, double* sy)
{
    *sx = *sy = 0.0;
    // Without a context both scales stay 0, so a caller must check before dividing by them.
    if (!HasOwnContext() || !context) return;
    int32_t fx = 0, fy = 0;
    WGLGetGlobalScale(context, &fx, &fy, 0);
    *sx = fx / 65536.0;
    *sy = fy / 65536.0;
}

void TKcWindow::SetScale(uint32_t flags, double sx, double sy)
{
    if (!HasOwnContext() || !context) return;
    int32_t ex = 0, ey = 0;
    // The context reports the scale it really took, which may differ from the one asked for. The
    // children receive that effective scale so that they match this window.
    WGLSetGlobalScale(context, Fixed(sx), Fixed(sy), &ex, &ey, (flags & 0x8000) ? 2 : 1);
    double effectiveX = ex / 65536.0, effectiveY = ey / 65536.0;
    if (flags & 0x1)
        for (TKcWindow* child = TKWindowLastChild(this); child; child = child->prevSibling)
            child->SetScale(flags | 0x8000, effectiveX, effectiveY);
    // Bit 0x8000 is added for the children, so they get the rescale event while the window first
    // called does not, unless its caller set the bit. Descendants are rescaled before their parent
    // hears of it.
    if (flags & 0x8000) {
        TKEventRecord change(kTKEventFrameChange);
        change.target = this;
        change.frame.change = kTKChangeRescaled;
        change.frame.width = width;
        change.frame.height = height;
        TKWindowDispatchEvent(this, &change);
    }
    // Without a window region this does nothing, since InvalidateRgn returns at once on a null
    // region.
    if (flags & 0x2) InvalidateRgn(windowRegion, 0);
}

void TKInvalidateTree(TKcWindow* window, WGLHCTX, uint32_t erase)
{
    // The window itself is not invalidated, only its descendants. A hidden child ignores its own
    // invalidation, but the walk still goes down into its children.
    for (TKcWindow* child = window->firstChild; child; child = child->nextSibling) {
        WGLRECT all{0, 0, child->width, child->height};
        child->InvalidateRect(&all, erase ? uint32_t(kTKInvalidateErase) : 0u);
        TKInvalidateTree(child, child->context, erase);
    }
}

uint32_t TKPaintLightweightBackground(TKcWindow* window, TKEventRecord*)
{
    // Returning 0 tells the caller that nothing was painted, and 1 that the paint is done.
    if (!window->Lightweight()) return 0;
    // The pair is needed even for a plain background: BeginPaint sets the clip, and EndPaint
    // paints nested lightweight children over the background and resets the update region.
    WGLHCTX ctx = window->BeginPaint(nullptr);
    window->PaintBackground(ctx);
    window->EndPaint(ctx);
    return 1;
}
