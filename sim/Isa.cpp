/*
 * Decides at run time which instruction-set path may run. Supports combines the build switch with
 * the CPU check, and both BestIsa and WhyUnsupported rest on its answer.
 */
#include "Isa.h"

namespace sim {

const char* Name(Isa isa) {
    switch (isa) {
        case Isa::kPortable: return "portable";
        case Isa::kAvx2: return "avx2";
        case Isa::kAvx512: return "avx512";
        case Isa::kAvx512Logic: return "avx512_logic";
    }
    return "?";
}

bool Supports(Isa isa) {
    switch (isa) {
        case Isa::kPortable:
        case Isa::kAvx512Logic: return true;
        case Isa::kAvx2:
        case Isa::kAvx512:
#if RD_X86_PATHS
            // Also checks that the OS saves the wider registers. The init
            // makes this safe to call from a static initialiser too.
            __builtin_cpu_init();
            return isa == Isa::kAvx2 ? __builtin_cpu_supports("avx2")
                                     : __builtin_cpu_supports("avx512f");
#else
            return false;
#endif
    }
    return false;
}

const char* WhyUnsupported(Isa isa) {
    if (Supports(isa)) return "";
#if RD_X86_PATHS
    // Of the enumerators, only kAvx2 and kAvx512 get here, as the others are always supported.
    return isa == Isa::kAvx2 ? "the CPU or the OS offers no AVX2"
                             : "the CPU or the OS offers no AVX-512F";
#else
    return "this build has no x86 paths (RD_X86_PATHS is off)";
#endif
}

Isa BestIsa() {
    // Widest first: a CPU with both AVX-512F and AVX2 gets kAvx512. The static runs these checks
    // on the first call only.
    static const Isa best = Supports(Isa::kAvx512) ? Isa::kAvx512
                            : Supports(Isa::kAvx2) ? Isa::kAvx2
                                                   : Isa::kPortable;
    return best;
}

}  // namespace sim
