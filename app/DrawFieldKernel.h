#pragma once

#include "Field.h"
#include "VectorArithmetic.h"

// What the per-instruction-set translation units of the draw share. They are
// compiled with their own -m options, so this header, like everything they
// include, must hold no inline function (see sim/StepKernel.h): they write
// the canvas' pixels as raw ARGB8888 words and know nothing of CColor.

// What DrawFieldKernel.inc computes per vector of kLanes cells, counted from
// its source; a change to the kernel's arithmetic changes these in the same
// commit. The integer operations work on two vectors' truncations at once,
// so each counts half per vector.
inline constexpr sim::VectorArithmetic kDrawArithmetic{
    // Channels of each chemical: widened, times 255.0, truncated.
    .multiplications = 2,
    .widenings = 2,
    .truncations = 2,
    // Channels: << 16 and >> 16 of each chemical, on joined vectors.
    .shifts = 2 * 2 / 2,
    // Channels: the byte's mask, ==, & of each chemical; red | blue | opaque;
    // on joined vectors.
    .logic = (2 * 3 + 2) / 2,
};

// Colours every cell of `field` into `pixels`, `width` pixels a row: red from
// A, blue from B, green 0, opaque, exactly as Channel does it.
namespace avx2 {
void DrawField(const sim::Field& field, void* pixels, int width);
}
namespace avx512 {
void DrawField(const sim::Field& field, void* pixels, int width);
}
// The AVX-512 path's kernel compiled for the baseline, for the tests alone.
namespace avx512_logic {
void DrawField(const sim::Field& field, void* pixels, int width);
}
