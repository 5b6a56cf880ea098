#include "CInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace {

struct TimingCase {
    const char* name;
    std::uint64_t start, now, frequency;
    float expected;
};

class StopwatchArithmetic : public ::testing::TestWithParam<TimingCase> {};

TEST_P(StopwatchArithmetic, ConvertsTicksToMilliseconds) {
    const TimingCase& c = GetParam();
    EXPECT_EQ(MillisecondsBetween(c.start, c.now, c.frequency), c.expected);
}

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Readings, StopwatchArithmetic,
    ::testing::Values(
        TimingCase{"CounterNotMoved", 123456789, 123456789, 1000000, 0.0f},
        TimingCase{"OneAndAHalfSeconds", 1000, 1501000, 1000000, 1500.0f},
        TimingCase{"NanosecondCounter", 0, 2500000, 1000000000, 2.5f},
        // 2^25 + 3 ticks become the float 2^25 + 4 before scaling: 1000.000119...
        // where the exact count would give 1000.000089...
        TimingCase{"OnlyTwentyFourBitsOfTicksSurvive", 0, 33554435, 33554432,
                   static_cast<float>(33554436.0 * 1000.0 / 33554432.0)},
        // The difference is unsigned: a counter that wrapped still reads forward.
        TimingCase{"CounterWrapped", kMax - 999, 1000, 1000, 2000.0f}),
    [](const auto& info) { return info.param.name; });

TEST(StopwatchArithmetic, RoundingOfTheTicksIsNotSkipped) {
    EXPECT_NE(MillisecondsBetween(0, 33554435, 33554432),
              static_cast<float>(33554435.0 * 1000.0 / 33554432.0));
}

// Read between two readings of a clock of the test's own, the stopwatch can
// neither run backwards nor show more than that clock: a stopwatch that
// subtracted the wrong way round would read some 10^19 ms.
TEST(Stopwatch, RealCounterStaysWithinAnOutsideClock) {
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
    CInput input{};
    const auto before = std::chrono::steady_clock::now();
    input.StartTimer();
    const float atStart = input.ElapsedMs();
    input.Delay(15);
    const float afterDelay = input.ElapsedMs();
    const float later = input.ElapsedMs();
    const std::chrono::duration<double, std::milli> outside =
        std::chrono::steady_clock::now() - before;
    SDL_Quit();

    EXPECT_GE(atStart, 0.0f);
    EXPECT_GE(afterDelay, 15.0f) << "a delay reads back as at least its length";
    EXPECT_GE(later, afterDelay);
    // No time limit: however long the machine took, the outside clock saw
    // it too. The margin covers only the float rounding of the ticks and a
    // counter that is not quite the same clock.
    EXPECT_LE(later, outside.count() * 1.001 + 1.0) << "the outside clock saw " << outside.count()
                                                    << " ms";
}

}  // namespace
