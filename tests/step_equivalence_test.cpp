// sim::Step and each of its instruction-set paths against the oracle, the
// model translated line by line (OracleStep.h), compared bit for bit.

#include "Field.h"
#include "Isa.h"
#include "Model.h"
#include "OracleStep.h"
#include "Step.h"
#include "StepTestPaths.h"
#include "support/FloatBits.h"
#include "support/IsaPathTest.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using sim::Field;
using sim::kGridSize;
using test_support::Bits;

// Fields are 1.28 MB: static, not on the stack.
Field input;
Field expected;

float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

std::string Hex(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(Bits(v)));
    return text;
}

// When two different NaNs meet in one operation, IEEE 754 does not say which
// one comes out; x86 passes on the first operand's, and which operand is first
// is the register allocator's choice. Even the oracle's own source gives other
// NaN bits at -O3 than at -O2. So where inputs carry NaNs of several payloads
// only NaN-ness is compared there; everywhere else, NaNs included, every bit.
enum class NaNs { kExactBits, kAnyPayload };

// memcmp, or with kAnyPayload cell by cell; a mismatch names the first cell
// that differs with both bit patterns.
::testing::AssertionResult SameBits(const Field& actual, const Field& wanted, NaNs nans) {
    if (std::memcmp(actual, wanted, sizeof(Field)) == 0) return ::testing::AssertionSuccess();
    for (int s = 0; s < 2; ++s) {
        for (int y = 0; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) {
                const float got = actual[s][y][x];
                const float want = wanted[s][y][x];
                if (Bits(got) == Bits(want)) continue;
                if (nans == NaNs::kAnyPayload && std::isnan(got) && std::isnan(want)) continue;
                return ::testing::AssertionFailure()
                       << "chemical " << s << " row " << y << " column " << x << ": got "
                       << Hex(got) << " (" << got << "), want " << Hex(want) << " (" << want
                       << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The NaN this CPU makes from an invalid operation (negative on x86, positive
// on Arm). Fields holding only this NaN keep NaN bits exact: every NaN that
// arises is then the same one.
float DefaultNaN() {
    volatile float infinity = std::numeric_limits<float>::infinity();
    return infinity - infinity;
}

// Values the arithmetic treats specially; the fields take each with either sign.
const float kSpecials[] = {
    0.0f,
    1.0f,
    0.5f,
    std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::denorm_min(),
    FromBits(0x007fffffu),  // largest subnormal
    std::numeric_limits<float>::min(),
    std::numeric_limits<float>::max(),
    1e-30f,
    1e30f,
};
const float kOddNaNs[] = {
    std::numeric_limits<float>::quiet_NaN(),
    FromBits(0x7fc12345u),  // quiet, with a payload
    FromBits(0x7f800001u),  // signalling
};

float Signed(float v, std::uint32_t random) { return (random & 0x80000000u) ? -v : v; }

struct FieldKind {
    const char* name;
    float (*draw)(std::mt19937& random, int chemical);
    NaNs nans;
};

// Each kind fills both chemicals cell by cell from a fixed seed.
const FieldKind kFieldKinds[] = {
    {"unit interval",
     [](std::mt19937& random, int) { return std::uniform_real_distribution<float>(0, 1)(random); },
     NaNs::kExactBits},
    {"pattern-like: A near 1, B small or subnormal",
     [](std::mt19937& random, int chemical) {
         if (chemical == sim::kA) return std::uniform_real_distribution<float>(0.2f, 1.0f)(random);
         return FromBits(std::uniform_int_distribution<std::uint32_t>(0, 0x3f000000u)(random));
     },
     NaNs::kExactBits},
    {"any finite value, either sign",
     [](std::mt19937& random, int) {
         std::uint32_t bits;
         do bits = random(); while ((bits & 0x7f800000u) == 0x7f800000u);
         return FromBits(bits);
     },
     NaNs::kExactBits},
    {"zeros, infinities, subnormals, huge values and the default NaN",
     [](std::mt19937& random, int) {
         const std::uint32_t pick = random();
         if (pick % 8 == 0) return DefaultNaN();
         return Signed(kSpecials[pick % std::size(kSpecials)], pick);
     },
     NaNs::kExactBits},
    {"zeros of either sign",
     [](std::mt19937& random, int) { return Signed(0.0f, random()); }, NaNs::kExactBits},
    {"any bit pattern: NaNs of random payloads, infinities, subnormals",
     [](std::mt19937& random, int) { return FromBits(random()); }, NaNs::kAnyPayload},
    {"special values and NaNs of several payloads, signalling ones too",
     [](std::mt19937& random, int) {
         const std::uint32_t pick = random();
         if (pick % 4 == 0) return Signed(kOddNaNs[pick / 4 % std::size(kOddNaNs)], pick);
         return Signed(kSpecials[pick % std::size(kSpecials)], pick);
     },
     NaNs::kAnyPayload},
};

void Fill(Field& field, const FieldKind& kind) {
    std::mt19937 random(12345);
    for (int s = 0; s < 2; ++s) {
        for (int y = 0; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) field[s][y][x] = kind.draw(random, s);
        }
    }
}

// What the oracle makes of `from`.
void ReferenceNext(const Field& from, Field& result) {
    std::memcpy(sim::current, from, sizeof(Field));
    oracle::Step();
    std::memcpy(result, sim::next, sizeof(Field));
}

// A's update in the model's order and with the feed's term moved before the
// reaction, each rounded to float as the step stores it.
struct UpdateOfA {
    float modelOrder;
    float feedFirst;
};

UpdateOfA NewA(float aValue, float bValue, double lap) {
    const double a = aValue;
    const double b = bValue;
    const double r = a * b * b;
    return {static_cast<float>(a + sim::diffusionA * lap - r + sim::feed * (1.0 - a)),
            static_cast<float>(a + sim::diffusionA * lap + sim::feed * (1.0 - a) - r)};
}

// The floats either side of the B whose reaction takes away exactly the rest
// of A's update, a + diffusionA * lap + feed * (1 - a).
std::array<float, 2> BesideTheCancellingB(float a, double lap) {
    const double cancelling = std::sqrt((a + sim::diffusionA * lap + sim::feed * (1.0 - a)) / a);
    float below = static_cast<float>(cancelling);
    if (below > cancelling) below = std::nextafter(below, 0.0f);
    return {below, std::nextafter(below, std::numeric_limits<float>::infinity())};
}

// A cell at which the two orders of A's update give different floats, and the
// new A of the model's order there.
struct SharpCell {
    int x, y;
    float newA;
};

// A field on which the order of A's update shows, at a quarter of its cells.
//
// Write s = a + diffusionA * lap, f = feed * (1 - a), r = a * b * b. Where the
// reaction all but cancels the rest, r is within a factor of two of s, and
// s - r of -f, so s - r and then + f are exact and the new A is the exact
// residual s + f - r; with the feed's term moved first, s + f is rounded. A new
// A that small keeps most of the double's bits as a float, so that rounding
// shows where the residual is below about 2^-30 and s + f is not a double.
// Both are rare, and on random fields rounding to float hides the order:
// - f (feed's 24 bits, the last one zero, times 1 - a) ends at 2^-53 or above
//   for a >= 1/8, and so does each product of lap but a corner's (0.05, last
//   bit 2^-28) with a value below 1/4. So below 1, an s + f that is not a
//   double needs s in [1/4, 1/2), with a bit at 2^-54 from an odd number of
//   such corners, and s + f at 1/2 or above.
// - Each float step of B moves the residual by some 2^-23.
// Here A is a checkerboard: 0.2 to 0.25 where x + y is even, 0.53 to 0.555
// elsewhere, which puts s of every cell whose x + y is even in [0.46, 0.5)
// and s + f above 0.5. The sharp cells are those with x and y both even: no
// two touch, so each can choose its A without moving another's s. Their
// corners (x and y odd) end in an odd last bit only at x, y = 1 mod 4, one
// corner of each sharp cell. Each sharp cell then draws its A until one of
// the floats beside its cancelling B gives the two orders different floats,
// and takes that B. Every other cell's B is the float just below its
// cancelling B.
::testing::AssertionResult BuildOrderSensitiveField(Field& field, std::vector<SharpCell>& sharp) {
    std::mt19937 random(2718);
    std::uniform_real_distribution<float> low(0.2f, 0.25f);
    std::uniform_real_distribution<float> high(0.53f, 0.555f);
    // Laplacian reads current: the field is built there.
    Field& a = sim::current;
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            if ((x + y) % 2 != 0) {
                a[sim::kA][y][x] = high(random);
                continue;
            }
            float value = low(random);
            if (x % 2 != 0) {
                const std::uint32_t odd = x % 4 == 1 && y % 4 == 1;
                value = FromBits((Bits(value) & ~1u) | odd);
            }
            a[sim::kA][y][x] = value;
        }
    }
    sharp.clear();
    for (int y = 0; y < kGridSize; y += 2) {
        for (int x = 0; x < kGridSize; x += 2) {
            bool found = false;
            for (int draw = 0; draw < 10000 && !found; ++draw) {
                a[sim::kA][y][x] = low(random);
                const double lap = oracle::Laplacian(sim::kA, x, y);
                for (const float b : BesideTheCancellingB(a[sim::kA][y][x], lap)) {
                    const UpdateOfA update = NewA(a[sim::kA][y][x], b, lap);
                    if (Bits(update.modelOrder) == Bits(update.feedFirst)) continue;
                    a[sim::kB][y][x] = b;
                    sharp.push_back({x, y, update.modelOrder});
                    found = true;
                    break;
                }
            }
            if (!found) {
                return ::testing::AssertionFailure()
                       << "no A at row " << y << " column " << x << " shows the order";
            }
        }
    }
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            if (x % 2 == 0 && y % 2 == 0) continue;
            a[sim::kB][y][x] =
                BesideTheCancellingB(a[sim::kA][y][x], oracle::Laplacian(sim::kA, x, y))[0];
        }
    }
    std::memcpy(field, a, sizeof(Field));
    return ::testing::AssertionSuccess();
}

