// Drawn objects: anchoring to the cells, following the anchors, geometry and frame values.
#include "draw/drobject.h"

#include "draw/drmodel.h"
#include "framework/kernel/tkundo.h"

namespace {

bool Lost(const TKcAnchor* anchor) { return anchor && (anchor->flags & kDRAnchorLostBits); }

}  // namespace

DRcDrawObject::DRcDrawObject(TKClassId kind, const DRRect& bounds, uint16_t mode)
    : TKcBasicObject(mode), kind(kind), bounds(bounds)
{
    classTag = "DRob";
}

DRcDrawObject::~DRcDrawObject() { ReleaseAnchors(0); }

void DRcDrawObject::UndoableDelete()
{
    ReleaseAnchors(kTKUndoMode);
    if (model) {
        model->RemoveObject(this, kTKUndoMode);
        TKUndoSavePointer(reinterpret_cast<void**>(&model), kTKUndoMode);
        model = nullptr;
    }
    TKcBasicObject::UndoableDelete();
}

void* DRcDrawObject::CastTo(TKClassId id)
{
    if (id == kDRDrawObjectClass || id == 0) return static_cast<TKcObject*>(this);
    if (id == kDRAnchorFollowerIface) return static_cast<DRAnchorFollower*>(this);
    return nullptr;
}

DRcDrawObject* DRcDrawObject::Clone() const
{
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcDrawObject(kind, bounds, 0);
    copy->anchoring = anchoring;
    copy->drawFlags = drawFlags & ~kDRFlagAnchorsLost;
    copy->frameStyle = frameStyle;
    copy->frameColour = frameColour;
    return copy;
}

DRAnchorService* DRcDrawObject::Service() const { return model ? model->AnchorService() : nullptr; }

void DRcDrawObject::Release(TKcAnchor** anchor, uint16_t zone)
{
    if (!*anchor) return;
    TKUndoSavePointer(reinterpret_cast<void**>(anchor), zone);
    TKcAnchor* gone = *anchor;
    *anchor = nullptr;
    if (DRAnchorService* service = Service()) service->ReleaseAnchor(gone, zone);
}

void DRcDrawObject::ReleaseAnchors(uint16_t zone)
{
    Release(&first, zone);
    Release(&second, zone);
}

void DRcDrawObject::UpdateAnchors(uint16_t zone)
{
    if (drawFlags & kDRFlagAnchorsLost) return;
    DRAnchorService* service = Service();
    if (!service) return;
    Release(&first, zone);
    if (anchoring == kDRMoveAndSize || anchoring == kDRMoveOnly) {
        uint32_t edges = anchoring == kDRMoveAndSize ? kDRAnchorFirstMoveSize : kDRAnchorFirstMove;
        TKcAnchor* made = service->CreateAnchor(bounds.left, bounds.top, kind, this, edges, zone);
        TKUndoSavePointer(reinterpret_cast<void**>(&first), zone);
        first = made;
    }
    Release(&second, zone);
    if (anchoring == kDRMoveAndSize) {
        TKcAnchor* made =
            service->CreateAnchor(bounds.right, bounds.bottom, kind, this, kDRAnchorSecond, zone);
        TKUndoSavePointer(reinterpret_cast<void**>(&second), zone);
        second = made;
    }
}

void DRcDrawObject::FollowAnchors(uint16_t zone)
{
    if (!first && !second) return;
    if (zone == kTKUndoMode) TKUndoSaveBlock(&bounds, sizeof bounds, true);
    bool lost = Lost(first) && (!second || Lost(second));
    if (!lost) {
        if (first) MoveTo(first->x, first->y, 0);
        if (second) SetCorner(second->x, second->y, 0);
    }
    if (bool(drawFlags & kDRFlagAnchorsLost) != lost) {
        TKUndoSaveWord(&drawFlags, zone);
        drawFlags ^= kDRFlagAnchorsLost;
    }
}

void DRcDrawObject::MoveTo(int32_t x, int32_t y, uint16_t zone)
{
    Offset(x - bounds.left, y - bounds.top, zone);
}

void DRcDrawObject::Offset(int32_t dx, int32_t dy, uint16_t zone)
{
    if (zone == kTKUndoMode) TKUndoSaveBlock(&bounds, sizeof bounds, true);
    bounds = {bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
}

void DRcDrawObject::SetCorner(int32_t x, int32_t y, uint16_t zone)
{
    if (zone == kTKUndoMode) TKUndoSaveBlock(&bounds, sizeof bounds, true);
    bounds.right = x;
    bounds.bottom = y;
}

int32_t DRcDrawObject::Value(uint32_t id) const
{
    if (id == kDRValueFrameStyle) return frameStyle;
    if (id == kDRValueFrameColour) return frameColour;
    return 0;
}

void DRcDrawObject::SetValue(uint32_t id, int32_t value, uint16_t zone)
{
    int32_t* field = id == kDRValueFrameStyle    ? &frameStyle
                     : id == kDRValueFrameColour ? &frameColour
                                                 : nullptr;
    if (!field) return;
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(field), zone);
    *field = value;
}

DRcDrawObject* DRNewDesignerFrame(const DRRect& inner)
{
    auto* frame = new (kTKAllocUndoable, kTKObjectsPool) DRcDrawObject(kDRDesignerKind, inner, 0);
    frame->drawFlags |= kDRFlagKeptFirst;
    frame->frameStyle = 1;
    return frame;
}
