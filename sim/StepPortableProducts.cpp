// The portable step going through rows of products, as it does on 64-bit Arm,
// built on x86-64 for the tests alone: so that the passes that only x86-64
// runs, the sanitizers' among them, check that way of the kernel too.
#include "Field.h"
#include "StepKernel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace sim::portable_products {

constexpr bool kCarriesSums = false;
#include "StepPortableShape.inc"
#include "StepKernel.inc"

}  // namespace sim::portable_products
