#pragma once

#include "Field.h"

// What the per-instruction-set translation units of the draw share. They are
// compiled with their own -m options, so this header, like everything they
// include, must hold no inline function (see sim/StepKernel.h): they write
// the canvas' pixels as raw ARGB8888 words and know nothing of CColor.

// Colours every cell of `field` into `pixels`, `width` pixels a row: red from
// A, blue from B, green 0, opaque, exactly as Channel does it.
namespace avx2 {
void DrawField(const sim::Field& field, void* pixels, int width);
}
namespace avx512 {
void DrawField(const sim::Field& field, void* pixels, int width);
}
