// The step in plain C++ with two doubles a vector: SSE2 on any x86-64, NEON on
// 64-bit Arm, and whatever the compiler makes of it (down to scalar code)
// elsewhere.
#include "Field.h"
#include "StepKernel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace sim::portable {

constexpr int kLanes = 2;
constexpr int kUnroll = 4;
// On 64-bit Arm the SIMD pipes that add and multiply also take the data of
// every store, and the carried sums store more than they save there (in
// llvm-mca's models of Neoverse N1, V1 and V2 and of Cortex-A57).
#if defined(__aarch64__)
constexpr bool kCarriesSums = false;
#else
constexpr bool kCarriesSums = true;
#endif
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));

#if defined(__SSE2__)
// GCC 12 makes the generic conversions of two floats two scalar conversions
// and a shuffle each, since two floats are only half an SSE register; the
// intrinsics convert the low half of a register in one instruction.
inline Doubles LoadWidened(const float* p) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
inline void StoreNarrowed(float* p, Doubles v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v)));
}
inline Doubles RoundedToFloat(Doubles v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
#elif defined(__ARM_NEON) && defined(__aarch64__)
// GCC 12 makes the generic conversions of two lanes a scalar fcvt a lane and
// moves through general registers; fcvtl and fcvtn convert both at once and
// round the same way.
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
inline Doubles ToDoubles(Floats v) { return vcvt_f64_f32(v); }
inline Floats ToFloats(Doubles v) { return vcvt_f32_f64(v); }
#include "StepConversions.inc"
#else
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
inline Doubles ToDoubles(Floats v) { return __builtin_convertvector(v, Doubles); }
inline Floats ToFloats(Doubles v) { return __builtin_convertvector(v, Floats); }
#include "StepConversions.inc"
#endif

#include "StepKernel.inc"

}  // namespace sim::portable
