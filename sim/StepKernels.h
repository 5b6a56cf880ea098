#pragma once

#include "Isa.h"

namespace sim {

// Step's arithmetic without the final copy: writes every cell of `next` from
// `current`, compiled for `isa`, which must be supported. Step() is this with
// BestIsa() followed by the block copy; the tests call each path directly.
void ComputeNext(Isa isa);

}  // namespace sim
