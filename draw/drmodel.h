// The drawing model (class 0x01220200) of a worksheet: the top collection of drawn objects in
// drawing order, the extent they may occupy and the anchor service its owner lends, looked up
// once. Objects kept first (designer frames) stay together at the start of the collection.
#pragma once

#include "draw/dranchoring.h"
#include "draw/drtypes.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrarray.h"

#include <cstdint>

class DRcDrawObject;

class DRcDrawModel : public TKcBasicObject {
public:
    DRcDrawModel(TKcObject* owner, uint16_t mode);  // empty, the whole extent
    ~DRcDrawModel() override;  // deletes its objects

    void* CastTo(TKClassId id) override;  // kDRDrawModelClass and 0
    TKClassId GetClassId() override { return kDRDrawModelClass; }

    // The owner's anchor service (interface 0x01FC3A00), or null when it anchors nothing.
    DRAnchorService* AnchorService();
    // DRModelAddObject: at the end of the collection, or one kept first after the last such one.
    void AddObject(DRcDrawObject* object, uint16_t zone);
    void RemoveObject(DRcDrawObject* object, uint16_t zone);  // out of the collection, anchors kept
    // The bounds operation: the extent objects may occupy (recorded for undo in zone 0x2000).
    void SetExtent(const DRRect& extent, uint16_t zone);
    uint32_t Count() const { return objects.Count(); }
    DRcDrawObject* At(uint32_t index) const;

    TKcObject* owner;
    DRRect extent{0, 0, kDRWholeExtent, kDRWholeExtent};

private:
    TKcPtrArray objects;
    DRAnchorService* service_ = nullptr;
    bool serviceLooked_ = false;
};

// The rectangle of a range's cells in drawing units on the worksheet that owns a model; the
// worksheet ranges lend it at start-up (false: the range has no place there).
using DRRangeRectFn = bool (*)(TKcObject* range, TKcObject* owner, DRRect* out);
void DRSetRangeRectangle(DRRangeRectFn fn);

// DRCreateRangeFrame, the model's command 0x01008714: a designer frame over the range's
// rectangle on the model's worksheet, added and anchored at its corner cells, undoably.
// Null when the range has no place on that worksheet.
DRcDrawObject* DRCreateRangeFrame(DRcDrawModel* model, TKcObject* range);

// DRMoveAnchoredObjects: the objects of the source model that lie within the source rectangle
// go (move) or are copied to the target rectangle of the target model, their places scaled
// from one rectangle to the other, and are anchored there. Designer frames are left to the
// sheet, which carries them by their cells.
void DRMoveAnchoredObjects(DRcDrawModel* target, DRcDrawModel* source, const DRRect& from, const DRRect& to,
                           bool move);
