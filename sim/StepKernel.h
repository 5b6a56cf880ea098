#pragma once

// What the per-instruction-set translation units of the step share. They are
// compiled with their own -m options, so this header, like everything they
// include, must hold no inline function: the linker keeps one copy of an
// inline function, and the copy compiled for AVX-512 could end up called by
// portable code on a CPU without it.

namespace sim {

// The parameters as the model uses them, read at run time from the globals.
// Reading them (the kernel's -1.0 too) rather than folding constants matters:
// the compiler would rewrite v * -1.0 as -v, which flips the sign of a NaN
// where the multiplication keeps it.
//
// The kernel has one weight at its four corners, one at its four edges and one
// at its centre, and only those three are kept. Were it ever made asymmetric,
// the step tests, whose oracle uses all nine weights, would fail.
struct Weights {
    double corner;
    double edge;
    double centre;
    double diffusionA;
    double diffusionB;
    double feed;
    double feedKill;  // feed + kill, rounded to float first
};

// One path each: computes every cell of `next` from `current` and leaves the
// new state in both.
namespace portable {
void Step(Weights w);
}
namespace avx2 {
void Step(Weights w);
}
namespace avx512 {
void Step(Weights w);
}

}  // namespace sim
