#include "StraightforwardProgram.h"

#include "CScreen.h"
#include "Channel.h"
#include "Field.h"

#include <cstring>

namespace straightforward {
namespace {

using sim::current;
using sim::kA;
using sim::kB;
using sim::kGridSize;
using sim::next;

constexpr float kFeed = 0.055f;
constexpr float kKill = 0.062f;
constexpr float kDiffusionA = 1.0f;
constexpr float kDiffusionB = 0.5f;
constexpr float kLaplacianKernel[3][3] = {
    {0.05f, 0.2f, 0.05f},
    {0.2f, -1.0f, 0.2f},
    {0.05f, 0.2f, 0.05f},
};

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

}  // namespace

void Step() {
    const float fk = kFeed + kKill;
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            const double a = current[kA][y][x];
            const double b = current[kB][y][x];
            const double r = a * b * b;
            next[kA][y][x] = static_cast<float>(a + kDiffusionA * Laplacian(kA, x, y) - r +
                                                kFeed * (1.0 - a));
            next[kB][y][x] = static_cast<float>(b + kDiffusionB * Laplacian(kB, x, y) +
                                                static_cast<float>(r) - fk * b);
        }
    }
    std::memcpy(current, next, sizeof(sim::Field));
}

void Draw() {
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            screen.SetPixel(x, y, CColor(Channel(current[kA][y][x]), 0,
                                         Channel(current[kB][y][x]), 255));
        }
    }
}

}  // namespace straightforward
