// The application's palette: colours are kept as indices 0 to 245 into it; scripts see their
// red, green and blue parts and RGB values (red * 65536 + green * 256 + blue).
#pragma once

#include <cstdint>

inline constexpr uint16_t kSBPaletteSize = 246;

// The RGB value of an entry (0 beyond the palette).
uint32_t SBPaletteRGB(uint32_t index);
// The entry nearest to an RGB value (the least sum of squared differences); ties keep the lower
// index, so white is 0 and black 239.
uint16_t SBNearestIndex(uint32_t rgb);
