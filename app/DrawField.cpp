#include "DrawField.h"

#include "CScreen.h"
#include "Channel.h"
#include "DrawFieldPaths.h"
#include "Field.h"

#if RD_X86_PATHS
#include <immintrin.h>
#endif

namespace {

using namespace sim;

void DrawPortable() {
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            screen.SetPixel(x, y, CColor(Channel(current[kA][y][x]), 0,
                                         Channel(current[kB][y][x]), 255));
        }
    }
}

#if RD_X86_PATHS

// Channel of eight values, one per 32-bit lane, the other 24 bits zero.
//
// The same arithmetic as Channel: the product in double is exact, and the
// truncation to 32 bits gives the truncated product wherever Channel keeps it.
// What Channel maps to 0 is what falls outside -32769 < product < 32768, which
// is exactly where the truncation is not a 16-bit integer: either outside that
// range or the hardware's 0x80000000 for NaN, infinities and anything beyond
// 32 bits.
[[gnu::target("avx2")]] __m256i Channels(const float* values) {
    const __m256d scale = _mm256_set1_pd(255.0);
    const __m128i low =
        _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(values)), scale));
    const __m128i high =
        _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(values + 4)), scale));
    const __m256i truncated = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i as16Bits = _mm256_srai_epi32(_mm256_slli_epi32(truncated, 16), 16);
    const __m256i inRange = _mm256_cmpeq_epi32(as16Bits, truncated);
    return _mm256_and_si256(_mm256_and_si256(truncated, _mm256_set1_epi32(0xff)), inRange);
}

[[gnu::target("avx2")]] void DrawAvx2() {
    static_assert(sizeof(CColor) == 4 && kGridSize % 8 == 0);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(CColor(0, 0, 0, 255).Word()));
    for (int y = 0; y < kGridSize; ++y) {
        CColor* const row = screen.pixels + screen.Index(0, y);
        for (int x = 0; x < kGridSize; x += 8) {
            const __m256i red = _mm256_slli_epi32(Channels(current[kA][y] + x), 16);
            const __m256i blue = Channels(current[kB][y] + x);
            const __m256i pixels = _mm256_or_si256(_mm256_or_si256(red, blue), opaque);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), pixels);
        }
    }
}

#endif

}  // namespace

void DrawFieldWith(Isa isa) {
#if RD_X86_PATHS
    if (isa == Isa::kAvx2) {
        DrawAvx2();
        return;
    }
#endif
    (void)isa;
    DrawPortable();
}

void DrawField() { DrawFieldWith(BestIsa()); }
