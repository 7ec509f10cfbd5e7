// A drawn object (DRcDrawObject, class id 0x01221600): its kind, its bounds in drawing units,
// how it follows the cells under it (anchoring mode and the two cell anchors the anchor
// service keeps for it) and the frame values of a designer frame. It answers its follower
// part (trait 0x01FC3C00), through which the anchor service moves it with the cells.
#pragma once

#include "draw/dranchoring.h"
#include "draw/drtypes.h"
#include "framework/kernel/tkobject.h"

#include <cstdint>

class DRcDrawModel;

class DRcDrawObject : public TKcBasicObject, public DRAnchorFollower {
public:
    DRcDrawObject(TKClassId kind, const DRRect& bounds, uint16_t mode);
    ~DRcDrawObject() override;  // its anchors go outright

    // Detaches it (its anchors released, taken out of its model) and hands it to the undo log,
    // so that undo puts it back in place with its anchors.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // kDRDrawObjectClass and 0 itself, the follower part
    TKClassId GetClassId() override { return 0; }
    void AnchorsMoved(uint16_t zone) override { FollowAnchors(zone); }

    // A copy of its kind, bounds, mode and values, not yet in a model and without anchors;
    // undo deletes it again.
    DRcDrawObject* Clone() const;
    // DRUpdateAnchors: new anchors at the corners of its bounds, as its mode asks (mode 0 both
    // corners, 1 the first, 2 none); nothing for an object whose anchors are lost, one outside
    // a model or a model whose owner lends no anchor service.
    void UpdateAnchors(uint16_t zone);
    void ReleaseAnchors(uint16_t zone);  // DRReleaseAnchors
    // DRFollowAnchors: the origin to the first anchor's point, the far corner to the second's;
    // when both are lost (the cells under them are gone) it stays and is hidden.
    void FollowAnchors(uint16_t zone);
    void MoveTo(int32_t x, int32_t y, uint16_t zone);  // DRBoundedMoveTo: the origin to the point
    void SetCorner(int32_t x, int32_t y, uint16_t zone);  // the far corner (handle 3) to the point
    void Offset(int32_t dx, int32_t dy, uint16_t zone);
    // The value getter and setter: 80 the frame style, 81 the frame colour; others read 0.
    int32_t Value(uint32_t id) const;
    void SetValue(uint32_t id, int32_t value, uint16_t zone);
    bool IsShown() const { return !(drawFlags & kDRFlagAnchorsLost); }

    TKClassId kind;
    DRRect bounds;
    uint32_t anchoring = kDRMoveAndSize;
    uint32_t drawFlags = 0;
    DRcDrawModel* model = nullptr;  // the model whose top collection holds it
    TKcAnchor* first = nullptr;
    TKcAnchor* second = nullptr;
    int32_t frameStyle = 0;
    int32_t frameColour = kDRDefaultColour;

private:
    DRAnchorService* Service() const;
    void Release(TKcAnchor** anchor, uint16_t zone);
};

// A new designer frame (kind 0x01222C00) over the rectangle: kept at the start of its model's
// top collection, style 1 and the default colour, moving and sizing with the cells.
DRcDrawObject* DRNewDesignerFrame(const DRRect& inner);
