// The designer frame (kind 0x01222C00): a framed object that is only its border, put around a
// range of cells and moving and sizing with them (its inner rectangle is the cells'). It is
// hit and selected only on its band: the inside belongs to the cells.
#pragma once

#include "draw/drframed.h"

class DRcDesignerFrame : public DRcFramedObject {
public:
    // Over the cells' rectangle, border not shown yet; kept at the start of its model's top
    // collection, selectable only with the others, no point editing, no numbered name.
    DRcDesignerFrame(const DRRect& inner, uint16_t mode);

    DRcDrawObject* Clone() const override;
    // Distance 0 on the band (the bounds grown by the line width and three points, less the
    // inner rectangle shrunk by the line width), else no hit.
    DRcDrawObject* HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view) override;
    // As every object's, except that a rectangle wholly inside the inner rectangle never takes it.
    bool InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force) override;
};

// A new designer frame around the cells' rectangle with its border shown: style 1 in the
// default colour, the band grown outward.
DRcDrawObject* DRNewDesignerFrame(const DRRect& inner);
