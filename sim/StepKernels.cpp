#include "StepKernels.h"

#include "Field.h"
#include "Model.h"

#if RD_X86_PATHS
#include <immintrin.h>
#endif

namespace sim {
namespace {

constexpr int kPadded = kGridSize + 2;

// Rows of current widened to double, per chemical, with the wrapped neighbours
// at both ends: [0] is column kGridSize - 1, [1 + x] column x, [kPadded - 1]
// column 0. So every cell reads its three columns at fixed offsets and the
// border cells need no special case. Three rows per chemical (above, level
// with and below the output row) fit the first-level cache. Static: a step
// allocates nothing.
using Window = double[2][3][kPadded];
alignas(64) Window window;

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

Weights ReadWeights() {
    Weights w;
    w.corner = kLaplacianKernel[0][0];
    w.edge = kLaplacianKernel[0][1];
    w.centre = kLaplacianKernel[1][1];
    w.diffusionA = diffusionA;
    w.diffusionB = diffusionB;
    w.feed = feed;
    w.feedKill = static_cast<float>(feed + kill);
    return w;
}

// Two doubles a vector: SSE2 on any x86-64, NEON on 64-bit Arm, and whatever
// the compiler makes of it (down to scalar code) elsewhere.
namespace portable {
constexpr int kLanes = 2;
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
inline Doubles ToDoubles(Floats v) { return __builtin_convertvector(v, Doubles); }
inline Floats ToFloats(Doubles v) { return __builtin_convertvector(v, Floats); }
#include "StepKernel.inc"
}  // namespace portable

#if RD_X86_PATHS
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr int kLanes = 4;
typedef double Doubles __attribute__((vector_size(sizeof(double) * kLanes)));
typedef float Floats __attribute__((vector_size(sizeof(float) * kLanes)));
// GCC 12 splits the generic four-lane conversions in halves through the stack;
// the intrinsics are one instruction each and round the same way.
inline Doubles ToDoubles(Floats v) { return _mm256_cvtps_pd(v); }
inline Floats ToFloats(Doubles v) { return _mm256_cvtpd_ps(v); }
#include "StepKernel.inc"
}  // namespace avx2
#pragma GCC pop_options
#endif

}  // namespace

void ComputeNext(Isa isa) {
    const Weights w = ReadWeights();
    switch (isa) {
        case Isa::kAvx2:
#if RD_X86_PATHS
            avx2::ComputeNext(w, window);
            return;
#else
            break;
#endif
        case Isa::kPortable:
            break;
    }
    portable::ComputeNext(w, window);
}

}  // namespace sim
