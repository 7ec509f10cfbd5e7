// The designer frame: its hit and rectangle tests on the band.
#include "draw/drdesigner.h"

#include "draw/drgeometry.h"
#include "draw/drmodel.h"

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
    if (!IsVisible()) return nullptr;
    const int32_t t = 3 * (model ? model->unitsPerPoint : 20);
    DRRect outer = InflateByLineWidth(view, GetTransformedBounds(true));
    outer = {outer.left - t, outer.top - t, outer.right + t, outer.bottom + t};
    const DRRect inner = DeflateByLineWidth(view, AnchoredRect());
    const bool inside =
        point.x > inner.left && point.x < inner.right && point.y > inner.top && point.y < inner.bottom;
    if (!DRPointInRect(point, outer) || inside) return nullptr;
    *distance = 0;
    return this;
}

bool DRcDesignerFrame::InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force)
{
    const DRRect n = DRNormalizeRect(r), inner = AnchoredRect();
    if (DRPointInRect({n.left, n.top}, inner) && DRPointInRect({n.right, n.bottom}, inner)) return false;
    return DRcDrawObject::InRect(view, r, intersect, force);
}

DRcDrawObject* DRNewDesignerFrame(const DRRect& inner)
{
    auto* frame = new (kTKAllocUndoable, kTKObjectsPool) DRcDesignerFrame(inner, 0);
    frame->SetValue(kDRValueFrameShown, 1, 0);
    return frame;
}