// `from` moved by dx columns and dy rows, wrapping round: every cell keeps
// its neighbours.
void Moved(const Field& from, Field& to, int dx, int dy) {
    for (int s = 0; s < 2; ++s) {
        for (int y = 0; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) {
                to[s][(y + dy) % kGridSize][(x + dx) % kGridSize] = from[s][y][x];
            }
        }
    }
}

// Parameters other than the model's while it lives, the model's put back
// after.
class OtherParameters {
public:
    OtherParameters() {
        sim::feed = 0.0367f;
        sim::kill = 0.0649f;
        sim::diffusionA = 0.9f;
        sim::diffusionB = 0.41f;
    }
    ~OtherParameters() {
        sim::feed = feed_;
        sim::kill = kill_;
        sim::diffusionA = diffusionA_;
        sim::diffusionB = diffusionB_;
    }
    OtherParameters(const OtherParameters&) = delete;
    OtherParameters& operator=(const OtherParameters&) = delete;

private:
    float feed_ = sim::feed, kill_ = sim::kill;
    float diffusionA_ = sim::diffusionA, diffusionB_ = sim::diffusionB;
};

// Three cells of one chemical that a cell reads as three of its taps, one
// small and two large that cancel each other exactly: in one order the small
// tap is lost to rounding before the large ones cancel and the sum is 0, in
// the other they cancel first and the small one is left. In a row of 1, 2^60
// and -2^62 under the corner, edge and corner weights, 0.05 * 1 + 0.2 * 2^60
// rounds to 0.2 * 2^60, which 0.05 * -2^62 takes away exactly: the corner
// weight is a quarter of the edge weight, as floats too. Every other tap of
// such a cell is zero, and so is the cell, whose own value would hide the
// difference in its new state. Given for a pattern along a row (x along, y
// across), turned for one along a column; mirrored along its line, it shows
// the other order.
struct TapPattern {
    const char* name;
    struct Cell {
        int along, across;
        float value;
    } cells[3];
    // Across the line from the middle cell, the cells that read the three
    // taps in that order.
    int watchedAcross[2];
};

