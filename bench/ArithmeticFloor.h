#pragma once

#include "Isa.h"

// The arithmetic floor of a hot loop on the running CPU: its per-vector mix of
// operations (sim/StepKernel.h's, kDrawArithmetic) for as many vectors as
// one step or one draw has, on the path's registers, with no memory and no
// dependences. What the vector units allow that loop, at best.
enum class Loop { kStep, kDraw };

// Whether this build can time the floor of `isa`'s path: the program's paths
// that have a floor of their own (sim/Isa.h's table), whose instructions it
// names.
bool HasFloor(sim::Isa isa);

// Runs the mix once; `isa` must have a floor and be supported.
void RunFloor(sim::Isa isa, Loop loop);
