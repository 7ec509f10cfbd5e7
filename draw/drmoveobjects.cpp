// Drawn objects carried with the cells under them from one rectangle to another.
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "framework/kernel/tkundo.h"

#include <vector>

namespace {

bool Within(const DRRect& r, const DRRect& area)
{
    return r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom &&
           r.right >= area.left && r.bottom >= area.top;
}

// A coordinate of the source rectangle's axis placed at the same share of the target's; an
// empty source axis keeps the scale 1.
int32_t Place(int32_t v, int32_t from0, int32_t from1, int32_t to0, int32_t to1)
{
    int64_t span = int64_t(from1) - from0;
    if (span == 0) return int32_t(to0 + (int64_t(v) - from0));
    return int32_t(to0 + (int64_t(v) - from0) * (int64_t(to1) - to0) / span);
}

DRRect Placed(const DRRect& r, const DRRect& from, const DRRect& to)
{
    return {Place(r.left, from.left, from.right, to.left, to.right),
            Place(r.top, from.top, from.bottom, to.top, to.bottom),
            Place(r.right, from.left, from.right, to.left, to.right),
            Place(r.bottom, from.top, from.bottom, to.top, to.bottom)};
}

}  // namespace

void DRMoveAnchoredObjects(DRcDrawMViewDSet* target, DRcDrawMViewDSet* source, const DRRect& from,
                           const DRRect& to, bool move)
{
    std::vector<DRcDrawObject*> carried;
    for (uint32_t i = 0; i < source->Count(); ++i) {
        DRcDrawObject* object = source->At(i);
        if (object->kind != kDRDesignerKind && object->IsShown() && Within(object->bounds, from))
            carried.push_back(object);
    }
    for (DRcDrawObject* object : carried) {
        DRRect place = Placed(object->bounds, from, to);
        DRcDrawObject* moved = object;
        if (!move) {
            moved = object->Clone();
        } else if (target != source) {
            object->ReleaseAnchors(kTKUndoMode);
            source->RemoveObject(object, kTKUndoMode);
        }
        // Placed whole; its anchors are made once it is in the target.
        TKUndoSaveBlock(&moved->bounds, sizeof moved->bounds, true);
        moved->bounds = place;
        if (moved->model != target) target->AddObject(moved, kTKUndoMode);
        moved->UpdateAnchors(kTKUndoMode);
    }
}
