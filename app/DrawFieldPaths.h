#pragma once

#include "Isa.h"

// DrawField compiled for `isa`, which must be supported. DrawField() is this
// with sim::BestIsa(); the tests run each path against Channel cell by cell.
void DrawFieldWith(sim::Isa isa);
