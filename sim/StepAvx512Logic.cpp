// The AVX-512 step's logic on any CPU: the same kernel with the same shape
// (eight doubles a vector and its unroll), compiled for the baseline instead
// of for AVX-512F. The compiler splits each vector into the registers the
// target has. Only the tests run it: on CPUs without AVX-512F it is what
// checks the code that only the AVX-512 path takes.
#include "Field.h"
#include "StepKernel.h"

namespace sim::avx512_logic {

#include "StepAvx512Shape.inc"
// The generic conversions in place of the AVX-512 path's widening
// instruction: float to double is exact, so both give the same bits, NaNs
// quietened the same way.
inline Doubles ToDoubles(Floats v) { return __builtin_convertvector(v, Doubles); }
inline Floats ToFloats(Doubles v) { return __builtin_convertvector(v, Floats); }

#include "StepConversions.inc"
#include "StepKernel.inc"

}  // namespace sim::avx512_logic
