// The step with four doubles a vector; compiled with -mavx2 and called only
// where the CPU has it.
#include "Field.h"
#include "StepKernel.h"

#include <immintrin.h>

namespace sim::avx2 {

constexpr int kLanes = 4;
constexpr int kUnroll = 2;
constexpr int kVectorRegisters = 16;
constexpr bool kCarriesSums = true;
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
// GCC 12 splits the generic four-lane conversions in halves through the stack;
// the intrinsics are one instruction each and round the same way.
inline Doubles ToDoubles(Floats v) { return _mm256_cvtps_pd(v); }
inline Floats ToFloats(Doubles v) { return _mm256_cvtpd_ps(v); }

#include "StepConversions.inc"
#include "StepKernel.inc"

}  // namespace sim::avx2
