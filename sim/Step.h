#pragma once

#include "Field.h"

namespace sim {

// Weighted 3x3 sum of `current` around column x, row y of chemical s, wrapping
// at the edges. Returned in double and meant to be used unrounded.
double Laplacian(int s, int x, int y);

// One Gray-Scott update of the whole grid from `current` into `next`; each new
// cell goes into `current` too, so both hold the new state afterwards.
void Step();

}  // namespace sim
