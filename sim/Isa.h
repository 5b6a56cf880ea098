#pragma once

#include <array>

// RD_X86_PATHS (1 or 0) comes from the build: the CMake option of that name,
// on by default on x86, off elsewhere, where only the portable path exists.
#ifndef RD_X86_PATHS
#error "RD_X86_PATHS must be defined by the build"
#endif

namespace sim {

// The instruction sets the hot loops (the step and the draw) are compiled for.
// The portable path is plain C++ that every compiler target builds; the others
// exist only on x86-64 and are chosen at run time, so a default build still
// runs on any x86-64.
enum class Isa {
    kPortable,
    kAvx2,
    kAvx512,  // AVX-512F
    // Not a path the program takes: the AVX-512 path's kernel, its vector
    // widths and constants, compiled for the baseline like the portable path.
    // The tests run it on every CPU, so that what only the AVX-512 path does
    // is checked where AVX-512F is missing too. BestIsa never picks it.
    kAvx512Logic,
};

// The paths the program can take, narrowest first.
inline constexpr std::array kAllIsas{Isa::kPortable, Isa::kAvx2, Isa::kAvx512};

// What the step and draw tests run: the paths and the AVX-512 logic check.
inline constexpr std::array kTestedIsas{Isa::kPortable, Isa::kAvx2, Isa::kAvx512,
                                        Isa::kAvx512Logic};

const char* Name(Isa isa);

// Whether this build has the path and this CPU can run it.
bool Supports(Isa isa);

// Why Supports(isa) is false, for a skipped test to say; empty when it is true.
const char* WhyUnsupported(Isa isa);

// The fastest supported path, decided once.
Isa BestIsa();

}  // namespace sim
