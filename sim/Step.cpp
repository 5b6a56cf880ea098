#include "Step.h"

#include "Model.h"
#include "StepKernel.h"
#include "StepPaths.h"

#include <cstddef>

namespace sim {

namespace {

#define RD_STEP_ENTRY(enumerator, name, built, ...) RD_IF_PROGRAM(built, &name::Step),
constexpr void (*kSteps[])(Weights) = {RD_FOR_EACH_PATH(RD_STEP_ENTRY)};
#undef RD_STEP_ENTRY

}  // namespace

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

// Step does not call this (it adds products of widened, padded rows instead,
// see StepKernel.inc), but its result is the definition those sums
// reproduce.
double Laplacian(int s, int x, int y) {
    // One step past an edge comes back at the other.
    const auto wrap = [](int i) {
        return i < 0 ? i + kGridSize : i < kGridSize ? i : i - kGridSize;
    };
    double sum = 0.0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            sum += static_cast<double>(current[s][wrap(y + dy)][wrap(x + dx)]) *
                   kLaplacianKernel[dy + 1][dx + 1];
        }
    }
    return sum;
}

void StepWith(Isa isa) { kSteps[static_cast<std::size_t>(isa)](ReadWeights()); }

void Step() {
    // Every term is evaluated in double, in exactly the model's order, and
    // rounded to float only when stored: reordering or fusing any of it, the
    // nine-term sums included, changes the bits. The vector paths keep that
    // order per cell and only work on several cells at once.
    StepWith(BestIsa());
}

}  // namespace sim
