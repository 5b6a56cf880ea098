#pragma once

// The program as a straightforward single file would have it, the yardstick
// of the benchmark: its step and its draw, built at -O2 with no -march and
// with every constant in sight of the compiler. They read and write the
// program's own fields and canvas.
namespace straightforward {

// Laplacian by modulo at every tap, every cell in double in the model's
// order, then one block copy of next into current.
void Step();

// Channel of every cell through SetPixel, one pixel at a time.
void Draw();

}  // namespace straightforward
