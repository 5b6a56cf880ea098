// The floor of the AVX2 paths: four doubles a vector; compiled with -mavx2 and
// run only where the CPU has it.
#include "ArithmeticFloorKernel.h"
#include "DrawFieldKernel.h"
#include "Field.h"
#include "StepKernel.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace floor_avx2 {

constexpr int kLanes = 4;
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
#define RD_WIDE "ymm"
#define RD_HALF "xmm"
#define RD_HALF_OF "x"
// The step's paths on x86 carry their sums (sim/StepKernel.inc).
constexpr const sim::VectorArithmetic& kStepMix = sim::kStepArithmeticCarryingSums;
constexpr const sim::VectorArithmetic& kDrawMix = kDrawArithmetic;

#include "ArithmeticFloorX86.inc"
#include "ArithmeticFloorKernel.inc"

}  // namespace floor_avx2
