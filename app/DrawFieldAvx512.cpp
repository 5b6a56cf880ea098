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

#include "DrawFieldKernel.inc"

}  // namespace avx512
