// The draw with eight cells a vector; compiled with -mavx2 -mfma and called
// only where the CPU has both.
#include "DrawFieldKernel.h"

#include <immintrin.h>

namespace avx2 {

constexpr int kLanes = 8;
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
typedef int Ints __attribute__((vector_size(sizeof(int) * kLanes)));
inline Ints Truncate(Floats p) { return (Ints)_mm256_cvttps_epi32(p); }
inline Floats ProductError(Floats v, Floats t) {
    return _mm256_fmsub_ps(v, _mm256_set1_ps(255.0f), t);
}

#include "DrawFieldKernel.inc"

}  // namespace avx2
