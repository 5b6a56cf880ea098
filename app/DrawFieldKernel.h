#pragma once

#include "Field.h"
#include "Isa.h"
#include "VectorArithmetic.h"

// What the per-instruction-set translation units of the draw share. They are
// compiled with their own -m options, so this header, like everything they
// include, must hold no inline function (see sim/StepKernel.h): they write
// the canvas' pixels as raw ARGB8888 words and know nothing of CColor.

// What DrawFieldKernel.inc computes per two vectors of kLanes cells, whose
// truncations its integer operations work on joined, counted from its source;
// a change to the kernel's arithmetic changes these in the same commit. One
// set for each form of its test of 16 bits (kUnsignedCompares).
inline constexpr sim::VectorArithmetic kDrawArithmetic{
    .vectors = 2,
    // Channels of each chemical, for each vector: widened, times 255.0,
    // truncated.
    .multiplications = 2 * 2,
    .widenings = 2 * 2,
    .truncations = 2 * 2,
    // Channels: << 16 and >> 16 of each chemical.
    .shifts = 2 * 2,
    // Channels: ==, the byte's mask, & of each chemical; red | blue | opaque.
    .logic = 2 * 3 + 2,
};
inline constexpr sim::VectorArithmetic kDrawArithmeticUnsignedCompares{
    .vectors = 2,
    .multiplications = 2 * 2,
    .widenings = 2 * 2,
    .truncations = 2 * 2,
    // Channels: red's << 16.
    .shifts = 1,
    // Channels: + 0x8000, <, the byte's mask, & of each chemical;
    // red | blue | opaque.
    .logic = 2 * 4 + 2,
};

// Colours every cell of `field` into `pixels`, `width` pixels a row: red from
// A, blue from B, green 0, opaque, exactly as Channel does it. One a path
// that has a draw of its own (sim/Isa.h's table), and the portable draw.
#define RD_DECLARE_DRAW(enumerator, name, built, offers, needs, draw, ...) \
    namespace draw {                                                     \
    void DrawField(const sim::Field& field, void* pixels, int width);   \
    }
RD_FOR_EACH_PATH(RD_DECLARE_DRAW)
#undef RD_DECLARE_DRAW

using DrawKernel = void (*)(const sim::Field& field, void* pixels, int width);
