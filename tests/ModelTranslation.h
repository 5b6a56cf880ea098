#pragma once

#include "Field.h"

#include <cstring>

// The model translated line by line, one body for two uses that differ only
// in where Parameters takes feed, kill, diffusionA, diffusionB and kernel
// from: the tests' oracle (tests/OracleStep.cpp, the program's globals) and
// the benchmark's yardstick (bench/StraightforwardProgram.cpp, constants).
// It reads sim::current and writes sim::next, then copies next over current.
// Deliberately naive, and built by both at -O2 with no -march: do not
// optimise it.
namespace model_translation {

// Weighted 3x3 sum around column x, row y of chemical s, every index reduced
// modulo the grid size.
template <typename Parameters>
double Laplacian(int s, int x, int y) {
    using namespace sim;
    double sum = 0.0;
    for (int r = 0; r < 3; ++r) {
        const int row = (y + kGridSize - 1 + r) % kGridSize;
        for (int c = 0; c < 3; ++c) {
            const int column = (x + kGridSize - 1 + c) % kGridSize;
            sum += static_cast<double>(current[s][row][column]) * Parameters::kernel[r][c];
        }
    }
    return sum;
}

template <typename Parameters>
void Step() {
    using namespace sim;
    const float fk = Parameters::feed + Parameters::kill;
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            const double a = current[kA][y][x];
            const double b = current[kB][y][x];
            const double r = a * b * b;
            const double rB = static_cast<float>(r);
            next[kA][y][x] =
                static_cast<float>(a + Parameters::diffusionA * Laplacian<Parameters>(kA, x, y) -
                                   r + Parameters::feed * (1.0 - a));
            next[kB][y][x] =
                static_cast<float>(b + Parameters::diffusionB * Laplacian<Parameters>(kB, x, y) +
                                   rB - fk * b);
        }
    }
    std::memcpy(current, next, sizeof(Field));
}

}  // namespace model_translation
