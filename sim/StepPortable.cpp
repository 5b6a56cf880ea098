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

// On 64-bit Arm the SIMD pipes that add and multiply also take the data of
// every store, and the carried sums store more than they save there (in
// llvm-mca's models of Neoverse N1, V1 and V2 and of Cortex-A57).
#if defined(__aarch64__)
constexpr bool kCarriesSums = false;
#else
constexpr bool kCarriesSums = true;
#endif
#include "StepPortableShape.inc"
#include "StepKernel.inc"

}  // namespace sim::portable
