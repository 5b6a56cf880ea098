#pragma once

// What the per-instruction-set translation units of the step share. They are
// compiled with their own -m options, so this header, like everything they
// include, must hold no inline function: the linker keeps one copy of an
// inline function, and the copy compiled for AVX-512 could end up called by
// portable code on a CPU without it.

#include "Isa.h"
#include "VectorArithmetic.h"

namespace sim {

// What StepKernel.inc computes per vector for the model's weights (the weights
// every run has), counted from its source, for each of its two ways (see its
// kCarriesSums); a change to the kernel's arithmetic changes these in the
// same commit. Each row is widened once and its taps are made once (the last
// row twice, and the carried sums take two passes more to start the first
// output rows' chains: left out, under 1/200 more).
inline constexpr VectorArithmetic kStepArithmeticCarryingSums{
    // Both nine-term sums from their first product, the centre subtracted:
    // 2 * 8. newA: a + lap, - r, 1 - a, + feed * (1 - a): 4. newB: b + ...,
    // + rB, - feedKill * b: 3.
    .additions = 2 * 8 + 4 + 3,
    // Each chemical's three taps of a row by the edge weight, and the two
    // corner taps from them by 0.25: 2 * 5. r = a * b * b: 2.
    // feed * (1 - a), diffusionB * lap, feedKill * b.
    .multiplications = 2 * 5 + 2 + 3,
    // Each chemical's row, once: 2. The reaction rounded to float and
    // back: 1.
    .widenings = 2 + 1,
    // That rounding, and newA and newB (each stored twice, narrowed once).
    .narrowings = 1 + 2,
};
inline constexpr VectorArithmetic kStepArithmeticThroughProducts{
    // As the carried sums.
    .additions = 2 * 8 + 4 + 3,
    // Each chemical's row by the edge weight: 2. The four corner taps of
    // each chemical, the edge products by 0.25: 2 * 4. The rest as above.
    .multiplications = 2 + 2 * 4 + 2 + 3,
    // Each chemical's row for its products and again for the cell's own
    // value: 2 * 2. The reaction rounded to float and back: 1.
    .widenings = 2 * 2 + 1,
    .narrowings = 1 + 2,
};

// The parameters as the model uses them, read at run time from the globals.
// Reading them (the kernel's -1.0 too) rather than folding constants matters:
// the compiler would rewrite v * -1.0 as -v, which flips the sign of a NaN
// where the multiplication keeps it.
//
// The kernel has one weight at its four corners, one at its four edges and one
// at its centre, and only those three are kept. Were it ever made asymmetric,
// the step tests, whose oracle uses all nine weights, would fail.
struct Weights {
    // Floats widened, as the model's kernel holds them: the step relies on
    // each product of one of them and a cell's value being exact.
    double corner;
    double edge;
    double centre;
    double diffusionA;
    double diffusionB;
    double feed;
    double feedKill;  // feed + kill, rounded to float first
};

// One path each (sim/Isa.h's table): computes every cell of `next` from
// `current` and leaves the new state in both.
#define RD_DECLARE_STEP(enumerator, name, ...) \
    namespace name {                           \
    void Step(Weights w);                      \
    }
RD_FOR_EACH_PATH(RD_DECLARE_STEP)
#undef RD_DECLARE_STEP

}  // namespace sim
