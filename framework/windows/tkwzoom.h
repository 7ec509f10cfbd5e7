// Zoom scales: the horizontal and vertical scale at which a display context shows a zoom
// percentage, measured on the context itself.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

// zoom 100 is actual size. Printer and picture contexts (types 513 and 258) scale down by 91,
// others by 87, both against the height of "0" in the context's text style.
void CEMeasureScales(WGLHCTX context, int32_t zoom, double* x, double* y);
