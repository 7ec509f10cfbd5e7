// Groups of drawn objects: members in stacking order, bounds as their union, painting first to
// last and hit tests last to first.
#include "draw/drgroup.h"

#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drrectangle.h"
#include "draw/drstacking.h"
#include "draw/drtool.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"

namespace {

// The same three points as DRcDrawObject::HitTest allows, 60 units without a model, so a hit by
// that test lies below the starting best of DRPickMember, which is one above the tolerance.
uint32_t Tolerance(const DRcDrawMViewDSet* model) { return 3u * (model ? model->unitsPerPoint : 20u); }

}  // namespace

DRcDrawGroup::DRcDrawGroup(uint16_t mode)
    : DRcDrawObject(kDRGroupKind, {0, 0, 0, 0}, mode), members_(10, 0x7FFFFFFF, 10, 0, 0, 0)
{
    flags |= kDRFlagGroup;
    flags &= ~kDRFlagFilled;
}

DRcDrawGroup::~DRcDrawGroup()
{
    while (members_.Count()) {
        auto* member = static_cast<DRcDrawObject*>(members_.RemoveLast(1, 0));
        // Detached first, so that the member does not point to a half-destroyed group while it is
        // deleted.
        member->parent = nullptr;
        delete member;
    }
}

DRcDrawObject* DRcDrawGroup::At(uint32_t index) const
{
    return static_cast<DRcDrawObject*>(members_.At(int32_t(index)));
}

DRcDrawObject* DRcDrawGroup::Clone() const
{
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcDrawGroup(0);
    copy->flags = flags & ~kDRFlagAnchorsLost;
    copy->style = style;
    copy->anchoring = anchoring;
    copy->scaleX = scaleX;
    copy->scaleY = scaleY;
    copy->scaleOrigin = scaleOrigin;
    copy->flipBits = flipBits;
    copy->rotation = rotation;
    copy->rotationCentre = rotationCentre;
    copy->translation = translation;
    // Appending in order keeps the stacking, and each AddChild recomputes the bounds, which is why
    // they are not copied above.
    for (uint32_t i = 0; i < Count(); ++i) copy->AddChild(At(i)->Clone(), nullptr, 0);
    return copy;
}

DRcDrawObject* DRcDrawGroup::MakeGhost()
{
    // A protected group has no ghost, so callers must expect null.
    if (IsProtected()) return nullptr;
    RecomputeBounds();
    auto* ghost = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(GetTransformedBounds(true), false, 0);
    ghost->style = style;
    ghost->flags =
        (ghost->flags | kDRFlagGhost | (flags & kDRFlagEditable)) & ~(kDRFlagDrawn | kDRFlagJournals);
    ghost->model = model;
    // The ghost knows the parent but is not entered in its member list.
    ghost->parent = parent;
    return ghost;
}

void DRcDrawGroup::AddChild(DRcDrawObject* object, DRcDrawObject* after, uint16_t zone)
{
    // With no neighbour given, or one that is not a member, the object goes to the end, on top.
    int32_t at = after ? TKPtrArrayIndexOf(&members_, after) : kTKIndexEnd;
    members_.Insert(object, at == kTKIndexNone ? kTKIndexEnd : at, zone);
    TKUndoSavePointer(reinterpret_cast<void**>(&object->parent), zone);
    object->parent = this;
    TKUndoSavePointer(reinterpret_cast<void**>(&object->model), zone);
    object->model = model;
    // A nested group has to hand the new model down to its own members.
    if (auto* group = dynamic_cast<DRcDrawGroup*>(object)) group->ModelChanged();
    if (model) object->RefreshStyleCache();
    RecomputeBounds();
}

void DRcDrawGroup::RemoveChild(DRcDrawObject* object, uint16_t zone)
{
    int32_t at = TKPtrArrayIndexOf(&members_, object);
    // An object that is not a member is left untouched, its parent pointer included.
    if (at == kTKIndexNone) return;
    if (model) model->selection.Deselect(object);
    members_.RemoveRange(at, 1, zone);
    TKUndoSavePointer(reinterpret_cast<void**>(&object->parent), zone);
    object->parent = nullptr;
    RecomputeBounds();
}

