// Lines and arrows: the arrowheads, their painting and bounds, element 83 and its record field.
#include "draw/drline.h"

#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drstreamfields.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmatrix.h"
#include "platform/gfx/wsm.h"

#include <algorithm>

namespace {

// Draws a line shape as its point list plus up to two arrowhead triangles, chosen by the bits of
// one byte. A head is never stored: ArrowheadPolygon works it out on each call from the
// transformed end points, the cached line width and the model's units. Paint and
// InflateByLineWidth both take their heads from it, so the bounds cover what is drawn. The byte
// follows the point level in the record, and saving and loading must keep that order.
constexpr uint32_t kGhostBits = 0x1088;
constexpr intptr_t kNoHeadsDash = 32;

}  // namespace

// With t {0,0}, p {100,0} and s 20, d is {20,0}: a, the apex, is {-10,0}, b is {10,10} and the
// third point {10,-10}.
DRArrowhead DRArrowheadTriangle(WGLPOINT t, WGLPOINT p, int32_t s)
{
    int32_t length = DRDistance(p, t);
    // Avoids a division by zero when the points coincide; d is then {0,0} and all three corners
    // fall on t.
    if (length == 0) length = 1;
    const WGLPOINT d{DRMulDiv(p.x - t.x, s, length), DRMulDiv(p.y - t.y, s, length)};
    DRArrowhead head;
    const WGLPOINT a{t.x - d.x / 2, t.y - d.y / 2};
    const WGLPOINT b{a.x + d.x - d.y / 2, a.y + d.y + d.x / 2};
    head.points[0] = a;
    head.points[1] = b;
    head.points[2] = {b.x + d.y, b.y - d.x};
    return head;
}

int32_t DRArrowheadSize(const DRcDrawObject* o)
{
    // A cached 3 means width 2, so at 20 units per point the size is (4 + 9) x 20 = 260. A cached
    // 0 is held at width 0 and gives 180.
    const int32_t width = std::max(0, o->lineWidth - 1);  // cached plus one
    const int32_t unit = o->model ? o->model->unitsPerPoint : 20;
    return (2 * width + 9) * unit;
}

void DRPaintArrowhead(DRcDrawObject* o, WGLHCTX ctx, const DRArrowhead& head)
{
    // A ghost's head is its outline in the ghost's own bits and its style's edge, whatever fill
    // and edge the context was left with.
    uint32_t mode = uint32_t(uint16_t(o->renderBits)) & ~WGL_FILL;
    // The polygon is drawn with WGL_STYLE_SELECTED, so the style is selected first and the calls
    // in the branch then adjust its fill and edge.
    WGLSetStyle(ctx, o->GetStyleId());
    if (!(mode & kGhostBits)) {
        // The automatic colour as lines take it, not as fills do.
        const uint32_t colour = WGLTranslateColor(ctx, uint32_t(o->GetStyleProperty(kWsmLineColor)));
        WGLSetFillPattern(ctx, 1);
        WGLSetFillFGColor(ctx, colour);
        WGLSetEdgeWidth(ctx, 0);
        mode = WGL_FILL;
    }
    WGLMATRIX saved;
    if (o->IsTransformed()) {
        WGLGetMatrix(ctx, &saved);
        WGLMATRIX identity;
        matClear(&identity);
        WGLSetMatrix(ctx, &identity);
    }
    WGLFastPolygon(ctx, reinterpret_cast<const WGLPOINTLIST*>(&head), mode, WGL_STYLE_SELECTED);
    // The same test as above, since saved is filled only for a transformed object. Putting the
    // matrix back leaves the context as the caller had it for whatever is painted next.
    if (o->IsTransformed()) WGLSetMatrix(ctx, &saved);
}

void DRTakeInArrowhead(const DRArrowhead& head, DRRect* r)
{
    for (const WGLPOINT& p : head.points) DRUnionRect({p.x, p.y, p.x, p.y}, r);
}

DRcLineShape::DRcLineShape(TKClassId kind, uint32_t count, uint16_t style, uint16_t mode)
    : DRcPointLine(kind, count, style, mode)
{
}