const TapPattern kTapPatterns[] = {
    // Along a row: the corner, edge and corner taps of the row above and of
    // the row below. Along a column: those of the left and the right column.
    {"three in a line", {{-1, 0, 1.0f}, {0, 0, 0x1p60f}, {1, 0, -0x1p62f}}, {-1, 1}},
    // Along a row: the edge taps of the row above, then the left and the
    // right of the cell's own row. Along a column: the left edge tap, then
    // the one above and the one below.
    {"three around a cell", {{0, -1, 0x1p60f}, {-1, 0, 1.0f}, {1, 0, -0x1p60f}}, {0, 0}},
};

// A field of zeros but for copies of `pattern` in chemical `chemical`, along
// rows or along columns, every other one mirrored, each cell seeing at most
// one. Their middle cells fall on every column of the rows they take (on
// every row of their columns), so on every lane of every path and across
// every vector's edge, with the grid's wrap at both ends; `across` moves them
// over the rows (columns), of which they take one in four.
void PlaceTapPatterns(Field& field, const TapPattern& pattern, int chemical, bool alongColumns,
                      int across) {
    std::memset(field, 0, sizeof(Field));
    for (int k = 0; k < kGridSize / 4; ++k) {
        for (int j = 0; j < kGridSize / 5; ++j) {
            const int mirror = (j + k) % 2 != 0 ? -1 : 1;
            for (const TapPattern::Cell& cell : pattern.cells) {
                const int along = (5 * j + k % 5 + mirror * cell.along + kGridSize) % kGridSize;
                const int other = (4 * k + across + cell.across + kGridSize) % kGridSize;
                (alongColumns ? field[chemical][along][other] : field[chemical][other][along]) =
                    cell.value;
            }
        }
    }
}

