// The draw with eight cells a vector; compiled with -mavx512f and called only
// where the CPU has it.
#include "DrawFieldKernel.h"

#include <immintrin.h>

namespace avx512 {

#include "DrawFieldAvx512Shape.inc"
// The zero-masked forms with every lane selected: GCC 12's plain ones warn of
// an uninitialised variable inside the header (see sim/StepAvx512.cpp).
inline Doubles ToDoubles(Floats v) { return _mm512_maskz_cvtps_pd(0xff, v); }
inline Ints Truncate(Doubles v) { return (Ints)_mm512_maskz_cvttpd_epi32(0xff, v); }
// One shuffle of the halves as they are. The generic join first zeroes the
// upper half of each register, which the truncation has zeroed already: two
// needless instructions a pair.
inline __m512i Joined(Ints low, Ints high) {
    return _mm512_maskz_shuffle_i64x2(0xff, _mm512_castsi256_si512((__m256i)low),
                                      _mm512_castsi256_si512((__m256i)high), 0x44);
}

#include "DrawFieldKernel.inc"

}  // namespace avx512
