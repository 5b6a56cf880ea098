#pragma once

#include "Isa.h"

// DrawFieldWith for every path sim::Supports, the program's and those only
// the tests run; in a library the program does not link.
void DrawFieldWithAny(sim::Isa isa);
