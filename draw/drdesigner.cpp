// The designer frame: its hit and rectangle tests on the band.
#include "draw/drdesigner.h"

#include "draw/drtitleband.h"

// Builds a framed object with no band insets of its own, and leaves points and selection
// rectangles inside the inner rectangle to the cells by asking the shared band tests first.
DRcDesignerFrame::DRcDesignerFrame(const DRRect& inner, uint16_t mode)
    : DRcFramedObject(kDRDesignerKind, inner, nullptr, kDRStyleDefault, mode)
{
    flags = (flags | kDRFlagKeptFirst) & ~(kDRFlagSelectable | kDRFlagPointsEditable | kDRFlagNamed);
}

DRcDrawObject* DRcDesignerFrame::Clone() const
{
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcDesignerFrame(bounds, 0);
    CopyFramedTo(copy);
    return copy;
}

DRcDrawObject* DRcDesignerFrame::HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX, WGLHCTX view)
{
    return DRBandHitTest(this, point, distance, view);
}

bool DRcDesignerFrame::InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force)
{
    return !DRBandInsideInner(this, r) && DRcDrawObject::InRect(view, r, intersect, force);
}

DRcDrawObject* DRNewDesignerFrame(const DRRect& inner)
{
    auto* frame = new (kTKAllocUndoable, kTKObjectsPool) DRcDesignerFrame(inner, 0);
    // The constructor leaves the border hidden, so it is switched on here, with mode 0 rather than
    // the undo mode used for later style changes.
    frame->SetValue(kDRValueFrameShown, 1, 0);
    return frame;
}
