#include "Step.h"

#include "Model.h"
#include "StepKernels.h"

#include <cstring>

namespace sim {

// Step no longer calls this (it reads widened, padded rows instead, see
// StepKernels.cpp), but its result is the definition those rows reproduce.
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

void Step() {
    // Every term is evaluated in double, in exactly the model's order, and
    // rounded to float only when stored: reordering or fusing any of it, the
    // nine-term sums included, changes the bits. The vector paths keep that
    // order per cell and only work on several cells at once.
    ComputeNext(BestIsa());
    std::memcpy(current, next, sizeof(Field));
}

}  // namespace sim
