// A colour blended through a coverage mask onto a row of surface pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// Each pixel of a row of RGB24 pixels with coverage a takes, channel by channel,
// (under * (255 - a) + colour * a + 127) / 255; a pixel without coverage is left as it is.
// rgb: 0x00RRGGBB.
void W32BlendRow(uint32_t* pixels, const uint8_t* coverage, size_t count, uint32_t rgb);
