// Rectangles: the rounded outline, the rounded flag, painting.
#include "draw/drrectangle.h"

#include "draw/drgeometry.h"
#include "draw/drstreamfields.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxdraw.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Paints a rectangle from one of two shapes picked by the rounded flag. The rounded shape is
// cached: painting asks for the outline, which is rebuilt when the bounds differ from those it was
// last made for. Showing the frame turns the flag off again, and saving and loading handle it
// after the base fields, in the same order.
constexpr int32_t kCornerPoints = kDRRoundedPoints / 4;

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

DRcRectangle::DRcRectangle(const DRRect& inner, bool rounded, uint16_t mode)
    : DRcFramedObject(kDRRectangleKind, inner, nullptr, kDRStyleDefault, mode), rounded(rounded ? 1 : 0)
{
}

DRcDrawObject* DRcRectangle::Clone() const
{
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcRectangle(bounds, rounded, 0);
    CopyFramedTo(copy);
    return copy;
}

void DRcRectangle::SetRounded(bool on)
{
    if (!(flags & kDRFlagEditable)) return;
    // The old value is recorded before it is overwritten, since undo restores what was saved here.
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&rounded), UndoZone());
    rounded = on ? 1 : 0;
    if (UndoZone()) TKUndoSaveWord(&flags, UndoZone());
    if (on)
        flags &= ~kDRFlagHitsInside;
    else
        flags |= kDRFlagHitsInside;
}

void DRcRectangle::SetValue(uint32_t id, int32_t value, uint16_t zone)
{
    DRcFramedObject::SetValue(id, value, zone);
    if (id == kDRValueFrameShown && value && rounded) SetRounded(false);
}

void DRRoundedOutline(const DRRect& r, WGLPOINT* p)
{
    // Subtracting in 64 bits keeps far-apart coordinates from overflowing; 800 by 400 gives g =
    // 50.
    const int32_t g =
        int32_t(std::min(std::abs(int64_t(r.right) - r.left), std::abs(int64_t(r.bottom) - r.top)) / 8);
    DRQuarterArcPoints({r.left, r.top + g}, {r.left + g, r.top}, {r.left + g, r.top + g}, p, kCornerPoints);
    // The other corners mirror the first about the centre lines.
    const int64_t sx = int64_t(r.left) + r.right, sy = int64_t(r.top) + r.bottom;
    // The reversed indices keep the points in order around the shape. With 800 by 400 at the
    // origin, p[0] = (0, 50) yields p[49] = (800, 50), p[50] = (800, 350) and p[99] = (0, 350).
    for (int32_t i = 0; i < kCornerPoints; ++i) {
        const WGLPOINT q = p[i];
        p[2 * kCornerPoints - 1 - i] = {int32_t(sx - q.x), q.y};
        p[2 * kCornerPoints + i] = {int32_t(sx - q.x), int32_t(sy - q.y)};
        p[kDRRoundedPoints - 1 - i] = {q.x, int32_t(sy - q.y)};
    }
}

const WGLPOINT* DRcRectangle::Outline()
{
    const DRRect b = GetBounds(true);
    // The made flag matters for a rectangle whose bounds are all zero: they equal the initial
    // outlineOf_ before any point is computed.
    if (!outlineMade_ || b.left != outlineOf_.left || b.top != outlineOf_.top ||
        b.right != outlineOf_.right || b.bottom != outlineOf_.bottom) {
        DRRoundedOutline(b, outline_.points);
        outlineOf_ = b;
        outlineMade_ = true;
    }
    return outline_.points;
}

void DRcRectangle::Paint(WGLHCTX ctx)
{
    const uint32_t bits = uint32_t(uint16_t(renderBits));
    if (rounded) {
        // Called for its refresh of outline_; the polygon call needs the count in front of the
        // points.
        Outline();
        WGLFastPolygon(ctx, reinterpret_cast<const WGLPOINTLIST*>(&outline_), bits, GetStyleId());
        return;
    }
    const WGLRECT inner = AsRect(GetInnerRect());
    WGLRect(ctx, &inner, bits, GetStyleId());
    PaintFrame(ctx);
}

void DRcRectangle::SaveFields(DRStream* st)
{
    DRcFramedObject::SaveFields(st);
    DRPutI16(st, rounded);
}

void DRcRectangle::LoadFields(DRStream* st, DRcDrawMViewDSet* model)
{
    DRcFramedObject::LoadFields(st, model);
    rounded = DRGetI16(st) ? 1 : 0;
}
