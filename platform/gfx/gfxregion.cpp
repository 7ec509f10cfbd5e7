// Regions on Win32 regions in raw device units, and the clip region of a context.
#include "platform/gfx/gfx_internal.h"

#include <vector>

// Keeps Win32 regions in device pixels behind handles, each with the handle of the context it was
// made for. Logical rectangles are mapped through that context on the way in and mapped back when
// bounds are read, while the raw calls skip the mapping. A context holds its clip only as a region
// handle, which is looked up again when asked for.
GfxRegion::~GfxRegion()
{
    if (rgn) DeleteObject(rgn);
}

// A one pixel wide rectangle with both left and right set turns from 10..11 into 11..10, which
// SetTo then stores as empty.
WGLRECT GfxSided(WGLRECT r, uint32_t sides)
{
    if (sides & WGL_SIDE_LEFT) ++r.x1;
    if (sides & WGL_SIDE_TOP) ++r.y1;
    if (sides & WGL_SIDE_RIGHT) --r.x2;
    if (sides & WGL_SIDE_BOTTOM) --r.y2;
    return r;
}

namespace {

WGLRECT RawOf(const GfxContext* c, const WGLRECT& r, uint32_t mode)
{
    if (mode == 2 && c) return {r.x1 + c->offsetX, r.y1 + c->offsetY, r.x2 + c->offsetX, r.y2 + c->offsetY};
    return r;
}

// Reversed corners become an empty region here instead of being left to SetRectRgn to interpret.
void SetTo(HRGN rgn, const WGLRECT& r)
{
    if (r.x1 >= r.x2 || r.y1 >= r.y2)
        SetRectRgn(rgn, 0, 0, 0, 0);
    else
        SetRectRgn(rgn, r.x1, r.y1, r.x2, r.y2);
}

WGLHRGN Make(WGLHCTX ctx, const WGLRECT* raw)
{
    auto r = std::make_shared<GfxRegion>();
    r->rgn = CreateRectRgn(0, 0, 0, 0);
    r->context = ctx;
    if (raw) SetTo(r->rgn, *raw);
    return GfxRegions().Add(r);
}

}  // namespace

WGLHRGN WGLCreateRgn(WGLHCTX ctx, const WGLRECT* rect)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    if (!rect) return Make(ctx, nullptr);
    WGLRECT raw = GfxRectToDevice(*c, *rect);
    return Make(ctx, &raw);
}

WGLHRGN WGLCreateRgnRaw(WGLHCTX ctx, const WGLRECT* rect, uint32_t mode)
{
    // An unknown context is not refused, as device pixels need no mapping; mode 2 then adds no
    // offset.
    auto c = GfxContexts().Get(ctx);
    if (!rect) return Make(ctx, nullptr);
    WGLRECT raw = RawOf(c.get(), *rect, mode);
    return Make(ctx, &raw);
}

WGLHRGN WGLCreateFastPolyRgn(WGLHCTX ctx, const WGLPOINTLIST* list, uint32_t mode)
{
    auto c = GfxContexts().Get(ctx);
    // The negative count has to be caught before the cast to size_t, which would make it huge.
    if (!c || !list || list->count < 0 || list->count > 1000000) return 0;
    std::vector<POINT> pts(static_cast<size_t>(list->count));
    for (int32_t i = 0; i < list->count; ++i) {
        GfxPointD d = GfxToDevice(*c, list->points[i].x, list->points[i].y);
        pts[i] = {GfxRound(d.x), GfxRound(d.y)};
    }
    auto r = std::make_shared<GfxRegion>();
    r->context = ctx;
    // Fewer than three points enclose nothing and give a valid, empty region rather than a
    // failure.
    r->rgn = pts.size() >= 3 ? CreatePolygonRgn(pts.data(), list->count, mode == 2 ? WINDING : ALTERNATE)
                             : CreateRectRgn(0, 0, 0, 0);
    return r->rgn ? GfxRegions().Add(r) : 0;
}

