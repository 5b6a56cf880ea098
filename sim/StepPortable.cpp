// The step in plain C++ with two doubles a vector: SSE2 on any x86-64, NEON on
// 64-bit Arm, and whatever the compiler makes of it (down to scalar code)
// elsewhere.
#include "Field.h"
#include "StepKernel.h"

namespace sim::portable {

constexpr int kLanes = 2;
constexpr int kUnroll = 2;
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
inline Doubles ToDoubles(Floats v) { return __builtin_convertvector(v, Doubles); }
inline Floats ToFloats(Doubles v) { return __builtin_convertvector(v, Floats); }

#include "StepKernel.inc"

}  // namespace sim::portable
