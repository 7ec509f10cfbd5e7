// Rectangles (DRcRectangle, kind 0x29130012), square or rounded. The square form fills its
// inner rectangle and paints its border in the band; the rounded form is a polygon of 100
// points, a quarter ellipse of 25 points at each corner whose size is an eighth of the shorter
// side, and shows no border.
#pragma once

#include "draw/drframed.h"

#include <cstdint>

inline constexpr int32_t kDRRoundedPoints = 100;

class DRcRectangle : public DRcFramedObject {
public:
    DRcRectangle(const DRRect& inner, bool rounded, uint16_t mode);

    DRcDrawObject* Clone() const override;  // the framed fields and the rounded flag copied
    // Only when editable: the rounded form clears the inside-hit bit, the square form sets it.
    void SetRounded(bool on);
    // After the border is shown the rectangle is square.
    void SetValue(uint32_t id, int32_t value, uint16_t zone) override;
    // The rounded outline of the bounds, first corner first, clockwise.
    const WGLPOINT* Outline();
    void SaveFields(DRStream* stream) override;  // the frame level, then the rounded flag
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    int32_t rounded;

protected:
    void Paint(WGLHCTX ctx) override;

private:
    struct {
        int32_t count = kDRRoundedPoints;
        WGLPOINT points[kDRRoundedPoints];
    } outline_;
    DRRect outlineOf_{0, 0, 0, 0};
    bool outlineMade_ = false;
};

// The rounded outline of the rectangle r (normalised) into points (kDRRoundedPoints).
void DRRoundedOutline(const DRRect& r, WGLPOINT* points);
