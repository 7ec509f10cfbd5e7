// Ellipses and arcs: their outlines, painting, bounds and the arc's arrowheads.
#include "draw/drellipse.h"

#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drstreamfields.h"
#include "draw/drview.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxdraw.h"

#include <cstring>
#include <vector>

namespace {

// Any one of these render bits keeps DRcArc::Paint from filling the wedge; the curve and
// arrowheads are still painted.
constexpr uint32_t kGhostBits = 0x1088;
// kDREllipsePoints has to be a multiple of 4, or the mirrored quarters would leave a gap in the
// outline.
constexpr int32_t kQuarterPoints = kDREllipsePoints / 4;

bool Same(const DRRect& a, const DRRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// TransformPoints gets a writable array, so it works on a copy: callers pass cached outlines,
// which must stay untransformed.
DRRect BoxAfter(const DRcDrawObject* o, const WGLPOINT* points, int32_t n, bool parents)
{
    std::vector<WGLPOINT> copy(points, points + n);
    return o->TransformPoints(copy.data(), n, parents);
}

void RepaintOf(const DRcDrawObject* o)
{
    if ((o->flags & kDRFlagDrawn) && o->model) DRModelInvalidateViews(o->model);
}

}  // namespace

// Only the quarter from the left middle to the top middle is computed. Bounds 0,0,100,60 give the
// centre (50,30); the sums are taken in 64 bits so that large coordinates cannot overflow.
void DREllipseOutline(const DRRect& bounds, WGLPOINT* p)
{
    const DRRect r = DRNormalizeRect(bounds);
    const auto cx = int32_t((int64_t(r.left) + r.right) / 2), cy = int32_t((int64_t(r.top) + r.bottom) / 2);
    DRQuarterArcPoints({r.left, cy}, {cx, r.top}, {cx, cy}, p, kQuarterPoints);
    // The other quarters mirror the first about the centre lines.
    const int64_t sx = 2 * int64_t(cx), sy = 2 * int64_t(cy);
    // The second and fourth quarters are filled backwards so that the outline runs round in one
    // direction. With the centre (50,30), a point (0,30) at i = 0 is mirrored to (100,30) on both
    // sides of the middle and to (0,30) in the last place.
    for (int32_t i = 0; i < kQuarterPoints; ++i) {
        const WGLPOINT q = p[i];
        p[2 * kQuarterPoints - 1 - i] = {int32_t(sx - q.x), q.y};
        p[2 * kQuarterPoints + i] = {int32_t(sx - q.x), int32_t(sy - q.y)};
        p[kDREllipsePoints - 1 - i] = {q.x, int32_t(sy - q.y)};
    }
}

// The rectangle is not normalized, because the order of its corners decides which way the arc
// bulges. With left 100, top 0, right 0, bottom 60 the ends are swapped: the curve runs from
// (0,60) to (100,0) about (100,60). The buffer needs kDRArcCurvePoints + 1 places.
void DRArcOutline(const DRRect& r, WGLPOINT* p)
{
    const WGLPOINT first{r.left, r.top}, second{r.right, r.bottom}, centre{r.left, r.bottom};
    if (r.right >= r.left)
        DRQuarterArcPoints(first, second, centre, p, kDRArcCurvePoints);
    else
        DRQuarterArcPoints(second, first, centre, p, kDRArcCurvePoints);
    p[kDRArcCurvePoints] = centre;
}

// --- Ellipse ---

DRcEllipse::DRcEllipse(const DRRect& bounds, uint16_t mode) : DRcDrawObject(kDREllipseKind, bounds, mode) {}

DRcDrawObject* DRcEllipse::Clone() const
{
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcEllipse(bounds, 0);
    CopyLevelsTo(copy);
    return copy;
}

// A protected ellipse has no ghost, so callers must expect null.
DRcDrawObject* DRcEllipse::MakeGhost()
{
    if (IsProtected()) return nullptr;
    auto* ghost = new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse(bounds, 0);
    CopyLevelsTo(ghost);
    DRMarkGhost(ghost, this);
    return ghost;
}

// The outline is remade only when the bounds differ from those it was made for. The pointer leads
// into the object: it dies with it, and its points change at a later call after a resize.
const WGLPOINTLIST* DRcEllipse::Outline() const
{
    const DRRect b = GetBounds(true);
    if (!outlineMade_ || !Same(b, outlineOf_)) {
        DREllipseOutline(b, outline_.points);
        outlineOf_ = b;
        outlineMade_ = true;
    }
    return reinterpret_cast<const WGLPOINTLIST*>(&outline_);
}

// Boxing the transformed outline is tighter than boxing the transformed rectangle: a circle 100
// across turned by 45 degrees stays about 100 wide, where its rectangle's corners would span 141.
DRRect DRcEllipse::GetTransformedBounds(bool parents) const
{
    if (!IsTransformed()) return DRcDrawObject::GetTransformedBounds(parents);
    const WGLPOINTLIST* o = Outline();
    return BoxAfter(this, o->points, o->count, parents);
}

void DRcEllipse::Paint(WGLHCTX ctx)
{
    WGLFastPolygon(ctx, Outline(), uint32_t(uint16_t(renderBits)), GetStyleId());
}

// --- Arc ---

DRcArc::DRcArc(const DRRect& bounds, uint16_t mode) : DRcDrawObject(kDRArcKind, bounds, mode) {}

DRcDrawObject* DRcArc::Clone() const
{
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcArc(bounds, 0);
    CopyLevelsTo(copy);
    // The arrowheads are carried over by hand here and in MakeGhost; a new field of the arc needs
    // the same in both.
    copy->arrowheads = arrowheads;
    return copy;
}

DRcDrawObject* DRcArc::MakeGhost()
{
    if (IsProtected()) return nullptr;
    auto* ghost = new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc(bounds, 0);
    CopyLevelsTo(ghost);
    ghost->arrowheads = arrowheads;
    DRMarkGhost(ghost, this);
    return ghost;
}

const WGLPOINTLIST* DRcArc::Wedge() const
{
    if (!wedgeMade_ || !Same(bounds, wedgeOf_)) {
        DRArcOutline(bounds, wedge_.points);
        wedgeOf_ = bounds;
        wedgeMade_ = true;
    }
    return reinterpret_cast<const WGLPOINTLIST*>(&wedge_);
}

DRRect DRcArc::GetTransformedBounds(bool parents) const
{
    if (IsTransformed()) {
        const WGLPOINTLIST* w = Wedge();
        return BoxAfter(this, w->points, w->count, parents);
    }
    // An untransformed ghost answers its raw bounds, whose corners may be in reversed order.
    if (flags & kDRFlagGhost) return bounds;
    return DRcDrawObject::GetTransformedBounds(parents);
}

DRArrowhead DRcArc::ArrowheadPolygon(bool atEnd) const
{
    WGLPOINT tip = atEnd ? WGLPOINT{bounds.right, bounds.bottom} : WGLPOINT{bounds.left, bounds.top};
    // This corner lies on the tangents of both ends, so one point gives the direction of either
    // arrowhead. For bounds 0,0,100,60 the last tip (100,60) points away from (100,0), the first
    // tip (0,0) away from the same corner.
    WGLPOINT from{bounds.right, bounds.top};
    // Tip and direction are transformed before the triangle is built, so its size comes from
    // DRArrowheadSize and not from the transformation.
    if (IsTransformed()) {
        tip = TransformPoint(tip, true);
        from = TransformPoint(from, true);
    }
    return DRArrowheadTriangle(tip, from, DRArrowheadSize(this));
}

DRRect DRcArc::InflateByLineWidth(WGLHCTX ctx, const DRRect& r) const
{
    // Normalized first because an arc's bounds may be flipped; the arrowheads are taken in before
    // the line width is added.
    DRRect grown = DRNormalizeRect(r);
    if (arrowheads & kDRArrowLast) DRTakeInArrowhead(ArrowheadPolygon(true), &grown);
    if (arrowheads & kDRArrowFirst) DRTakeInArrowhead(ArrowheadPolygon(false), &grown);
    return DRcDrawObject::InflateByLineWidth(ctx, grown);
}

intptr_t DRcArc::GetStyleProperty(uint16_t element)
{
    return element == kDRElemArrowheads ? arrowheads : DRcDrawObject::GetStyleProperty(element);
}

intptr_t DRcArc::SetStyleProperty(uint16_t element, intptr_t value)
{
    if (element != kDRElemArrowheads) return DRcDrawObject::SetStyleProperty(element, value);
    // The 0 for a refused change is also the answer when the arc had no arrowheads before.
    if (!(flags & kDRFlagEditable)) return 0;
    const uint8_t old = arrowheads;
    RepaintOf(this);
    // The old byte must be logged before the assignment, or undo would restore the new value.
    TKUndoSaveByte(&arrowheads, UndoZone());
    arrowheads = uint8_t(value & kDRArrowBoth);
    RepaintOf(this);
    return old;
}

void DRcArc::Paint(WGLHCTX ctx)
{
    const uint32_t bits = uint32_t(uint16_t(renderBits));
    const uint16_t id = GetStyleId();
    const WGLPOINTLIST* wedge = Wedge();
    // The wedge is filled without an edge, so its two straight sides get no line; the curve is
    // drawn over it afterwards.
    if ((flags & kDRFlagFilled) && !(bits & kGhostBits)) WGLFastPolygon(ctx, wedge, WGL_FILL, id);
    // The curve alone: the wedge's points without the centre.
    struct {
        // Count first, then the points, as the cast to WGLPOINTLIST below relies on.
        int32_t count = kDRArcCurvePoints;
        WGLPOINT points[kDRArcCurvePoints];
    } curve;
    std::memcpy(curve.points, wedge->points, sizeof curve.points);
    WGLFastPolyline(ctx, reinterpret_cast<const WGLPOINTLIST*>(&curve), bits, id);
    if (arrowheads & kDRArrowLast) DRPaintArrowhead(this, ctx, ArrowheadPolygon(true));
    if (arrowheads & kDRArrowFirst) DRPaintArrowhead(this, ctx, ArrowheadPolygon(false));
}

void DRcArc::SaveFields(DRStream* st)
{
    DRSaveRectFields(this, st);
    DRPutI32(st, arrowheads);
}

void DRcArc::LoadFields(DRStream* st, DRcDrawMViewDSet* model)
{
    DRLoadRectFields(this, st, model);
    // Read in the order SaveFields writes; the mask drops bits that are not arrowheads, as
    // SetStyleProperty does.
    arrowheads = uint8_t(DRGetI32(st) & kDRArrowBoth);
}
