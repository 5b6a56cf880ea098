/*
 * Checks which pixels DrawLine writes, first against pixel sets worked out by hand and then, for
 * random end points, against properties a rasterised line must have. The fixture lends DrawLine a
 * small canvas, and Written turns the buffer back into a set of coordinates for comparison. A set
 * drops order and repeats, so the tests judge where ink lands, not the order of writing or whether
 * a pixel was written twice.
 */
#include "CScreen.h"
#include "DrawLine.h"
#include "support/LentCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Must differ from kInk, since Written finds drawn pixels by their no longer being background.
const CColor kBackground(0x00000000u);
const CColor kInk(12, 34, 56, 255);

// Lines drawn into a small canvas of the test's own.
class DrawLineTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 12;
    static constexpr int kHeight = 9;

    // Scans the row-major buffer. A changed pixel of the wrong colour fails the test yet still
    // joins the set, so the comparison of positions goes ahead.
    Pixels Written() const {
        Pixels written;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (canvas.pixels[x + y * kWidth] != kBackground) {
                    EXPECT_EQ(canvas.pixels[x + y * kWidth], kInk);
                    written.insert({x, y});
                }
            }
        }
        return written;
    }

    // GoogleTest builds a new fixture for each test, so every case starts on a blank canvas.
    test_support::LentCanvas canvas{kWidth, kHeight, kBackground};
};

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    Pixels expected;
};

class DrawLineCases : public DrawLineTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DrawLineCases, WritesExactlyThesePixels) {
    const LineCase& c = GetParam();
    DrawLine(c.x0, c.y0, c.x1, c.y1, kInk);
    EXPECT_EQ(Written(), c.expected);
}

// Direction matters on ties: (0,0) to (4,2) passes through (1,1) and (3,2), but the same line
// reversed passes through (3,1) and (1,0), because a tie steps at once in the direction of travel.
INSTANTIATE_TEST_SUITE_P(
    Lines, DrawLineCases,
    ::testing::Values(
        LineCase{"ZeroLength", 10, 8, 10, 8, {}},
        LineCase{"Right", 0, 5, 3, 5, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},
        LineCase{"Left", 3, 5, 0, 5, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},
        LineCase{"Down", 5, 2, 5, 4, {{5, 2}, {5, 3}, {5, 4}}},
        LineCase{"Up", 5, 8, 5, 5, {{5, 8}, {5, 7}, {5, 6}, {5, 5}}},
        LineCase{"OnePixelStep", 7, 0, 8, 1, {{7, 0}, {8, 1}}},
        // The error term runs -4, 0 (step), -4, 0 (step), -4, 0.
        LineCase{"XMajorTiesStep", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"XMajorReversed", 4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        LineCase{"XMajorUpRight", 0, 3, 5, 1, {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 1}, {5, 1}}},
        LineCase{"XMajorShallow", 0, 0, 6, 1,
                 {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        LineCase{"Diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"DiagonalUpLeft", 3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"AntiDiagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        LineCase{"YMajorDownLeft", 2, 0, 0, 5, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 5}}},
        LineCase{"YMajorUpRight", 0, 5, 2, 0, {{0, 5}, {0, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},
        LineCase{"YMajorSteep", 1, 0, 2, 4, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}}},
        LineCase{"CanvasCorners", 0, 0, 11, 8,
                 {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 5}, {8, 6},
                  {9, 7}, {10, 7}, {11, 8}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DrawLineTest, ZeroLengthLineLeavesTheBufferAlone) {
    // The first and last pixels of the buffer, indices 0 and 107.
    DrawLine(0, 0, 0, 0, kInk);
    DrawLine(kWidth - 1, kHeight - 1, kWidth - 1, kHeight - 1, kInk);
    EXPECT_TRUE(Written().empty());
}

TEST_F(DrawLineTest, RandomLinesKeepTheRasterisersPromises) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> column(0, kWidth - 1), row(0, kHeight - 1);
    for (int i = 0; i < 2000; ++i) {
        const int x0 = column(random), y0 = row(random), x1 = column(random), y1 = row(random);
        // Without this, ink from earlier lines would be counted as part of this one.
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), kBackground);
        DrawLine(x0, y0, x1, y1, kInk);
        const Pixels written = Written();
        SCOPED_TRACE(::testing::Message() << "(" << x0 << "," << y0 << ") -> (" << x1 << ","
                                          << y1 << ")");
        const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
        // A zero-length line writes nothing, so the count below, which would give 1, does not
        // apply.
        if (adx == 0 && ady == 0) {
            ASSERT_TRUE(written.empty());
            continue;
        }
        ASSERT_TRUE(written.count({x0, y0}));
        ASSERT_TRUE(written.count({x1, y1}));
        // From (0,0) to (4,2) this gives max(4, 2) + 1 = 5 pixels.
        ASSERT_EQ(written.size(), static_cast<std::size_t>(std::max(adx, ady) + 1));
        std::set<int> majors;
        for (const auto& [x, y] : written) {
            ASSERT_GE(x, std::min(x0, x1));
            ASSERT_LE(x, std::max(x0, x1));
            ASSERT_GE(y, std::min(y0, y1));
            ASSERT_LE(y, std::max(y0, y1));
            // On an exact diagonal both coordinates change at every step, so either could serve; x
            // is taken.
            majors.insert(adx >= ady ? x : y);
        }
        // One pixel for every step along the major axis.
        ASSERT_EQ(majors.size(), written.size());
    }
}

}  // namespace
