// A colour blended through coverage onto a row: every coverage over every channel value
// gives the rounded mix, whether the pixel falls in either width of lanes or in the tail of the row.
#include "platform/win32/w32blend_internal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t Expected(uint32_t under, uint32_t rgb, uint32_t a)
{
    if (a == 0) return under;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t u = (under >> shift) & 0xFF, c = (rgb >> shift) & 0xFF;
        out |= ((u * (255 - a) + c * a + 127) / 255) << shift;
    }
    return out;
}

TEST(BlendRowTest, EveryCoverageOverEveryChannelValueGivesTheRoundedMix)
{
    // Rows of every length up to 13 put each pixel in the eight-pixel lanes (where the processor
    // has them), the four-pixel lanes and the tail.
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x3C7FC2, 0xFF0001};
    for (uint32_t rgb : colours) {
        for (size_t length = 1; length <= 13; ++length) {
            for (uint32_t a = 0; a < 256; ++a) {
                std::vector<uint8_t> coverage(length);
                std::vector<uint32_t> pixels(length), want(length);
                for (uint32_t v = 0; v < 256; v += uint32_t(length)) {
                    for (size_t i = 0; i < length; ++i) {
                        coverage[i] = uint8_t(i % 2 ? a : 255 - a);
                        // The unused byte is kept where nothing is drawn.
                        uint32_t value = (v + uint32_t(i)) & 0xFF;
                        pixels[i] = 0x5A000000u | (value << 16) | ((255 - value) << 8) | (value ^ 0x55);
                        want[i] = Expected(pixels[i], rgb, coverage[i]);
                    }
                    W32BlendRow(pixels.data(), coverage.data(), length, rgb);
                    for (size_t i = 0; i < length; ++i)
                        ASSERT_EQ(pixels[i], want[i])
                            << "colour " << std::hex << rgb << std::dec << " length " << length << " pixel "
                            << i << " coverage " << int(coverage[i]);
                }
            }
        }
    }
}

}  // namespace
