#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// One pixel. The bytes sit blue, green, red, alpha from the lowest address, so
// on a little-endian machine the 32-bit word is ARGB8888 and a buffer of these
// goes to an ARGB8888 texture without conversion.
struct CColor {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 255;

    constexpr CColor() = default;

    // Each channel keeps only its low 8 bits.
    constexpr CColor(int r, int g, int b, int a)
        : blue(static_cast<std::uint8_t>(b)),
          green(static_cast<std::uint8_t>(g)),
          red(static_cast<std::uint8_t>(r)),
          alpha(static_cast<std::uint8_t>(a)) {}

    // Stores an ARGB8888 word unchanged.
    constexpr explicit CColor(std::uint32_t argb)
        : CColor(std::bit_cast<CColor>(argb)) {}

    constexpr std::uint32_t Word() const { return std::bit_cast<std::uint32_t>(*this); }

    friend constexpr bool operator==(CColor, CColor) = default;
};

static_assert(std::endian::native == std::endian::little,
              "CColor's byte order matches ARGB8888 words only on little-endian machines");
static_assert(sizeof(CColor) == 4);
static_assert(offsetof(CColor, blue) == 0 && offsetof(CColor, green) == 1 &&
              offsetof(CColor, red) == 2 && offsetof(CColor, alpha) == 3);
static_assert(CColor(0x11, 0x22, 0x33, 0x44).Word() == 0x44112233u);
