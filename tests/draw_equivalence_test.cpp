// Each path of DrawField against Channel applied cell by cell.

#include "CScreen.h"
#include "Channel.h"
#include "DrawFieldTestPaths.h"
#include "Field.h"
#include "Isa.h"
#include "support/IsaPathTest.h"
#include "support/LentCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using sim::kA;
using sim::kB;
using sim::kGridSize;

// A canvas without a window: DrawField only writes the pixel buffer.
class DrawPathTest : public test_support::IsaPathTest {
protected:
    // Fills both chemicals from `values`, cycling, A first; B is offset by a
    // third so that each pixel pairs different values.
    static void Fill(const std::vector<float>& values) {
        const std::size_t n = values.size();
        for (int y = 0; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * kGridSize + x);
                sim::current[kA][y][x] = values[i % n];
                sim::current[kB][y][x] = values[(i + n / 3) % n];
            }
        }
    }

    // Draws, then checks every pixel, stopping at the first wrong one.
    void ExpectChannelEverywhere() {
        DrawFieldWithAny(GetParam());
        for (int y = 0; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) {
                const float a = sim::current[kA][y][x];
                const float b = sim::current[kB][y][x];
                const CColor want(Channel(a), 0, Channel(b), 255);
                ASSERT_EQ(screen.GetPixel(x, y).Word(), want.Word())
                    << "row " << y << " column " << x << ", A = " << a << " (0x" << std::hex
                    << std::bit_cast<std::uint32_t>(a) << "), B = " << b << " (0x"
                    << std::bit_cast<std::uint32_t>(b) << ")";
            }
        }
    }

private:
    test_support::LentCanvas canvas_{kGridSize, kGridSize, CColor(0x12345678u)};
};

TEST_P(DrawPathTest, MatchesChannelOnRandomBitPatterns) {
    std::mt19937 random(2024);
    std::vector<float> values(kGridSize * kGridSize);
    for (float& v : values) v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    Fill(values);
    ExpectChannelEverywhere();
}

TEST_P(DrawPathTest, MatchesChannelOnValuesInAndAroundTheUsualRange) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> around(-3.0f, 4.0f);
    std::vector<float> values(kGridSize * kGridSize);
    for (float& v : values) v = around(random);
    Fill(values);
    ExpectChannelEverywhere();
}

// Where truncation and the range test can go wrong: each n / 255 for every
// product n from just outside the 16-bit range on one side to the other, with
// the floats one step either side of it, plus the special values.
TEST_P(DrawPathTest, MatchesChannelAtEveryIntegerProductAndTheRangeEnds) {
    std::vector<float> values;
    for (int n = -32770; n <= 32769; ++n) {
        const float v = static_cast<float>(n / 255.0);
        values.push_back(std::nextafter(v, -std::numeric_limits<float>::infinity()));
        values.push_back(v);
        values.push_back(std::nextafter(v, std::numeric_limits<float>::infinity()));
    }
    const float specials[] = {0.0f,
                              -0.0f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(),
                              8421504.0f,  // 255 times this is about 2^31
                              -8421504.0f,
                              1e10f};
    values.insert(values.end(), std::begin(specials), std::end(specials));
    // More values than cells: two fills cover them all.
    const std::size_t cells = kGridSize * kGridSize;
    ASSERT_LT(values.size(), 2 * cells);
    Fill(values);
    ExpectChannelEverywhere();
    std::rotate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(cells), values.end());
    Fill(values);
    ExpectChannelEverywhere();
}

INSTANTIATE_TEST_SUITE_P(EachIsa, DrawPathTest, ::testing::ValuesIn(sim::kAllIsas),
                         test_support::IsaTestName);

}  // namespace
