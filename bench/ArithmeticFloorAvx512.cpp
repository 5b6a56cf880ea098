// The floor of the AVX-512F paths: eight doubles a vector; compiled with
// -mavx512f and run only where the CPU has it.
#include "ArithmeticFloorKernel.h"
#include "DrawFieldKernel.h"
#include "Field.h"
#include "StepKernel.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace floor_avx512 {

constexpr int kLanes = 8;
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
#define RD_WIDE "zmm"
#define RD_HALF "ymm"
#define RD_HALF_OF "t"
// The step's paths on x86 carry their sums (sim/StepKernel.inc).
constexpr const sim::VectorArithmetic& kStepMix = sim::kStepArithmeticCarryingSums;
// The AVX-512 draw tests its 16 bits by unsigned compares (kUnsignedCompares).
constexpr const sim::VectorArithmetic& kDrawMix = kDrawArithmeticUnsignedCompares;

#include "ArithmeticFloorX86.inc"
#include "ArithmeticFloorKernel.inc"

}  // namespace floor_avx512
