/*
 * Answers what each path is called, whether it is built and whether it can run, from one constant
 * table whose rows come in enumerator order from RD_FOR_EACH_PATH.
 */
#include "Isa.h"

#include <cstddef>

#if defined(__x86_64__) || defined(__i386__)
// Also checks that the OS saves the wider registers. The init makes this safe
// to call from a static initialiser too.
#define RD_X86_CPU_OFFERS(feature) (__builtin_cpu_init(), __builtin_cpu_supports(feature) != 0)
#else
#define RD_X86_CPU_OFFERS(feature) false
#endif

namespace sim {

namespace {

struct PathFacts {
    const char* name;
    int built;  // as RD_PATH_<NAME>
    // A function called at each query, so the constexpr table holds no run-time CPU answer.
    bool (*cpuOffers)();
    const char* notBuilt;
    const char* cpuLacks;
};

#define RD_PATH_FACTS(enumerator, name, built, offers, needs, ...)                     \
    {#name, built, [] { return static_cast<bool>(offers); }, "this build has no " #name " path", \
     "the CPU or the OS offers no " needs},
constexpr PathFacts kPaths[] = {RD_FOR_EACH_PATH(RD_PATH_FACTS)};
#undef RD_PATH_FACTS

const PathFacts& Facts(Isa isa) { return kPaths[static_cast<std::size_t>(isa)]; }

}  // namespace

const char* Name(Isa isa) { return Facts(isa).name; }

bool Supports(Isa isa) { return Facts(isa).built != 0 && Facts(isa).cpuOffers(); }

bool InProgram(Isa isa) { return Facts(isa).built == 1; }

const char* WhyUnsupported(Isa isa) {
    if (Supports(isa)) return "";
    // Supports has failed here, so a non-zero built leaves the CPU check as the cause.
    return Facts(isa).built == 0 ? Facts(isa).notBuilt : Facts(isa).cpuLacks;
}

Isa BestIsa() {
    static const Isa best = [] {
        Isa widest = Isa::kPortable;
        for (Isa isa : kAllIsas) {
            // Later rows overwrite earlier ones: with AVX2 and AVX-512 both built as 1 and
            // offered, kAvx512 wins.
            if (InProgram(isa) && Supports(isa)) widest = isa;
        }
        return widest;
    }();
    return best;
}

}  // namespace sim
