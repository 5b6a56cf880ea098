#pragma once

#include "Isa.h"

namespace sim {

// StepWith for every path Supports, the program's and those only the tests
// run; in a library the program does not link.
void StepWithAny(Isa isa);

}  // namespace sim
