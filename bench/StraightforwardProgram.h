#pragma once

// The step as a straightforward single file would have it, the yardstick of
// the benchmark: tests/StraightforwardStep.h built at -O2 with no -march and
// with every constant in sight of the compiler. It reads and writes the
// program's own fields. The straightforward draw needs no copy here: it is
// the draw's portable path.
namespace straightforward {

void Step();

}  // namespace straightforward
