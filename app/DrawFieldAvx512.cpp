// The draw with sixteen cells a vector; compiled with -mavx512f -mfma and
// called only where the CPU has both.
#include "DrawFieldKernel.h"

#include <immintrin.h>

namespace avx512 {

constexpr int kLanes = 16;
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
typedef int Ints __attribute__((vector_size(sizeof(int) * kLanes)));
// The zero-masked form with every lane selected: GCC 12's plain one warns of
// an uninitialised variable inside the header (see sim/StepAvx512.cpp).
inline Ints Truncate(Floats p) { return (Ints)_mm512_maskz_cvttps_epi32(0xffff, p); }
inline Floats ProductError(Floats v, Floats t) {
    return _mm512_fmsub_ps(v, _mm512_set1_ps(255.0f), t);
}

#include "DrawFieldKernel.inc"

}  // namespace avx512
