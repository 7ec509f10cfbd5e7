// Ellipses (DRcEllipse, kind 0x29130014) and arcs (DRcArc, kind 0x29130013): curves computed from
// the bounds. The ellipse fills its rectangle with a polygon of 100 points; the arc is the
// quarter of an ellipse between the first and second corner of its bounds as they are stored,
// around the centre (x1, y2), 25 points and the centre that closes it as a pie wedge when
// filled, with arrowheads at its corners (element 83: 1 at the second, 2 at the first).
// Both keep their points for the rectangle they were made from.
#pragma once

#include "draw/drline.h"
#include "draw/drobject.h"

#include <cstdint>

inline constexpr int32_t kDREllipsePoints = 100;
inline constexpr int32_t kDRArcCurvePoints = 25;

// DREllipseOutline: the 100 points of the ellipse in r (normalised), clockwise from the left.
void DREllipseOutline(const DRRect& r, WGLPOINT* points);
// DRArcOutline: the 25 points of the quarter between the stored corners of r, from the left
// one, then the centre (x1, y2).
void DRArcOutline(const DRRect& r, WGLPOINT* points);

class DRcEllipse : public DRcDrawObject {
public:
    DRcEllipse(const DRRect& bounds, uint16_t mode);

    DRcDrawObject* Clone() const override;
    DRcDrawObject* MakeGhost() override;
    // Transformed: the box of the outline after the transform.
    DRRect GetTransformedBounds(bool parents) const override;
    const WGLPOINTLIST* Outline() const;  // made again when the bounds changed

protected:
    void Paint(WGLHCTX ctx) override;

private:
    mutable struct {
        int32_t count = kDREllipsePoints;
        WGLPOINT points[kDREllipsePoints];
    } outline_;
    mutable DRRect outlineOf_{0, 0, 0, 0};
    mutable bool outlineMade_ = false;
};

class DRcArc : public DRcDrawObject {
public:
    DRcArc(const DRRect& bounds, uint16_t mode);

    DRcDrawObject* Clone() const override;  // with the arrowheads
    DRcDrawObject* MakeGhost() override;
    // Transformed: the box of the wedge after the transform; a ghost's bounds as they are.
    DRRect GetTransformedBounds(bool parents) const override;
    // DRArcArrowhead: at the second corner (atEnd) or the first, pointing away from the
    // corner (x2, y1), from the transformed corners.
    DRArrowhead ArrowheadPolygon(bool atEnd) const;
    // Grown by the heads the setting asks for, then by the line width.
    DRRect InflateByLineWidth(WGLHCTX ctx, const DRRect& r) const override;
    intptr_t GetStyleProperty(uint16_t element) override;  // 83 the arrowheads
    // 83: only when editable, repainted, logged; answers the old setting.
    intptr_t SetStyleProperty(uint16_t element, intptr_t value) override;
    const WGLPOINTLIST* Wedge() const;  // the curve and the centre; made again when the bounds changed
    void SaveFields(DRStream* stream) override;  // the bounds, then the arrowheads
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    uint8_t arrowheads = 0;

protected:
    // The wedge filled when filled and not a ghost, the curve, then the heads.
    void Paint(WGLHCTX ctx) override;

private:
    mutable struct {
        int32_t count = kDRArcCurvePoints + 1;
        WGLPOINT points[kDRArcCurvePoints + 1];
    } wedge_;
    mutable DRRect wedgeOf_{0, 0, 0, 0};
    mutable bool wedgeMade_ = false;
};
