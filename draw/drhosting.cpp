// The hosting level: every change of geometry lays the live parts out again; they are never
// drawn rotated.
#include "draw/drhosting.h"

#include "draw/drgeometry.h"
#include "draw/drrectangle.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmatrix.h"

namespace {

// Wraps the framed object's geometry changes in one order: log a refresh for undo, let the level
// below change the geometry, then have RefreshParts lay out the live parts. The log entry comes
// first because undo works backwards, so the refresh runs last, when the old geometry is back.
// Painting takes a matching path: PaintUpright cancels the transform in the context, and Paint
// draws the rectangle that UprightInnerRect computes for that unrotated space.
void RefreshOnUndo(void* payload) { (*static_cast<DRcHostingObject**>(payload))->RefreshParts(true); }

}  // namespace

DRcHostingObject::DRcHostingObject(TKClassId kind, const DRRect& inner, uint16_t mode)
    : DRcFramedObject(kind, inner, nullptr, kDRStyleDefault, mode)
{
    // The mask is applied after the bits are set, so the object starts out not active in place,
    // whatever the base constructor left in flags.
    flags = (flags | kDRFlagLiveParts | kDRFlagFilled | kDRFlagHitsInside | kDRFlagMembersActive) &
            ~kDRFlagActiveInPlace;
}

DRcDrawObject* DRcHostingObject::Clone() const { return nullptr; }

void DRcHostingObject::LogRefreshOnUndo()
{
    if (UndoZone() != kTKUndoMode || TKUndoIsSuspended()) return;
    // The payload is one pointer to this object, not a copy of its geometry; RefreshOnUndo
    // therefore works on the geometry as it stands when undo reaches the entry.
    auto** self = static_cast<DRcHostingObject**>(TKUndoAlloc(RefreshOnUndo, nullptr, sizeof(void*), true));
    *self = this;
    TKUndoCommit();
}

DRcDrawObject* DRcHostingObject::MakeGhost()
{
    if (IsProtected()) return nullptr;
    auto* ghost = new (kTKAllocUnmanaged, kTKObjectsPool)
        DRcRectangle(DRNormalizeRect(GetTransformedBounds(true)), false, 0);
    ghost->parent = parent;
    DRMarkGhost(ghost, this);
    ghost->flags &= ~kDRFlagTransformed;  // it lies on the transformed bounds already
    return ghost;
}

DRRect DRcHostingObject::UprightInnerRect() const
{
    const DRRect inner = DRNormalizeRect(GetInnerRect());
    return IsTransformed() ? TransformRectKeepSize(inner, true) : inner;
}

void DRcHostingObject::PaintUpright(WGLHCTX ctx, void (*paint)(DRcHostingObject* self, WGLHCTX ctx))
{
    if (!IsTransformed()) {
        paint(this, ctx);
        return;
    }
    WGLMATRIX drawn, inverse;
    // The matrix in force is kept before the inverse is pushed, because the end of the method
    // restores it with WGLSetMatrix rather than with a pop.
    WGLGetMatrix(ctx, &drawn);
    matClear(&inverse);
    BuildInverseMatrix(&inverse, true);
    WGLPushMatrix(ctx, &inverse);
    paint(this, ctx);
    WGLSetMatrix(ctx, &drawn);
}

void DRcHostingObject::Paint(WGLHCTX ctx)
{
    if (!renderBits) return;
    PaintUpright(ctx, [](DRcHostingObject* self, WGLHCTX c) {
        const DRRect r = self->UprightInnerRect();
        const WGLRECT rect{r.left, r.top, r.right, r.bottom};
        WGLRect(c, &rect, uint32_t(uint16_t(self->renderBits)), self->GetStyleId());
    });
}

void DRcHostingObject::MoveTo(int32_t x, int32_t y, uint16_t zone)
{
    LogRefreshOnUndo();
    DRcFramedObject::MoveTo(x, y, zone);
    RefreshParts(false);
}

void DRcHostingObject::SetCorner(int32_t x, int32_t y, uint16_t zone)
{
    LogRefreshOnUndo();
    DRcFramedObject::SetCorner(x, y, zone);
    RefreshParts(false);
}

uint32_t DRcHostingObject::MoveHandle(uint32_t handle, WGLPOINT point, uint16_t zone)
{
    LogRefreshOnUndo();
    const uint32_t became = DRcFramedObject::MoveHandle(handle, point, zone);
    RefreshParts(false);
    return became;
}

void DRcHostingObject::Rotate(int32_t tenths)
{
    LogRefreshOnUndo();
    DRcFramedObject::Rotate(tenths);
    RefreshParts(false);
}

void DRcHostingObject::Scale(double sx, double sy)
{
    LogRefreshOnUndo();
    DRcFramedObject::Scale(sx, sy);
    RefreshParts(false);
}

void DRcHostingObject::Offset(int32_t dx, int32_t dy)
{
    LogRefreshOnUndo();
    DRcFramedObject::Offset(dx, dy);
    RefreshParts(false);
}

void DRcHostingObject::Flip(bool horizontal, bool vertical)
{
    LogRefreshOnUndo();
    DRcFramedObject::Flip(horizontal, vertical);
    RefreshParts(false);
}

void DRcHostingObject::AnchorsMoved(uint16_t zone)
{
    LogRefreshOnUndo();
    // The true passed on below forces the layout in DRcHostingFrame, which otherwise acts only
    // when the geometry changed.
    FollowAnchors(zone);
    RefreshParts(true);
}
