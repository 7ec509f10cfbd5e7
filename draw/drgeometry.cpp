// Geometry of drawn objects: the plain routines, the transform as a matrix of the graphics
// library, transformed bounds and handle points, hit and rectangle tests.
#include "draw/drgeometry.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxmatrix.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

constexpr double kQuarter = 1.57079632679;
// Both tables are indexed by the handle numbers of GetHandlePoint, which run clockwise from 0 at
// the top middle to 7 at the top left. A renumbering there has to be carried into both.
constexpr uint32_t kMirrorAcross[8] = {0, 7, 6, 5, 4, 3, 2, 1};
constexpr uint32_t kMirrorUpDown[8] = {4, 3, 2, 1, 0, 7, 6, 5};

// The middle of two coordinates, one more when their distance is odd.
int32_t Centre(int32_t a, int32_t b)
{
    // The sum is taken in 64 bits, so two large coordinates cannot overflow. For 10 and 13 the sum
    // 23 halves to 11 and the odd distance 3 adds one, giving 12, where Middle gives 11.
    int64_t sum = int64_t(a) + b;
    return int32_t(sum / 2 + ((int64_t(b) - a) % 2 != 0 ? 1 : 0));
}

int32_t Middle(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

DRRect BoxOf(const WGLPOINT* p, int32_t count)
{
    // Reads p[0] before the loop, so the count must be at least 1; TransformPoints checks that for
    // its callers.
    DRRect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int32_t i = 1; i < count; ++i)
        r = {std::min(r.left, p[i].x), std::min(r.top, p[i].y), std::max(r.right, p[i].x),
             std::max(r.bottom, p[i].y)};
    return r;
}

}  // namespace

