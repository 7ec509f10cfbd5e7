// The palette of 246 colours and the nearest entry to a colour.
#include "script/sbpalette.h"

#include "platform/gfx/gfxcontext.h"

// Reads colours straight from the graphics layer's palette and finds the nearest entry by scanning
// it for the smallest squared distance.
uint32_t SBPaletteRGB(uint32_t index) { return WGLPaletteRGB(index); }

uint16_t SBNearestIndex(uint32_t rgb)
{
    const int32_t r = int32_t(rgb >> 16 & 0xFF), g = int32_t(rgb >> 8 & 0xFF), b = int32_t(rgb & 0xFF);
    // The largest distance is 3 * 255 * 255 = 195075, below 0x40000 = 262144, so the first entry
    // scanned replaces this start value.
    int32_t best = 0x40000;  // more than any distance
    uint16_t result = 0;
    for (uint16_t i = 0; i < kSBPaletteSize; ++i) {
        const uint32_t e = WGLPaletteRGB(i);
        const int32_t dr = int32_t(e >> 16 & 0xFF) - r, dg = int32_t(e >> 8 & 0xFF) - g,
                      db = int32_t(e & 0xFF) - b;
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d == 0) return i;
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}
