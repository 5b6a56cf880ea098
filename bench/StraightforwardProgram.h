#pragma once

// The benchmark's yardstick: the step as a straightforward single-file
// program would have it, tests/ModelTranslation.h built at -O2 with no -march
// and with every constant in sight of the compiler. It reads and writes the
// program's own fields. The straightforward draw needs no copy here: it is
// the draw's portable path.
namespace straightforward_program {

void Step();

}  // namespace straightforward_program
