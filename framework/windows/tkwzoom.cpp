// The scales of a zoom percentage on a display context.
#include "framework/windows/tkwzoom.h"

#include "platform/gfx/gfx.h"

// Maps zoom-dependent lengths through the context and divides them by a mapped length of 120 and
// the height of "0".
void CEMeasureScales(WGLHCTX context, int32_t zoom, double* x, double* y)
{
    auto map = [context](int32_t n) { return WGLMapGRULogRel(context, n, 5); };
    int32_t width = 0, h = 0;
    WGLGetTextExtentPoint(context, "0", 1, WGL_STYLE_TEXT, &width, &h);
    // Both divisors are kept at 1 or more.
    if (h <= 0) h = 1;
    int32_t unit = map(120);
    if (unit <= 0) unit = 1;
    uint32_t type = WGLGetType(context);
    // At zoom 100 with h 20, y is 100/91, about 1.10, here; the other branch truncates 2064/87 to
    // 23, giving 1.15.
    if (type == 513 || type == 258) {
        *x = double(map(int32_t(zoom * 1440.0 / 1000.0))) / unit;
        *y = double(h) * zoom / 91.0 / h;
    } else {
        *x = double(map(zoom * 1440 / 1000)) / unit;
        *y = double((h * zoom + 64) / 87) / h;
    }
}
