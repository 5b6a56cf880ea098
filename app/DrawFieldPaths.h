#pragma once

#include "DrawFieldKernel.h"
#include "Isa.h"

// DrawField compiled for `isa`, which must be supported. DrawField() is this
// with sim::BestIsa(); the tests run each path against Channel cell by cell.
void DrawFieldWith(sim::Isa isa);

// The simulation's current state drawn into the canvas by `kernel`.
void DrawFieldWith(DrawKernel kernel);
