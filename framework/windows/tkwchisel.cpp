// A chiselled frame drawn in three line styles.
#include "framework/windows/tkwchisel.h"

#include "platform/gfx/gfxdraw.h"

void TKChiselFrame(WGLHCTX ctx, const WGLRECT* rect, uint16_t a, uint16_t b, uint16_t c, uint32_t flags)
{
    if (flags & 0x10) {
        WGLChiselRect(ctx, rect, 0, a, a, a, a);
        return;
    }
    int32_t frame = (flags & 0x100) ? -4 : 4096;
    bool swap = flags & 0x01;
    WGLChiselRect(ctx, rect, 0, frame, swap ? c : b, swap ? b : c, 4096);
}
