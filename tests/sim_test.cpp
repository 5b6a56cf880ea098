#include "Field.h"
#include "Model.h"
#include "Step.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using namespace sim;
using test_support::Bits;

void Fill(Field& field, float a, float b) {
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            field[kA][y][x] = a;
            field[kB][y][x] = b;
        }
    }
}

// FNV-1a over the bytes of the field: any change of a single bit shows.
std::uint64_t Hash(const Field& field) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&field);
    for (std::size_t i = 0; i < sizeof(Field); ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3u;
    }
    return hash;
}

TEST(Laplacian, FlatOnesGiveTheRoundedWeightsSum) {
    Fill(current, 1.0f, 1.0f);
    // The float weights do not quite cancel: their sum is 2^-26.
    EXPECT_EQ(Laplacian(kA, 200, 200), std::ldexp(1.0, -26));
    EXPECT_EQ(Laplacian(kB, 0, 0), std::ldexp(1.0, -26));
    EXPECT_EQ(Laplacian(kA, 399, 399), std::ldexp(1.0, -26));
}

struct NeighbourCase {
    int x, y;            // cell whose Laplacian is taken
    int oneX, oneY;      // the only cell of plane B that holds 1
    double expected;
};

class LaplacianWrap : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(LaplacianWrap, PicksTheWrappedNeighbourWithItsWeight) {
    const NeighbourCase c = GetParam();
    Fill(current, 0.0f, 0.0f);
    current[kB][c.oneY][c.oneX] = 1.0f;
    EXPECT_EQ(Laplacian(kB, c.x, c.y), c.expected);
    EXPECT_EQ(Laplacian(kA, c.x, c.y), 0.0) << "the planes must not mix";
}

INSTANTIATE_TEST_SUITE_P(
    Corners, LaplacianWrap,
    ::testing::Values(
        // Cell (0, 0) sees rows and columns 399, 0 and 1.
        NeighbourCase{0, 0, 399, 399, 0.05f}, NeighbourCase{0, 0, 0, 399, 0.2f},
        NeighbourCase{0, 0, 1, 399, 0.05f}, NeighbourCase{0, 0, 399, 0, 0.2f},
        NeighbourCase{0, 0, 0, 0, -1.0f}, NeighbourCase{0, 0, 1, 1, 0.05f},
        NeighbourCase{0, 0, 2, 0, 0.0}, NeighbourCase{0, 0, 398, 0, 0.0},
        // Cell (399, 399) sees rows and columns 398, 399 and 0.
        NeighbourCase{399, 399, 0, 0, 0.05f}, NeighbourCase{399, 399, 398, 398, 0.05f},
        NeighbourCase{399, 399, 0, 399, 0.2f}, NeighbourCase{399, 399, 399, 0, 0.2f},
        NeighbourCase{399, 399, 1, 399, 0.0}, NeighbourCase{399, 399, 399, 397, 0.0},
        // Off-corner edges wrap in one direction only.
        NeighbourCase{0, 200, 399, 201, 0.05f}, NeighbourCase{200, 399, 200, 0, 0.2f}));

TEST(Laplacian, AddsTheNineProductsInRowOrder) {
    // Magnitudes chosen so that the sum depends on the order of the additions:
    // 1e8 * 0.05 swamps 1 * 0.2 unless the small terms come first.
    Fill(current, 0.0f, 0.0f);
    current[kA][9][9] = 1e8f;    // row -1, column -1: weight 0.05
    current[kA][9][10] = 1.0f;   // row -1, column 0: weight 0.2
    current[kA][11][11] = -1e8f; // row +1, column +1: weight 0.05
    double expected = 0.0;
    expected += 1e8 * static_cast<double>(0.05f);
    expected += 1.0 * static_cast<double>(0.2f);
    expected += -1e8 * static_cast<double>(0.05f);
    EXPECT_EQ(Laplacian(kA, 10, 10), expected);
}

TEST(Step, UniformRestStateStaysExactly) {
    Fill(current, 1.0f, 0.0f);
    Step();
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            ASSERT_EQ(Bits(current[kA][y][x]), Bits(1.0f)) << x << "," << y;
            ASSERT_EQ(Bits(current[kB][y][x]), Bits(0.0f)) << x << "," << y;
        }
    }
}

TEST(Step, WithoutBTheFeedPullsAUpAndBStaysZero) {
    Fill(current, 0.5f, 0.0f);
    Step();
    // 0.5 + 2^-27 (diffusion of the flat field) + feed * 0.5, rounded once.
    const float expected = static_cast<float>(0.5 + std::ldexp(1.0, -27) + 0.055f * 0.5);
    EXPECT_GT(expected, 0.5f);
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            ASSERT_EQ(current[kA][y][x], expected) << x << "," << y;
            ASSERT_EQ(Bits(current[kB][y][x]), Bits(0.0f)) << x << "," << y;
        }
    }
}

TEST(Step, FirstStepFromTheSeed) {
    InitialState(current);
    Step();
    // In the middle of the seed the reaction eats all of A but the weights' residue.
    EXPECT_EQ(current[kA][200][200], std::ldexp(1.0f, -26));
    EXPECT_EQ(current[kB][200][200], 1.883f);
    // Far from the seed nothing happens.
    EXPECT_EQ(Bits(current[kA][0][0]), Bits(1.0f));
    EXPECT_EQ(Bits(current[kB][0][0]), Bits(0.0f));
    EXPECT_EQ(Bits(current[kA][100][300]), Bits(1.0f));
    EXPECT_EQ(Bits(current[kB][100][300]), Bits(0.0f));
    // Step leaves next equal to current: the state is carried over whole.
    EXPECT_EQ(std::memcmp(current, next, sizeof(Field)), 0);
}

TEST(Step, SeedIsTheTenByTenBlockInTheMiddle) {
    InitialState(current);
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            const bool inside = y >= 195 && y <= 204 && x >= 195 && x <= 204;
            // Bits, not ==, which takes -0.0 for +0.0.
            ASSERT_EQ(Bits(current[kA][y][x]), Bits(1.0f)) << x << "," << y;
            ASSERT_EQ(Bits(current[kB][y][x]), Bits(inside ? 1.0f : 0.0f)) << x << "," << y;
        }
    }
}

// Golden values of the whole field after a few hundred steps from the seed,
// cross-checked against an independent array formulation of the same model.
// Any change in the order of the arithmetic, its precision or the compiler's
// floating-point flags (a fused multiply-add, say) changes these.
TEST(Step, GoldenFieldAfter300Steps) {
    InitialState(current);
    for (int i = 0; i < 300; ++i) Step();
    EXPECT_EQ(Hash(current), 0x8d2a5f5aa7b3cc15u);
    EXPECT_EQ(Bits(current[kA][200][200]), 0x3f4d5bceu);
    EXPECT_EQ(Bits(current[kB][200][200]), 0x3ccf1efbu);
    EXPECT_EQ(Bits(current[kA][200][170]), 0x3f7feda0u);
    EXPECT_EQ(Bits(current[kB][200][170]), 0x34365551u);
}

}  // namespace
