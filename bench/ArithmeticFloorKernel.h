#pragma once

// What the per-instruction-set translation units of the floor share; compiled
// with their own -m options, so no inline function here (see sim/StepKernel.h).
// Each runs its mix once for every vector of one step or one draw of the path
// that has its vector width.
namespace floor_avx2 {
void RunStepArithmetic();
void RunDrawArithmetic();
}  // namespace floor_avx2
namespace floor_avx512 {
void RunStepArithmetic();
void RunDrawArithmetic();
}  // namespace floor_avx512
