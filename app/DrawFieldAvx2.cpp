// The draw with four cells a vector; compiled with -mavx2 and called only
// where the CPU has it.
#include "DrawFieldKernel.h"

#include <immintrin.h>

namespace avx2 {

constexpr int kLanes = 4;
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
typedef int Ints __attribute__((vector_size(sizeof(int) * kLanes)));
// AVX2 compares only signed lanes, equal or greater: an unsigned comparison
// would take more instructions than the shifts.
constexpr bool kUnsignedCompares = false;
// Truncations made this many pairs ahead (see DrawField), as on AVX-512.
constexpr int kPairsAhead = 5;
inline Doubles ToDoubles(Floats v) { return _mm256_cvtps_pd(v); }
inline Ints Truncate(Doubles v) { return (Ints)_mm256_cvttpd_epi32(v); }
// One insert of the halves as they are (see DrawFieldAvx512.cpp).
inline __m256i Joined(Ints low, Ints high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256((__m128i)low), (__m128i)high, 1);
}

#include "DrawFieldKernel.inc"

}  // namespace avx2
