// Lines and arrows (DRcLineShape): the leaf class of the point-list shapes of kinds freehand,
// line, polyline and polygon. It adds the arrowheads (style element 83: 1 at the last point, 2
// at the first, 3 at both), painted as solid triangles in the line colour and taken into the
// bounds that hit tests and repainting use. The arrowhead triangle is shared with arcs.
#pragma once

#include "draw/drpointline.h"

#include <cstdint>

// Three points, laid out as a point list.
struct DRArrowhead {
    int32_t count = 3;
    WGLPOINT points[3];
};

// The triangle of size s centred on the tip: its apex half a size beyond the tip on the line
// from the neighbour, its base s wide across the line, s from the apex. A neighbour on the
// tip collapses it onto the tip.
DRArrowhead DRArrowheadTriangle(WGLPOINT tip, WGLPOINT neighbour, int32_t size);
// (2 x line width + 9) x the model's units per point (20 without a model), from the width
// cached from its style.
int32_t DRArrowheadSize(const DRcDrawObject* object);
// A solid head in the line colour (style element 18) without an edge, or for a ghost its
// outline in its own render bits; the points are already transformed, so the context draws it untransformed.
void DRPaintArrowhead(DRcDrawObject* object, WGLHCTX ctx, const DRArrowhead& head);
// The rectangle grown to take in the head's points.
void DRTakeInArrowhead(const DRArrowhead& head, DRRect* r);

class DRcLineShape : public DRcPointLine {
public:
    DRcLineShape(TKClassId kind, uint32_t count, uint16_t style, uint16_t mode);

    DRcDrawObject* Clone() const override;  // the points and the arrowheads copied
    DRcDrawObject* MakeGhost() override;
    // DRArrowheadPolygon: the head at the last point (atEnd) or the first, from the transformed
    // end points; a shape of fewer than two points has none (it collapses onto its one point).
    DRArrowhead ArrowheadPolygon(bool atEnd) const;
    // Grown by the heads the setting asks for, then by the line width.
    DRRect InflateByLineWidth(WGLHCTX ctx, const DRRect& r) const override;
    // 83 reads the arrowheads; others the root's.
    intptr_t GetStyleProperty(uint16_t element) override;
    // 83: only when editable, logged, answering the old setting (0 when nothing changed).
    intptr_t SetStyleProperty(uint16_t element, intptr_t value) override;
    void SaveFields(DRStream* stream) override;  // the point level, then the arrowheads
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    uint8_t arrowheads = 0;

protected:
    // The point list, then the heads unless the line's dash is 32.
    void Paint(WGLHCTX ctx) override;
};
