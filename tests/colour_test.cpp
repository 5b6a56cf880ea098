#include "CColor.h"
#include "Channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct ChannelCase {
    float v;
    int expected;
};

class ChannelOf : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelOf, TruncatesWrapsAndZeroesOutOfRange) {
    EXPECT_EQ(Channel(GetParam().v), GetParam().expected) << "v = " << GetParam().v;
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, ChannelOf,
    ::testing::Values(
        ChannelCase{0.0f, 0}, ChannelCase{-0.0f, 0}, ChannelCase{1.0f, 255},
        ChannelCase{0.5f, 127},      // 127.5 truncates
        ChannelCase{1.883f, 224},    // 480 wraps
        ChannelCase{-0.1f, 231},     // -25 keeps its low byte
        ChannelCase{-0.001f, 0},     // -0.255 truncates toward zero
        ChannelCase{std::ldexp(1.0f, -149), 0},  // smallest subnormal
        ChannelCase{128.5f, 255},    // 32767.5: the largest product that still fits
        ChannelCase{129.0f, 0},      // 32895 does not fit in 16 bits
        ChannelCase{-128.5f, 1},     // -32767.5 truncates to -32767 = 0x8001
        ChannelCase{-128.51f, 0},    // below -32768 after truncation
        ChannelCase{1e30f, 0}, ChannelCase{-1e30f, 0},
        ChannelCase{kInf, 0}, ChannelCase{-kInf, 0},
        ChannelCase{std::numeric_limits<float>::quiet_NaN(), 0},
        ChannelCase{-std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(Channel, ProductsNearTheSixteenBitEdges) {
    // Floats whose product with 255 lands just inside or just outside the
    // 16-bit range; the cast must never be reached with an out-of-range value.
    EXPECT_EQ(Channel(32767.99f / 255.0f), 255);
    EXPECT_EQ(Channel(32768.0f / 255.0f + 0.001f), 0);
    EXPECT_EQ(Channel(-32768.0f / 255.0f), 0);  // -32768 is 0x8000: low byte 0
}

TEST(CColor, DefaultIsOpaqueBlack) {
    EXPECT_EQ(CColor().Word(), 0xFF000000u);
}

TEST(CColor, BytesAreBlueGreenRedAlphaFromTheLowestAddress) {
    const CColor colour(0x11, 0x22, 0x33, 0x44);
    unsigned char bytes[4];
    std::memcpy(bytes, &colour, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x33);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x11);
    EXPECT_EQ(bytes[3], 0x44);
    EXPECT_EQ(colour.Word(), 0x44112233u);
}

TEST(CColor, ChannelsKeepTheirLowEightBits) {
    const CColor colour(0x101, -1, 0x2FE, 256);
    EXPECT_EQ(colour.red, 0x01);
    EXPECT_EQ(colour.green, 0xFF);
    EXPECT_EQ(colour.blue, 0xFE);
    EXPECT_EQ(colour.alpha, 0x00);
}

TEST(CColor, PackedWordIsStoredUnchanged) {
    for (std::uint32_t word : {0u, 0xFFFFFFFFu, 0x80402010u, 0x00FF00FFu}) {
        const CColor colour(word);
        EXPECT_EQ(colour.Word(), word);
        EXPECT_EQ(colour.alpha, word >> 24);
        EXPECT_EQ(colour.red, (word >> 16) & 0xFF);
        EXPECT_EQ(colour.green, (word >> 8) & 0xFF);
        EXPECT_EQ(colour.blue, word & 0xFF);
    }
}

}  // namespace
