// The floor of the portable path on 64-bit Arm, where it is NEON: two doubles
// a vector. NEON is the baseline there, so this runs on every arm64 CPU.
#include "ArithmeticFloorKernel.h"
#include "DrawFieldKernel.h"
#include "Field.h"
#include "StepKernel.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace floor_portable {

constexpr int kLanes = 2;
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
// The portable step goes through rows of products on 64-bit Arm
// (sim/StepPortable.cpp).
constexpr const sim::VectorArithmetic& kStepMix = sim::kStepArithmeticThroughProducts;
// The draw kernel's own mix at NEON's width: the portable draw has no count
// of its own, and GCC vectorises it into much the same operations.
constexpr const sim::VectorArithmetic& kDrawMix = kDrawArithmetic;

// As on x86 (ArithmeticFloorX86.inc): each operation one asm statement that
// writes register kDestination and reads two the compiler keeps fixed, in
// registers it may not write, 16 to 31.
constexpr int kDestinations = 16;
#define RD_CLOBBERS                                                                              \
    "v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11", "v12", "v13", "v14", \
        "v15"

template <Operation kOperation, int kDestination>
inline void Run(Doubles a, Doubles b) {
    static_assert(kDestination < kDestinations, "a destination the compiler keeps nothing in");
    if constexpr (kOperation == Operation::kAdd) {
        asm volatile("fadd v%c0.2d, %1.2d, %2.2d" ::"i"(kDestination), "w"(a), "w"(b) : RD_CLOBBERS);
    } else if constexpr (kOperation == Operation::kMultiply) {
        asm volatile("fmul v%c0.2d, %1.2d, %2.2d" ::"i"(kDestination), "w"(a), "w"(b) : RD_CLOBBERS);
    } else if constexpr (kOperation == Operation::kWiden) {
        asm volatile("fcvtl v%c0.2d, %1.2s" ::"i"(kDestination), "w"(a) : RD_CLOBBERS);
    } else if constexpr (kOperation == Operation::kNarrow) {
        asm volatile("fcvtn v%c0.2s, %1.2d" ::"i"(kDestination), "w"(a) : RD_CLOBBERS);
    } else if constexpr (kOperation == Operation::kTruncate) {
        asm volatile("fcvtzs v%c0.2d, %1.2d" ::"i"(kDestination), "w"(a) : RD_CLOBBERS);
    } else if constexpr (kOperation == Operation::kShift) {
        asm volatile("shl v%c0.4s, %1.4s, #16" ::"i"(kDestination), "w"(a) : RD_CLOBBERS);
    } else {
        asm volatile("and v%c0.16b, %1.16b, %2.16b" ::"i"(kDestination), "w"(a), "w"(b) : RD_CLOBBERS);
    }
}

#undef RD_CLOBBERS

#include "ArithmeticFloorKernel.inc"

}  // namespace floor_portable
