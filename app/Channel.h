#pragma once

#include <cstdint>

// Colour channel of a concentration: v * 255 truncated to a 16-bit integer,
// low 8 bits kept, so values outside 0..1 wrap around (1.883 gives 224).
// NaN, infinities and products outside the 16-bit range give 0.
inline std::uint8_t Channel(float v) {
    const double product = static_cast<double>(v) * 255.0;  // exact in double
    // Converting an out-of-range double to an integer is undefined behaviour,
    // so the range is decided first; the comparisons are false for NaN.
    if (!(product > -32769.0 && product < 32768.0)) return 0;
    return static_cast<std::uint8_t>(static_cast<std::int16_t>(product));
}
