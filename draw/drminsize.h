// The minimum-size level (DRcMinSizeObject), the common base of every frame: a smallest width
// and height in drawing units, enforced after each resize by a handle or a move of the far
// corner. The edge that was dragged stays where it was put; the second edge makes up the size.
#pragma once

#include "draw/drobject.h"

#include <cstdint>

class DRcMinSizeObject : public DRcDrawObject {
public:
    // DRMinSizeCtor: the bounded level, then the two minimums.
    DRcMinSizeObject(TKClassId kind, const DRRect& bounds, uint16_t mode, uint16_t style, uint16_t minWidth,
                     uint16_t minHeight);

    // The bounded level's, then DREnforceMinSize; the handle it became.
    uint32_t MoveHandle(uint32_t handle, WGLPOINT point, uint16_t zone) override;
    void SetCorner(int32_t x, int32_t y, uint16_t zone) override;
    // DREnforceMinSize: a width or height below its minimum grows to it from the first edge, in
    // the direction the bounds already run (recorded for undo in the zone); then the anchors
    // follow and the views that draw it are invalidated. Whether anything changed.
    bool EnforceMinSize(uint16_t zone);

    int32_t minWidth;
    int32_t minHeight;

private:
    bool Resizable() const;  // what the bounded level's resizes ask: editable, points too
};