DRRect DRNormalizeRect(const DRRect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

void DRUnionRect(const DRRect& a, DRRect* b)
{
    *b = {std::min(a.left, b->left), std::min(a.top, b->top), std::max(a.right, b->right),
          std::max(a.bottom, b->bottom)};
}

bool DRPointInRect(WGLPOINT p, const DRRect& r)
{
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

int32_t DRMulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0) return 0;
    // Two 32-bit factors fit a 64-bit product, but the quotient may not fit the result: 2147483647
    // x 2 / 1 comes out as 2147483647.
    int64_t v = int64_t(a) * b / c;
    return int32_t(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t DRDistance(WGLPOINT p, WGLPOINT q)
{
    double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    return int32_t(std::trunc(std::sqrt(dx * dx + dy * dy)));
}

void DRQuarterArcPoints(WGLPOINT p1, WGLPOINT p2, WGLPOINT c, WGLPOINT* points, int32_t n)
{
    assert(n >= 2);
    // Each radius is the longer of the two offsets from the centre and keeps its sign, which
    // selects the quadrant. About (0, 0), the points (100, 0) and (0, 50) give rx 100 and ry 50 in
    // either order.
    int32_t rx = std::abs(p2.x - c.x) > std::abs(p1.x - c.x) ? p2.x - c.x : p1.x - c.x;
    int32_t ry = std::abs(p2.y - c.y) > std::abs(p1.y - c.y) ? p2.y - c.y : p1.y - c.y;
    double step = kQuarter / (n - 1);
    // Angle 0 is the end above or below the centre, a quarter turn the end beside it. Starting at
    // the side when rx is negative makes x run from left to right in every quadrant. Radii 100 and
    // 50 about (0, 0) give, for n = 3, (0, 50), (70, 35) and (100, 0).
    double angle = rx >= 0 ? 0.0 : kQuarter;
    if (rx < 0) step = -step;
    for (int32_t i = 0; i < n; ++i, angle += step)
        points[i] = {int32_t(c.x + std::sin(angle) * rx), int32_t(c.y + std::cos(angle) * ry)};
}

WGLPOINT DRDeviceUnit(WGLHCTX ctx)
{
    if (!ctx) return {256, 256};
    WGLRECT r{0, 0, 1, 1};
    // Taking the size of a mapped unit rectangle cancels the context's origin and leaves the
    // scale.
    WGLMapRect(ctx, &r, WGL_MAP_TO_LOGICAL);
    return {r.x2 - r.x1, r.y2 - r.y1};
}

DRRect DRInflateRect(WGLHCTX ctx, int32_t width, const DRRect& r)
{
    WGLPOINT u = DRDeviceUnit(ctx);
    int32_t w = width ? width : 1;
    DRRect n = DRNormalizeRect(r);
    return {n.left - w * u.x, n.top - w * u.y, n.right + w * u.x, n.bottom + w * u.y};
}

DRRect DRDeflateRect(WGLHCTX ctx, int32_t width, const DRRect& r)
{
    WGLPOINT u = DRDeviceUnit(ctx);
    int32_t w = width ? width : 1;
    DRRect n = DRNormalizeRect(r);
    return {n.left + w * u.x, n.top + w * u.y, n.right - w * u.x, n.bottom - w * u.y};
}

uint32_t DRMirrorHandle(uint32_t handle, bool horizontally, bool vertically)
{
    if (handle > 7) return handle;
    if (horizontally) handle = kMirrorAcross[handle];
    // Works on the result of the first lookup, so a drag across both edges composes: top right 1
    // becomes 7, then bottom left 5.
    if (vertically) handle = kMirrorUpDown[handle];
    return handle;
}

bool DRHitAccepts(uint32_t raw, uint32_t tolerance, uint16_t* distance)
{
    *distance = uint16_t(std::min<uint32_t>(raw, 0x7FFF));
    // Compares raw rather than a 16-bit value: 65541 cut to 16 bits would read as 5 and pass a
    // tolerance of 60.
    return raw <= tolerance;
}

void DRcDrawObject::BuildMatrix(WGLMATRIX* m, bool) const
{
    // The steps take effect in the order they are added: turn and flip about the rotation centre,
    // scale about the scale origin, then move. A change here needs its counterpart in
    // BuildInverseMatrix. The flag argument has no effect in either.
    const WGLPOINT c = rotationCentre, o = scaleOrigin, t = translation;
    if (rotation || flipBits) {
        matTranslate(m, -double(c.x), -double(c.y));
        if (rotation) matRotate(m, rotation);
        if (flipBits) matScale(m, flipBits & 1 ? -1.0 : 1.0, flipBits & 2 ? -1.0 : 1.0);
        matTranslate(m, c.x, c.y);
    }
    if (scaleX != 1.0 || scaleY != 1.0) {
        matTranslate(m, -double(o.x), -double(o.y));
        matScale(m, scaleX, scaleY);
        matTranslate(m, o.x, o.y);
    }
    if (t.x || t.y) matTranslate(m, t.x, t.y);
}

void DRcDrawObject::BuildInverseMatrix(WGLMATRIX* m, bool) const
{
    const WGLPOINT c = rotationCentre, o = scaleOrigin, t = translation;
    // Undoes the steps of BuildMatrix last to first. Both scale factors must be non-zero, since
    // their reciprocals are used; a flip is its own inverse.
    if (t.x || t.y) matTranslate(m, -double(t.x), -double(t.y));
    if (scaleX != 1.0 || scaleY != 1.0) {
        matTranslate(m, -double(o.x), -double(o.y));
        matScale(m, 1.0 / scaleX, 1.0 / scaleY);
        matTranslate(m, o.x, o.y);
    }
    if (rotation || flipBits) {
        matTranslate(m, -double(c.x), -double(c.y));
        if (flipBits) matScale(m, flipBits & 1 ? -1.0 : 1.0, flipBits & 2 ? -1.0 : 1.0);
        if (rotation) matRotate(m, -rotation);
        matTranslate(m, c.x, c.y);
    }
}

WGLPOINT DRcDrawObject::TransformPoint(WGLPOINT p, bool parents) const
{
    WGLMATRIX m;
    matClear(&m);
    BuildMatrix(&m, parents);
    matApply(&m, &p, 1);
    return p;
}

WGLPOINT DRcDrawObject::InverseTransformPoint(WGLPOINT p, bool parents) const
{
    WGLMATRIX m;
    matClear(&m);
    BuildInverseMatrix(&m, parents);
    matApply(&m, &p, 1);
    return p;
}

DRRect DRcDrawObject::TransformPoints(WGLPOINT* points, int32_t count, bool parents) const
{
    WGLMATRIX m;
    matClear(&m);
    BuildMatrix(&m, parents);
    matApply(&m, points, count);
    // The points have been changed in place by now; with a count of 0 there is no box to take and
    // the result is all zeros.
    return count > 0 ? BoxOf(points, count) : DRRect{0, 0, 0, 0};
}

DRRect DRcDrawObject::TransformRect(const DRRect& r, bool parents) const
{
    // All four corners are needed: when a square is turned by 45 degrees, its top left and bottom
    // right corners end up one above the other, and a box over those two alone would have no
    // width.
    WGLPOINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    return TransformPoints(corners, 4, parents);
}

DRRect DRcDrawObject::TransformRectKeepSize(const DRRect& r, bool parents) const
{
    WGLPOINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    DRRect box = TransformPoints(corners, 4, parents);
    // TransformPoints has overwritten the corners, so these are the lengths of the transformed
    // sides. A 200 by 100 rectangle turned by 90 degrees has a box of 100 by 200 but still comes
    // back 200 by 100, about the same middle.
    int32_t w = DRDistance(corners[0], corners[1]), h = DRDistance(corners[0], corners[3]);
    int32_t cx = Middle(box.left, box.right), cy = Middle(box.top, box.bottom);
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

DRRect DRcDrawObject::GetTransformedBounds(bool parents) const
{
    DRRect b = GetBounds(false);
    return IsTransformed() ? TransformRect(b, parents) : DRNormalizeRect(b);
}

void DRcDrawObject::SetScaleOrigin()
{
    // Once the object is scaled its origin stays put, because the matrix scales about it and
    // moving it would shift the object.
    if (scaleX == 1.0 && scaleY == 1.0) {
        DRRect b = GetBounds(false);
        if (UndoZone()) TKUndoSaveBlock(&scaleOrigin, sizeof scaleOrigin, true);
        scaleOrigin = {b.left, b.top};
    }
    flags |= kDRFlagGeometryDirty;
}

void DRcDrawObject::SetRotationCentre()
{
    // The centre is likewise kept while the object is turned, so Rotate has to call this before it
    // changes the angle.
    if (rotation == 0) {
        DRRect b = GetBounds(false);
        if (UndoZone()) TKUndoSaveBlock(&rotationCentre, sizeof rotationCentre, true);
        rotationCentre = {Centre(b.left, b.right), Centre(b.top, b.bottom)};
    }
    flags |= kDRFlagGeometryDirty;
}

void DRcDrawObject::Offset(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0) return;
    if (UndoZone()) TKUndoSaveBlock(&translation, sizeof translation, true);
    translation = {translation.x + dx, translation.y + dy};
    SetFlag(kDRFlagTransformed, true);
    flags |= kDRFlagGeometryDirty;
}

void DRcDrawObject::Rotate(int32_t tenths)
{
    // The angle replaces the old one rather than adding to it, so repeating the current angle does
    // nothing.
    if (!(flags & kDRFlagEditable) || rotation == tenths) return;
    SetRotationCentre();
    DRRect before = GetTransformedBounds(true);
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&rotation), UndoZone());
    rotation = tenths;
    SetFlag(kDRFlagTransformed, true);
    DRRect after = GetTransformedBounds(true);
    // Scaling follows the turn and has its own origin, so the middle may drift; the difference is
    // moved back. A middle at x 500 before and 480 after gives an offset of 20.
    Offset(Middle(before.left, before.right) - Middle(after.left, after.right),
           Middle(before.top, before.bottom) - Middle(after.top, after.bottom));
    flags |= kDRFlagGeometryDirty;
    UpdateAnchors(UndoZone());
}

