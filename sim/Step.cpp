#include "Step.h"

#include "Model.h"
#include "StepKernels.h"

#include <cstring>

namespace sim {

// Step no longer calls this (it reads widened, padded rows instead, see
// StepKernels.cpp), but its result is the definition those rows reproduce.
double Laplacian(int s, int x, int y) {
    double sum = 0.0;
    for (int r = 0; r < 3; ++r) {
        // Adding kGridSize - 1 before the modulo keeps the index non-negative.
        const int row = (y + kGridSize - 1 + r) % kGridSize;
        for (int c = 0; c < 3; ++c) {
            const int column = (x + kGridSize - 1 + c) % kGridSize;
            sum += static_cast<double>(current[s][row][column]) * kLaplacianKernel[r][c];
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
