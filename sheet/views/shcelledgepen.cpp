// The edge pen of a cell pane's border pass: colour, dash pattern and width of each line
// style, set only when they differ from what was set last.
#include "platform/gfx/gfxdraw.h"
#include "sheet/views/shcellgrid.h"

#include <array>

namespace {

struct PenOfCode {
    uint32_t dash;
    uint32_t width;
};
// By line style code; codes 9 to 14 are solid and thin.
constexpr std::array<PenOfCode, 16> kPens = {{{32, 1},
                                              {0, 1},
                                              {0, 1},
                                              {0, 2},
                                              {1, 1},
                                              {18, 1},
                                              {19, 1},
                                              {13, 1},
                                              {12, 1},
                                              {0, 1},
                                              {0, 1},
                                              {0, 1},
                                              {0, 1},
                                              {0, 1},
                                              {0, 1},
                                              {0, 1}}};
constexpr uint32_t kMarkColour = 95, kMarkDash = 19;
constexpr uint32_t kMarkWidth = 3;

}  // namespace

void SHSetEdgePen(WGLHCTX context, SHEdgePen* pen, uint32_t colour, uint32_t style, bool marked)
{
    if (marked) {
        // The mark's colour and dash are not kept, so the next plain edge sets its own again.
        WGLSetEdgeFGColor(context, kMarkColour);
        WGLSetEdgeDashedStyle(context, kMarkDash);
        if (pen->width != kMarkWidth) WGLSetEdgeWidth(context, int32_t(kMarkWidth));
        pen->colour = 255;
        pen->style = 0;
        pen->width = kMarkWidth;
        return;
    }
    uint32_t code = style & kSHEdgeCode;
    if (pen->colour != colour) WGLSetEdgeFGColor(context, colour);
    if (pen->style != code || pen->colour == 255) WGLSetEdgeDashedStyle(context, kPens[code].dash);
    if (pen->width != kPens[code].width) WGLSetEdgeWidth(context, int32_t(kPens[code].width));
    pen->colour = colour;
    pen->style = code;
    pen->width = kPens[code].width;
}

void SHResetEdgePen(SHEdgePen* pen) { *pen = SHEdgePen{}; }
