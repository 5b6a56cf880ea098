#pragma once

#include "Isa.h"
#include "StepKernel.h"

namespace sim {

// Step compiled for `isa`, which the program must have and the CPU support.
// Step() is this with BestIsa(); the benchmark calls each path directly, and
// the tests through StepWithAny (StepTestPaths.h).
void StepWith(Isa isa);

// The model's parameters as every path takes them.
Weights ReadWeights();

}  // namespace sim
