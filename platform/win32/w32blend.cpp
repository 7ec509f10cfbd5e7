// Four pixels at a time in 16-bit lanes, without branches on the coverage: text masks are a
// mix of empty, full and partial pixels that no branch predicts. The pixels left over (and
// every pixel where the lanes are not there) take the same sum one at a time.
#include "platform/win32/w32blend_internal.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// (under * (255 - a) + over * a + 127) / 255: the sum is at most 65,152, where the shifts
// divide by 255 exactly.
inline uint32_t Mix(uint32_t under, uint32_t over, uint32_t a)
{
    uint32_t t = under * (255 - a) + over * a + 127;
    return (t + 1 + (t >> 8)) >> 8;
}

#if defined(__SSE2__)
inline __m128i MixLanes(__m128i under, __m128i over, __m128i a)
{
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(under, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                              _mm_add_epi16(_mm_mullo_epi16(over, a), _mm_set1_epi16(127)));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
}
#endif

}  // namespace

void W32BlendRow(uint32_t* pixels, const uint8_t* coverage, size_t count, uint32_t rgb)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i over = _mm_unpacklo_epi8(_mm_set1_epi32(int(rgb & 0xFFFFFF)), zero);
    const __m128i drawn = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        uint32_t four;
        std::memcpy(&four, coverage + i, sizeof four);
        // Each pixel's coverage in its four bytes.
        __m128i a = _mm_cvtsi32_si128(int(four));
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a);
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        __m128i low = MixLanes(_mm_unpacklo_epi8(p, zero), over, _mm_unpacklo_epi8(a, zero));
        __m128i high = MixLanes(_mm_unpackhi_epi8(p, zero), over, _mm_unpackhi_epi8(a, zero));
        __m128i mixed = _mm_or_si128(_mm_packus_epi16(low, high), drawn);
        __m128i bare = _mm_cmpeq_epi8(a, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                         _mm_or_si128(_mm_and_si128(bare, p), _mm_andnot_si128(bare, mixed)));
    }
#endif
    uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    for (; i < count; ++i) {
        uint32_t a = coverage[i], p = pixels[i];
        uint32_t mixed = 0xFF000000u | (Mix((p >> 16) & 0xFF, r, a) << 16) |
                         (Mix((p >> 8) & 0xFF, g, a) << 8) | Mix(p & 0xFF, b, a);
        pixels[i] = a ? mixed : p;
    }
}
