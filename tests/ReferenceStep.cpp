#include "ReferenceStep.h"

#include "Field.h"
#include "Model.h"

#include <cstring>

// Deliberately naive: this file is built at -O2 with no -march so that it is
// the baseline the speed of sim::Step is judged against. Do not optimise it.
namespace reference {

using namespace sim;

double Laplacian(int s, int x, int y) {
    double sum = 0.0;
    for (int r = 0; r < 3; ++r) {
        const int row = (y + kGridSize - 1 + r) % kGridSize;
        for (int c = 0; c < 3; ++c) {
            const int column = (x + kGridSize - 1 + c) % kGridSize;
            sum += static_cast<double>(current[s][row][column]) * kLaplacianKernel[r][c];
        }
    }
    return sum;
}

void Step() {
    const float fk = feed + kill;
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            const double a = current[kA][y][x];
            const double b = current[kB][y][x];
            const double r = a * b * b;
            const double rB = static_cast<float>(r);
            next[kA][y][x] = static_cast<float>(a + diffusionA * Laplacian(kA, x, y) - r +
                                                feed * (1.0 - a));
            next[kB][y][x] = static_cast<float>(b + diffusionB * Laplacian(kB, x, y) + rB -
                                                fk * b);
        }
    }
    std::memcpy(current, next, sizeof(Field));
}

}  // namespace reference