// One instruction-set path of the step, given as the parameter.
class StepPathTest : public test_support::IsaPathTest {
protected:
    // Runs the path on `from`, over a `next` full of garbage so that a cell it
    // fails to write shows. Afterwards current and next must both hold the
    // new state.
    void PathStep(const Field& from) {
        std::memcpy(sim::current, from, sizeof(Field));
        std::memset(sim::next, 0xa5, sizeof(Field));
        sim::StepWithAny(GetParam());
    }

    // The path against the oracle on a field of every kind.
    void ExpectTheOracleOnEveryKindOfField() {
        for (const FieldKind& kind : kFieldKinds) {
            SCOPED_TRACE(kind.name);
            Fill(input, kind);
            ReferenceNext(input, expected);
            PathStep(input);
            EXPECT_TRUE(SameBits(sim::next, expected, kind.nans));
            EXPECT_EQ(std::memcmp(sim::current, sim::next, sizeof(Field)), 0)
                << "the new state must be carried over into current whole";
        }
    }
};

TEST_P(StepPathTest, MatchesTheOracleOnRandomFields) { ExpectTheOracleOnEveryKindOfField(); }

// The paths take a shortcut for the model's own weights; other parameters
// take the general arithmetic, which must match the oracle as well.
TEST_P(StepPathTest, MatchesTheOracleWithOtherParameters) {
    const OtherParameters other;
    ExpectTheOracleOnEveryKindOfField();
}

// Steps of the lock-step run: 1000, or RD_LOCKSTEP_STEPS where the tests run
// slowly (under an emulator); 0 for anything that is not a positive count.
int LockStepSteps() {
    const char* text = std::getenv("RD_LOCKSTEP_STEPS");
    if (text == nullptr) return 1000;
    char* end;
    const long steps = std::strtol(text, &end, 10);
    const bool wholeNumber = *text != '\0' && *end == '\0';
    return wholeNumber && steps > 0 && steps <= 1000000 ? static_cast<int>(steps) : 0;
}

// Lock-step over a thousand steps of the real pattern: each step of the path
// starts from the oracle's state, so a failure names the first step that
// differs. By step 1000 more than 13 000 B values are subnormal floats, by
// step 200 about 7000.
TEST_P(StepPathTest, MatchesTheOracleStepByStepFromTheInitialState) {
    const int steps = LockStepSteps();
    ASSERT_GT(steps, 0) << "RD_LOCKSTEP_STEPS must be a positive count";
    sim::InitialState(input);
    for (int step = 1; step <= steps; ++step) {
        ReferenceNext(input, expected);
        PathStep(input);
        ASSERT_TRUE(SameBits(sim::next, expected, NaNs::kExactBits)) << "step " << step;
        ASSERT_EQ(std::memcmp(sim::current, sim::next, sizeof(Field)), 0) << "step " << step;
        std::memcpy(input, expected, sizeof(Field));
    }
}

