#pragma once

#include <bit>
#include <cstdint>

namespace test_support {

// A float's bit pattern, for comparisons that == would get wrong: it takes
// -0.0 for +0.0 and finds no NaN equal to itself.
inline std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace test_support
