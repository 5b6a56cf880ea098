#pragma once

// The program as a straightforward single file would have it, the yardstick
// of the benchmark: its step and its draw, built at -O2 with no -march and
// with every constant in sight of the compiler. They read and write the
// program's own fields and canvas.
namespace straightforward {

// tests/StraightforwardStep.h with the parameters as constants.
void Step();

// Channel of every cell through SetPixel, one pixel at a time.
void Draw();

}  // namespace straightforward