void DRcDrawObject::Scale(double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0) return;
    if (UndoZone()) {
        TKUndoSaveBlock(&scaleX, sizeof scaleX, true);
        TKUndoSaveBlock(&scaleY, sizeof scaleY, true);
    }
    // Taken before anything changes, so that the final Offset can bring the object's origin back
    // to where it was.
    WGLPOINT p0 = GetOrigin();
    // Must precede the new factors, because the scale origin is set only while both are 1.0.
    // Factors accumulate: 2.0 followed by 1.5 leaves 3.0.
    SetScaleOrigin();
    scaleX *= sx;
    scaleY *= sy;
    SetFlag(kDRFlagTransformed, true);
    flags |= kDRFlagGeometryDirty;
    WGLPOINT p1 = GetOrigin();
    Offset(p0.x - p1.x, p0.y - p1.y);
}

void DRcDrawObject::Flip(bool horizontal, bool vertical)
{
    // Each request toggles its bit: with the horizontal bit already set, asking for both gives 1 ^
    // 1 ^ 2 = 2, vertical alone.
    uint32_t bits = flipBits ^ (horizontal ? 1u : 0u) ^ (vertical ? 2u : 0u);
    if (bits == flipBits || !(flags & kDRFlagEditable)) return;
    TKUndoSaveWord(&flipBits, UndoZone());
    SetRotationCentre();
    flipBits = bits;
    SetFlag(kDRFlagTransformed, true);
    flags |= kDRFlagGeometryDirty;
}

