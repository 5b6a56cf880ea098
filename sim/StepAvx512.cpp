// The step with eight doubles a vector; compiled with -mavx512f and called only
// where the CPU has it.
#include "Field.h"
#include "StepKernel.h"

#include <immintrin.h>

namespace sim::avx512 {

#include "StepAvx512Shape.inc"
// GCC 12 splits the generic widening in halves, and its plain
// _mm512_cvtps_pd and _mm512_cvtpd_ps warn of an uninitialised variable
// inside the header. The zero-masked widening with every lane selected is the
// same single instruction; the generic narrowing is one instruction already.
inline Doubles ToDoubles(Floats v) { return _mm512_maskz_cvtps_pd(0xff, v); }
inline Floats ToFloats(Doubles v) { return __builtin_convertvector(v, Floats); }

#include "StepConversions.inc"
#include "StepKernel.inc"

}  // namespace sim::avx512
