#pragma once

#include <array>

// Whether the x86 paths are built: on x86 unless defined to 0 beforehand,
// which builds the portable path alone, as on any other architecture.
#ifndef RD_X86_PATHS
#if defined(__x86_64__) || defined(__i386__)
#define RD_X86_PATHS 1
#else
#define RD_X86_PATHS 0
#endif
#endif

namespace sim {

// The instruction sets the hot loops (the step and the draw) are compiled for.
// The portable path is plain C++ that every compiler target builds; the others
// exist only on x86-64 and are chosen at run time, so a default build still
// runs on any x86-64.
enum class Isa {
    kPortable,
    kAvx2,
};

inline constexpr std::array kAllIsas{Isa::kPortable, Isa::kAvx2};

const char* Name(Isa isa);

// Whether this build has the path and this CPU can run it.
bool Supports(Isa isa);

// The fastest supported path, decided once.
Isa BestIsa();

}  // namespace sim
