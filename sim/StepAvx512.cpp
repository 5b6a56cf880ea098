// The step with eight doubles a vector; compiled with -mavx512f and called only
// where the CPU has it.
#include "Field.h"
#include "StepKernel.h"

#include <immintrin.h>

namespace sim::avx512 {

constexpr int kLanes = 8;
// Five vectors a block, 40 cells: the shuffled taps of neighbouring vectors
// share their aligned loads, and the 32 registers still hold the block; ten
// would need more registers than there are, and spill. (A row of 50 vectors
// allows 1, 2, 5, 10, 25 or 50.)
constexpr int kUnroll = 5;
constexpr bool kShuffleTaps = true;
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
// GCC 12 splits the generic widening in halves, and its plain
// _mm512_cvtps_pd and _mm512_cvtpd_ps warn of an uninitialised variable
// inside the header. The zero-masked widening with every lane selected is the
// same single instruction; the generic narrowing is one instruction already.
inline Doubles ToDoubles(Floats v) { return _mm512_maskz_cvtps_pd(0xff, v); }
inline Floats ToFloats(Doubles v) { return __builtin_convertvector(v, Floats); }

#include "StepConversions.inc"
#include "StepKernel.inc"

}  // namespace sim::avx512
