#pragma once

#include "Isa.h"

namespace sim {

// Step compiled for `isa`, which must be supported. Step() is this with
// BestIsa(); the tests and the benchmark call each path directly.
void StepWith(Isa isa);

}  // namespace sim
