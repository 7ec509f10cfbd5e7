// Four pixels at a time in 16-bit lanes, without branches on the coverage: text masks are a
// mix of empty, full and partial pixels that no branch predicts; eight at a time where the
// processor has 32-byte lanes. The pixels left over (and every pixel where the lanes are not
// there) take the same sum one at a time.
#include "platform/win32/w32blend_internal.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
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

__attribute__((target("avx2"))) inline __m256i MixLanes(__m256i under, __m256i over, __m256i a)
{
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(under, _mm256_sub_epi16(_mm256_set1_epi16(255), a)),
                                 _mm256_add_epi16(_mm256_mullo_epi16(over, a), _mm256_set1_epi16(127)));
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(1)), _mm256_srli_epi16(t, 8)), 8);
}

// The pixels eight at a time as above, each 16-byte half of the lanes four of them; how many
// were blended.
__attribute__((target("avx2"))) size_t BlendEights(uint32_t* pixels, const uint8_t* coverage, size_t count,
                                                   uint32_t rgb)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i over = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(rgb & 0xFFFFFF)), zero);
    const __m256i drawn = _mm256_set1_epi32(int(0xFF000000u));
    // Each pixel's coverage into its four bytes: pixels 0-3 into the low half, 4-7 the high.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 12, 12, 12, 12,
                                            13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        int64_t eight;
        std::memcpy(&eight, coverage + i, sizeof eight);
        __m256i a = _mm256_shuffle_epi8(_mm256_set1_epi64x(eight), spread);
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        __m256i low = MixLanes(_mm256_unpacklo_epi8(p, zero), over, _mm256_unpacklo_epi8(a, zero));
        __m256i high = MixLanes(_mm256_unpackhi_epi8(p, zero), over, _mm256_unpackhi_epi8(a, zero));
        __m256i mixed = _mm256_or_si256(_mm256_packus_epi16(low, high), drawn);
        __m256i bare = _mm256_cmpeq_epi8(a, zero);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i),
                            _mm256_or_si256(_mm256_and_si256(bare, p), _mm256_andnot_si256(bare, mixed)));
    }
    return i;
}

const bool kEights = __builtin_cpu_supports("avx2");
#endif

}  // namespace

void W32BlendRow(uint32_t* pixels, const uint8_t* coverage, size_t count, uint32_t rgb)
{
    size_t i = 0;
#if defined(__SSE2__)
    if (kEights) i = BlendEights(pixels, coverage, count, rgb);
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
