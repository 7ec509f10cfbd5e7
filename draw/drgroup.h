// A group of drawn objects (kind 0x29130019, flags bit 4): a bounded object whose members lie in
// stacking order (first = bottom). Its bounds are the union of its members' transformed bounds;
// it paints them first to last and hit-tests them last to first, answering the member that lies
// nearest (the upper one on a tie). Members take the group's model and the group as parent.
#pragma once

#include "draw/drobject.h"
#include "framework/kernel/tkptrarray.h"

#include <cstdint>

class DRcDrawGroup : public DRcDrawObject {
public:
    explicit DRcDrawGroup(uint16_t mode);
    ~DRcDrawGroup() override;  // its members go with it

    DRcDrawObject* Clone() const override;  // every member cloned into the copy
    // A plain rectangle over its transformed bounds, marked as a tracking copy.
    DRcDrawObject* MakeGhost() override;
    // The member nearest the point within the tolerance, when the point lies within its
    // widened bounds; *distance gets tolerance + 1 on a miss, so that a missed group never
    // masks a lower object.
    DRcDrawObject* HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view) override;

    // DRGroupAddChild: after the member (null: on top), taking the group's model and parent.
    void AddChild(DRcDrawObject* object, DRcDrawObject* after, uint16_t zone);
    void RemoveChild(DRcDrawObject* object, uint16_t zone);  // DRGroupRemoveChild
    // Moves a member to just after the index (kTKIndexFront: first).
    void RestackChild(DRcDrawObject* object, int32_t after, uint16_t zone);
    uint32_t Count() const { return members_.Count(); }
    DRcDrawObject* At(uint32_t index) const;
    void ModelChanged();  // its members follow its model, deeper groups too
    void RecomputeBounds();  // the union of the members' bounds; (0, 0, 0, 0) when empty

protected:
    void Paint(WGLHCTX ctx) override;  // each member in order

private:
    TKcPtrArray members_;
};

// DRGroupPickMember over any list of members: the best distance starts at tolerance + 1, the
// walk goes from the last (top) member to the first and stops at a distance below 2; a lower
// member wins only when strictly nearer. *distance gets the best.
DRcDrawObject* DRPickMember(const TKcPtrArray& members, WGLPOINT point, uint16_t* distance,
                            uint32_t tolerance, WGLHCTX hitContext, WGLHCTX view);
// DRGroupHitDriver on a model's top collection: the DRAW tool's hit-test context prepared
// (cleared, its origin at the point less the tolerance) and the nearest top-level object hit.
DRcDrawObject* DRModelHitObject(DRcDrawMViewDSet* model, WGLPOINT point, WGLHCTX view);
