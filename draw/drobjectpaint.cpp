// What drawn objects paint: rectangles their bounds, designer frames the band of their border
// style, in a named style of the model's manager that carries the frame's colour.
#include "draw/drobject.h"

#include "draw/drframepaint.h"
#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/wsm.h"

namespace {

constexpr int16_t kGhostBits = 0x1088;
constexpr int32_t kLastPaletteShade = 240;
constexpr intptr_t kSolidPattern = 2;

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void DRcDrawObject::Paint(WGLHCTX ctx)
{
    if (kind == kDRDesignerKind) {
        PaintDesignerFrame(ctx);
    } else if (kind == kDRRectangleKind) {
        const WGLRECT r = AsRect(DRNormalizeRect(bounds));
        WGLRect(ctx, &r, uint32_t(uint16_t(renderBits)), GetStyleId());
    }
}

// The frame's colour as a named style: its fill and line in the colour, its background a
// shade of it.
uint16_t DRcDrawObject::FrameColourStyle()
{
    if (!model) return kDRStyleNone;
    const uint32_t manager = model->StyleManager();
    if (frameColourStyle != kDRStyleNone && WSMElemQuery(manager, frameColourStyle, 23) == frameColour)
        return frameColourStyle;
    const int32_t shade = frameColour + 16 <= kLastPaletteShade ? frameColour + 16 : frameColour - 16;
    WSMElemSet(manager, &frameColourStyle, 22, shade, 0);
    WSMElemSet(manager, &frameColourStyle, 23, frameColour, 0);
    WSMElemSet(manager, &frameColourStyle, 18, frameColour, 0);
    WSMElemSet(manager, &frameColourStyle, 21, kSolidPattern, 0);
    return frameColourStyle;
}

// The band lies outside the frame's bounds, which are the cells' rectangle it follows.
void DRcDrawObject::PaintDesignerFrame(WGLHCTX ctx)
{
    if (frameStyle <= 0) return;
    const WGLRECT inner = AsRect(DRNormalizeRect(bounds));
    const WGLRECT outer = DRFrameOuter(inner, frameStyle);
    if (renderBits & kGhostBits) {
        WGLRect(ctx, &outer, uint32_t(uint16_t(renderBits)), GetStyleId());
        return;
    }
    DRFramePaint(ctx, outer, inner, FrameColourStyle(), frameStyle);
}
