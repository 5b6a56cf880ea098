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
};

inline constexpr std::array kAllIsas{Isa::kPortable, Isa::kAvx2, Isa::kAvx512};

const char* Name(Isa isa);

// Whether this build has the path and this CPU can run it.
bool Supports(Isa isa);

// Why Supports(isa) is false, for a skipped test to say; empty when it is true.
const char* WhyUnsupported(Isa isa);

// The fastest supported path, decided once.
Isa BestIsa();

}  // namespace sim
