// A chiselled frame drawn in three line styles.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

// A chiselled frame: flags 0x10 draws every line in style a; otherwise the outline is a dark
// line (none with 0x100), the light and dark lines b and c (swapped with 0x01).
void TKChiselFrame(WGLHCTX context, const WGLRECT* rect, uint16_t a, uint16_t b, uint16_t c, uint32_t flags);