DRcDrawObject* DRcLineShape::Clone() const
{
    // Made with no points, which CopyPointsTo then supplies. A clone is allocated undoable, while
    // a ghost is unmanaged.
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcLineShape(kind, 0, style, 0);
    CopyPointsTo(copy);
    copy->arrowheads = arrowheads;
    return copy;
}

DRcDrawObject* DRcLineShape::MakeGhost()
{
    // A protected shape has no ghost, so callers must expect null.
    if (IsProtected()) return nullptr;
    auto* ghost = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kind, 0, style, 0);
    CopyPointsTo(ghost);
    ghost->arrowheads = arrowheads;
    DRMarkGhost(ghost, this);
    return ghost;
}

DRArrowhead DRcLineShape::ArrowheadPolygon(bool atEnd) const
{
    const WGLPOINTLIST* list = Points();
    const int32_t n = list->count;
    if (n < 2) {
        // An empty list gives {0,0}. Paint and InflateByLineWidth check for two points before they
        // ask for a head.
        const WGLPOINT only =
            n ? (IsTransformed() ? TransformPoint(list->points[0], true) : list->points[0]) : WGLPOINT{0, 0};
        return DRArrowheadTriangle(only, only, 0);
    }
    WGLPOINT tip = atEnd ? list->points[n - 1] : list->points[0];
    WGLPOINT neighbour = atEnd ? list->points[n - 2] : list->points[1];
    // The points are transformed before the triangle is built, so the head's size follows from the
    // line width alone and not from the transform.
    if (IsTransformed()) {
        tip = TransformPoint(tip, true);
        neighbour = TransformPoint(neighbour, true);
    }
    return DRArrowheadTriangle(tip, neighbour, DRArrowheadSize(this));
}

DRRect DRcLineShape::InflateByLineWidth(WGLHCTX ctx, const DRRect& r) const
{
    // Normalised first, so that the heads are united with a rectangle whose corners are in order.
    DRRect grown = DRNormalizeRect(r);
    if (Points()->count >= 2) {
        if (arrowheads & kDRArrowLast) DRTakeInArrowhead(ArrowheadPolygon(true), &grown);
        if (arrowheads & kDRArrowFirst) DRTakeInArrowhead(ArrowheadPolygon(false), &grown);
    }
    return DRcPointLine::InflateByLineWidth(ctx, grown);
}

intptr_t DRcLineShape::GetStyleProperty(uint16_t element)
{
    return element == kDRElemArrowheads ? arrowheads : DRcPointLine::GetStyleProperty(element);
}

intptr_t DRcLineShape::SetStyleProperty(uint16_t element, intptr_t value)
{
    if (element != kDRElemArrowheads) return DRcPointLine::SetStyleProperty(element, value);
    if (!(flags & kDRFlagEditable)) return 0;
    const uint8_t old = arrowheads;
    // Repainted on both sides of the change because the bounds depend on the arrowheads: the first
    // call covers the old heads, the second the new ones. The undo save has to come before the
    // write to keep the old byte.
    Repaint();
    TKUndoSaveByte(&arrowheads, UndoZone());
    // Other bits are dropped: a value of 6 is stored as 2, a head at the first point only.
    arrowheads = uint8_t(value & kDRArrowBoth);
    Repaint();
    return old;
}

void DRcLineShape::Paint(WGLHCTX ctx)
{
    DRcPointLine::Paint(ctx);
    // With fewer than two points there is no direction for a head to take. The heads are painted
    // after the line, over its ends.
    if (!arrowheads || Points()->count < 2 || GetStyleProperty(kWsmLineDash) == kNoHeadsDash) return;
    if (arrowheads & kDRArrowLast) DRPaintArrowhead(this, ctx, ArrowheadPolygon(true));
    if (arrowheads & kDRArrowFirst) DRPaintArrowhead(this, ctx, ArrowheadPolygon(false));
}

void DRcLineShape::SaveFields(DRStream* st)
{
    DRcPointLine::SaveFields(st);
    DRPutI32(st, arrowheads);
}

void DRcLineShape::LoadFields(DRStream* st, DRcDrawMViewDSet* model)
{
    DRcPointLine::LoadFields(st, model);
    // Written as a full 32-bit value; the mask keeps stray bits in a record out of the setting.
    arrowheads = uint8_t(DRGetI32(st) & kDRArrowBoth);
}
