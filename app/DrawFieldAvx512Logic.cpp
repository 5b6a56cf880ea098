// The AVX-512 draw's logic on any CPU: the same kernel with the same vector
// width, compiled for the baseline instead of for AVX-512F. Only the tests run
// it (see sim/StepAvx512Logic.cpp).
#include "DrawFieldKernel.h"

namespace avx512_logic {

#include "DrawFieldAvx512Shape.inc"

inline Doubles ToDoubles(Floats v) { return __builtin_convertvector(v, Doubles); }

// The instruction's truncation toward zero, 0x80000000 for NaN, infinities
// and whatever does not fit in 32 bits. The generic conversion is undefined
// for those, so they are converted as 0 and replaced afterwards. Both bounds
// are exact doubles; -2147483648.5 and 2147483647.5 truncate inside the range.
inline Ints Truncate(Doubles v) {
    auto fits = (v > -2147483649.0) & (v < 2147483648.0);  // false for NaN
    typedef decltype(fits) Mask;
    const Doubles inRange = (Doubles)((Mask)v & fits);
    const Ints truncated = __builtin_convertvector(inRange, Ints);
    const Ints fitsInts = __builtin_convertvector(fits, Ints);
    return (truncated & fitsInts) | (~fitsInts & static_cast<int>(0x80000000u));
}

inline auto Joined(Ints low, Ints high) {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

#include "DrawFieldKernel.inc"

}  // namespace avx512_logic