void DRcDrawObject::ResetTransform()
{
    if (UndoZone()) {
        TKUndoSaveBlock(&scaleX, sizeof scaleX, true);
        TKUndoSaveBlock(&scaleY, sizeof scaleY, true);
        TKUndoSaveBlock(&translation, sizeof translation, true);
        TKUndoSaveBlock(&scaleOrigin, sizeof scaleOrigin, true);
        TKUndoSaveBlock(&rotationCentre, sizeof rotationCentre, true);
    }
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&rotation), UndoZone());
    TKUndoSaveWord(&flipBits, UndoZone());
    scaleX = scaleY = 1.0;
    translation = scaleOrigin = rotationCentre = {0, 0};
    rotation = 0;
    flipBits = 0;
    SetFlag(kDRFlagTransformed, false);
    flags |= kDRFlagGeometryDirty;
}

void DRcDrawObject::ApplyTransform(bool horizontal, bool vertical, int32_t tenths, double sx, double sy,
                                   WGLPOINT offset)
{
    // Flip toggles and Scale multiplies, so both need a neutral start. The calls follow the order
    // of BuildMatrix, and the last Offset adds to the corrections that Rotate and Scale have made.
    ResetTransform();
    Rotate(tenths);
    Flip(horizontal, vertical);
    Scale(sx, sy);
    Offset(offset.x, offset.y);
}

WGLPOINT DRcDrawObject::GetHandlePoint(uint32_t handle) const
{
    DRRect b = DRNormalizeRect(GetTransformedBounds(true));
    int32_t mx = Middle(b.left, b.right), my = Middle(b.top, b.bottom);
    switch (handle) {
    case 0:
        return {mx, b.top};
    case 1:
        return {b.right, b.top};
    case 2:
        return {b.right, my};
    case 3:
        return {b.right, b.bottom};
    case 4:
        return {mx, b.bottom};
    case 5:
        return {b.left, b.bottom};
    case 6:
        return {b.left, my};
    case 7:
        return {b.left, b.top};
    default:
        return {mx, my};
    }
}

DRRect DRcDrawObject::InflateByLineWidth(WGLHCTX ctx, const DRRect& r) const
{
    return DRInflateRect(ctx, lineWidth, r);
}

DRRect DRcDrawObject::DeflateByLineWidth(WGLHCTX ctx, const DRRect& r) const
{
    return DRDeflateRect(ctx, lineWidth, r);
}

void DRcDrawObject::Draw(WGLHCTX ctx)
{
    if (!IsVisible()) return;
    WGLMATRIX saved;
    WGLGetMatrix(ctx, &saved);
    if (IsTransformed()) {
        WGLMATRIX m;
        matClear(&m);
        BuildMatrix(&m, true);
        WGLPushMatrix(ctx, &m);
    }
    Paint(ctx);
    if (IsTransformed()) WGLSetMatrix(ctx, &saved);
    flags &= ~kDRFlagGeometryDirty;
}

DRcDrawObject* DRcDrawObject::HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view)
{
    if (!IsVisible()) return nullptr;
    uint32_t t = 3u * (model ? model->unitsPerPoint : 20u);
    DRRect r = InflateByLineWidth(view, GetTransformedBounds(true));
    r = {r.left - int32_t(t), r.top - int32_t(t), r.right + int32_t(t), r.bottom + int32_t(t)};
    // One more than the tolerance, so a point outside the widened box is a miss without any
    // drawing.
    uint32_t raw = t + 1;
    if (DRPointInRect(point, r)) {
        constexpr uint32_t inside = kDRFlagFilled | kDRFlagHitsInside;
        if ((flags & inside) == inside) {
            raw = 0;
        } else {
            WGLSetMemPixmapBits(hitContext, nullptr);
            Draw(hitContext);
            raw = WGLHitTest(hitContext);
        }
    }
    return DRHitAccepts(raw, t, distance) ? this : nullptr;
}

bool DRcDrawObject::InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force)
{
    if (!IsVisible()) return false;
    if (!force && !IsSelectableAlone() && !(flags & kDRFlagInRectAlways)) return false;
    DRRect b = InflateByLineWidth(view, GetTransformedBounds(true));
    // The comparisons are strict: rectangles that merely share an edge do not intersect, whereas
    // the containment test below accepts shared edges.
    if (intersect)
        return std::max(b.left, r.left) < std::min(b.right, r.right) &&
               std::max(b.top, r.top) < std::min(b.bottom, r.bottom);
    return DRPointInRect({b.left, b.top}, r) && DRPointInRect({b.right, b.bottom}, r);
}

bool DRcDrawObject::IsInCellRect(const DRRect& r) const
{
    if (!IsSelectableAlone() || anchoring >= kDRFree) return false;
    DRRect b = GetTransformedBounds(true);
    // A move-only object counts by its top left corner alone; the others need the bottom right
    // corner inside as well.
    return DRPointInRect({b.left, b.top}, r) &&
           (anchoring == kDRMoveOnly || DRPointInRect({b.right, b.bottom}, r));
}