// On random fields the order of the terms of A's update hides in rounding;
// here it shows at every sharp cell, on both placements of the field, so that
// the sharp cells fall on every lane of every path.
TEST_P(StepPathTest, KeepsTheOrderOfAsUpdateWhereRoundingCannotHideIt) {
    static Field built;
    std::vector<SharpCell> sharp;
    ASSERT_TRUE(BuildOrderSensitiveField(built, sharp));
    for (const int shift : {0, 1}) {
        SCOPED_TRACE(shift == 0 ? "as built" : "moved one cell diagonally");
        Moved(built, input, shift, shift);
        ReferenceNext(input, expected);
        PathStep(input);
        EXPECT_TRUE(SameBits(sim::next, expected, NaNs::kExactBits));
        for (const SharpCell& cell : sharp) {
            const int x = (cell.x + shift) % kGridSize;
            const int y = (cell.y + shift) % kGridSize;
            const float got = sim::next[sim::kA][y][x];
            ASSERT_EQ(Bits(got), Bits(cell.newA))
                << "row " << y << " column " << x << ": got " << Hex(got) << ", want "
                << Hex(cell.newA) << ", A's update in the model's order";
        }
    }
}

// The same for the order of the nine taps of the Laplacian, on every lane and
// both sides of each, in every row and column, with the model's weights and
// with others (the corner taps then come from products of their own).
TEST_P(StepPathTest, KeepsTheOrderOfTheLaplaciansTapsWhereRoundingCannotHideIt) {
    for (const bool modelWeights : {true, false}) {
        std::optional<OtherParameters> other;
        if (!modelWeights) other.emplace();
        for (const TapPattern& pattern : kTapPatterns) {
            for (const bool alongColumns : {false, true}) {
                for (const int chemical : {sim::kA, sim::kB}) {
                    for (int across = 0; across < 4; ++across) {
                        SCOPED_TRACE(std::string(modelWeights ? "model's" : "other") +
                                     " parameters, " + pattern.name + " along " +
                                     (alongColumns ? "columns " : "rows ") +
                                     std::to_string(across) + " mod 4 of chemical " +
                                     std::to_string(chemical));
                        PlaceTapPatterns(input, pattern, chemical, alongColumns, across);
                        ReferenceNext(input, expected);
                        // The first copy is as given, the second mirrored: a
                        // pattern whose rounding hid the order would leave the
                        // two alike, and this test would show nothing.
                        for (const int side : pattern.watchedAcross) {
                            const int centre[2] = {0, 5};
                            float seen[2];
                            for (int i = 0; i < 2; ++i) {
                                const int x = alongColumns ? across + side : centre[i];
                                const int y = alongColumns ? centre[i] : across + side;
                                seen[i] = expected[chemical][(y + kGridSize) % kGridSize]
                                                  [(x + kGridSize) % kGridSize];
                            }
                            ASSERT_NE(Bits(seen[0]), Bits(seen[1]))
                                << "the model's order of taps does not show";
                        }
                        PathStep(input);
                        ASSERT_TRUE(SameBits(sim::next, expected, NaNs::kExactBits));
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachIsa, StepPathTest, ::testing::ValuesIn(sim::kAllIsas),
                         test_support::IsaTestName);

TEST(StepTest, DoesTheOracleStepAndCarriesNextOverIntoCurrent) {
    for (const FieldKind& kind : kFieldKinds) {
        SCOPED_TRACE(kind.name);
        Fill(input, kind);
        ReferenceNext(input, expected);
        std::memcpy(sim::current, input, sizeof(Field));
        sim::Step();
        EXPECT_TRUE(SameBits(sim::next, expected, kind.nans));
        EXPECT_EQ(std::memcmp(sim::current, sim::next, sizeof(Field)), 0);
    }
}

TEST(LaplacianTest, MatchesTheOracleAtEveryCellIncludingTheWrappedBorders) {
    for (const FieldKind& kind : kFieldKinds) {
        SCOPED_TRACE(kind.name);
        Fill(input, kind);
        std::memcpy(sim::current, input, sizeof(Field));
        for (int s = 0; s < 2; ++s) {
            for (int y = 0; y < kGridSize; ++y) {
                for (int x = 0; x < kGridSize; ++x) {
                    const double got = sim::Laplacian(s, x, y);
                    const double want = oracle::Laplacian(s, x, y);
                    if (kind.nans == NaNs::kAnyPayload && std::isnan(got) && std::isnan(want)) {
                        continue;
                    }
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(got),
                              std::bit_cast<std::uint64_t>(want))
                        << "chemical " << s << " row " << y << " column " << x;
                }
            }
        }
    }
}

}  // namespace
