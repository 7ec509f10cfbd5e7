// The drawing model: its top collection, extent and the owner's anchor service.
#include "draw/drmodel.h"

#include "draw/drobject.h"
#include "framework/kernel/tkundo.h"

DRcDrawModel::DRcDrawModel(TKcObject* owner, uint16_t mode)
    : TKcBasicObject(mode), owner(owner), objects(10, 0x7FFFFFFF, 10, 0, 0, 0)
{
    classTag = "DRmd";
}

DRcDrawModel::~DRcDrawModel()
{
    while (objects.Count()) {
        auto* object = static_cast<DRcDrawObject*>(objects.RemoveLast(1, 0));
        object->model = this;  // its anchors still go through this model's service
        delete object;
    }
}

void* DRcDrawModel::CastTo(TKClassId id)
{
    return id == kDRDrawModelClass || id == 0 ? static_cast<TKcObject*>(this) : nullptr;
}

DRAnchorService* DRcDrawModel::AnchorService()
{
    if (!serviceLooked_) {
        serviceLooked_ = true;
        service_ = owner ? static_cast<DRAnchorService*>(owner->CastTo(kDRAnchorServiceIface)) : nullptr;
    }
    return service_;
}

DRcDrawObject* DRcDrawModel::At(uint32_t index) const
{
    return static_cast<DRcDrawObject*>(objects.At(int32_t(index)));
}

void DRcDrawModel::AddObject(DRcDrawObject* object, uint16_t zone)
{
    int32_t after = kTKIndexEnd;
    if (object->drawFlags & kDRFlagKeptFirst) {
        after = kTKIndexFront;
        for (uint32_t i = 0; i < Count() && (At(i)->drawFlags & kDRFlagKeptFirst); ++i) after = int32_t(i);
    }
    objects.Insert(object, after, zone);
    TKUndoSavePointer(reinterpret_cast<void**>(&object->model), zone);
    object->model = this;
}

void DRcDrawModel::RemoveObject(DRcDrawObject* object, uint16_t zone)
{
    int32_t at = TKPtrArrayIndexOf(&objects, object);
    if (at != kTKIndexNone) objects.RemoveRange(at, 1, zone);
}

void DRcDrawModel::SetExtent(const DRRect& rect, uint16_t zone)
{
    if (zone == kTKUndoMode) TKUndoSaveBlock(&extent, sizeof extent, true);
    extent = rect;
}