uint32_t WGLDestroyRgn(WGLHRGN rgn) { return GfxRegions().Remove(rgn) ? kWglOk : kWglBadHandle; }

uint32_t WGLResetRgn(WGLHRGN rgn, const WGLRECT* rect, uint32_t edges)
{
    auto r = GfxRegions().Get(rgn);
    if (!r) return kWglBadHandle;
    auto c = GfxContexts().Get(r->context);
    // The region is emptied both for a null rectangle and for a context that is gone, but only the
    // first counts as success.
    if (!rect || !c) {
        SetRectRgn(r->rgn, 0, 0, 0, 0);
        return rect ? kWglBadHandle : kWglOk;
    }
    // The sides move after the mapping, so the step is one device pixel at any zoom.
    SetTo(r->rgn, GfxSided(GfxRectToDevice(*c, *rect), edges));
    return kWglOk;
}

uint32_t WGLResetRgnRaw(WGLHRGN rgn, const WGLRECT* rect, uint32_t mode)
{
    auto r = GfxRegions().Get(rgn);
    if (!r) return kWglBadHandle;
    if (!rect) {
        SetRectRgn(r->rgn, 0, 0, 0, 0);
        return kWglOk;
    }
    auto c = GfxContexts().Get(r->context);
    // The low two bits choose the units and bit 4 adds, so mode 6 adds a rectangle in window
    // pixels.
    WGLRECT raw = RawOf(c.get(), *rect, mode & 3);
    if (mode & 4) {
        if (raw.x1 < raw.x2 && raw.y1 < raw.y2) {
            HRGN add = CreateRectRgn(raw.x1, raw.y1, raw.x2, raw.y2);
            CombineRgn(r->rgn, r->rgn, add, RGN_OR);
            DeleteObject(add);
        }
    } else {
        SetTo(r->rgn, raw);
    }
    return kWglOk;
}

uint32_t WGLCombineRgn(WGLHRGN dst, WGLHRGN a, WGLHRGN b, uint32_t mode)
{
    auto d = GfxRegions().Get(dst), ra = GfxRegions().Get(a), rb = GfxRegions().Get(b);
    // Only the copy does without b; a is then passed in its place, since RGN_COPY ignores the
    // second source.
    if (!d || !ra || (!rb && mode != 5)) return 0;
    static const INT modes[6] = {0, RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY};
    if (mode < 1 || mode > 5) return 0;
    INT type = CombineRgn(d->rgn, ra->rgn, rb ? rb->rgn : ra->rgn, modes[mode]);
    // Both an empty result and a failed CombineRgn answer 0.
    return type == SIMPLEREGION || type == COMPLEXREGION ? 1 : 0;
}

uint32_t WGLEmptyRgn(WGLHRGN rgn)
{
    auto r = GfxRegions().Get(rgn);
    if (!r) return 1;
    RECT box;
    return GetRgnBox(r->rgn, &box) == NULLREGION ? 1 : 0;
}

uint32_t WGLGetRgnBounds(WGLHRGN rgn, WGLRECT* bounds)
{
    auto r = GfxRegions().Get(rgn);
    if (!r || !bounds) return kWglBadArgument;
    RECT box;
    if (GetRgnBox(r->rgn, &box) == NULLREGION) {
        *bounds = {0, 0, 0, 0};
        return kWglOk;
    }
    // If the region's context no longer exists, the bounds come back in device pixels.
    auto c = GfxContexts().Get(r->context);
    WGLRECT raw{box.left, box.top, box.right, box.bottom};
    *bounds = c ? GfxRectToLogical(*c, raw) : raw;
    return kWglOk;
}

uint32_t WGLSetClipRgn(WGLHCTX ctx, WGLHRGN rgn)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    c->clip = rgn;
    return kWglOk;
}

WGLHRGN WGLGetClipRgn(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    // A clip region that has been destroyed meanwhile is reported as no clip.
    if (!c || !GfxRegions().Get(c->clip)) return 0;
    return c->clip;
}