void DRcDrawGroup::RestackChild(DRcDrawObject* object, int32_t after, uint16_t zone)
{
    DRRestackIn(&members_, object, after, zone);
}

void DRcDrawGroup::ModelChanged()
{
    for (uint32_t i = 0; i < Count(); ++i) {
        DRcDrawObject* member = At(i);
        member->model = model;
        if (auto* group = dynamic_cast<DRcDrawGroup*>(member)) group->ModelChanged();
        if (model) member->RefreshStyleCache();
    }
}

void DRcDrawGroup::RecomputeBounds()
{
    flags &= ~kDRFlagGeometryDirty;
    if (!Count()) {
        bounds = {0, 0, 0, 0};
        return;
    }
    // Starts from the first member, because zeros would pull the union to the origin: a lone
    // member from 100 to 200 would give 0 to 200. The group's own transform is left out here and
    // comes in through GetTransformedBounds.
    bounds = At(0)->GetTransformedBounds(false);
    for (uint32_t i = 1; i < Count(); ++i) DRUnionRect(At(i)->GetTransformedBounds(false), &bounds);
}

void DRcDrawGroup::Paint(WGLHCTX ctx)
{
    for (uint32_t i = 0; i < Count(); ++i) At(i)->Draw(ctx);
}

DRcDrawObject* DRcDrawGroup::HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view)
{
    const uint32_t t = Tolerance(model);
    *distance = uint16_t(t + 1);
    if (!Count() || !IsVisible()) return nullptr;
    // Recomputed on each test, since a member's own Offset does not update the bounds of its
    // group.
    RecomputeBounds();
    DRRect r = GetTransformedBounds(true);
    r = {r.left - int32_t(t), r.top - int32_t(t), r.right + int32_t(t), r.bottom + int32_t(t)};
    if (!DRPointInRect(point, r)) return nullptr;
    return DRPickMember(members_, point, distance, t, hitContext, view);
}

DRcDrawObject* DRPickMember(const TKcPtrArray& members, WGLPOINT point, uint16_t* distance,
                            uint32_t tolerance, WGLHCTX hitContext, WGLHCTX view)
{
    DRcDrawObject* best = nullptr;
    uint32_t bestDistance = tolerance + 1;
    // With a tolerance of 60 the best starts at 61. An upper member at 5 keeps its place against a
    // lower one at 5 and loses to one at 3; at 1 or 0 the walk ends.
    for (int32_t i = int32_t(members.Count()) - 1; i >= 0 && bestDistance >= 2; --i) {
        auto* member = static_cast<DRcDrawObject*>(members.At(i));
        uint16_t d = 0xFFFF;
        if (member->HitTest(point, &d, hitContext, view) && d < bestDistance) {
            // The list entry is kept, not the object HitTest returned: for a nested group that
            // would be one of its members.
            best = member;
            bestDistance = d;
        }
    }
    *distance = uint16_t(bestDistance);
    return best;
}

DRcDrawObject* DRModelHitObject(DRcDrawMViewDSet* model, WGLPOINT point, WGLHCTX view)
{
    if (!model->Count() || !model->tool) return nullptr;
    WGLHCTX hit = DRGetHitTestContext(model->tool, 0);
    if (!hit) return nullptr;
    const uint32_t t = Tolerance(model);
    WGLSetStyleMgr(hit, model->StyleManager());
    WGLMAPPING mapping{};
    WGLGetMapping(hit, &mapping, 0);
    // Puts the point one tolerance in from the context's origin on both axes: for x 1000 and a
    // tolerance of 60 the origin is 940. The rest of the mapping is kept as read.
    mapping.logOrgX = point.x - int32_t(t);
    mapping.logOrgY = point.y - int32_t(t);
    WGLSetMapping(hit, &mapping, nullptr, 2);
    WGLSetMemPixmapBits(hit, nullptr);
    WGLBeginRender(hit);
    uint16_t distance = 0;
    DRcDrawObject* found = DRPickMember(model->Members(), point, &distance, t, hit, view);
    WGLEndRender(hit);
    return found;
}
