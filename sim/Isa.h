#pragma once

#include <array>

// RD_PATH_<NAME> comes from the build's list of paths (cmake/Paths.cmake):
// 0 where this build has no such path, 1 where the program has it, 2 where
// only the tests do. RD_FLOOR_<NAME> is 1 where the benchmark has its floor.

namespace sim {

// Every path of the hot loops (the step and the draw), one row each,
// narrowest first: BestIsa takes the last one the program has and the CPU
// runs. The portable path is plain C++ that every compiler target builds; the
// others are chosen at run time, so a default build still runs on any CPU of
// its architecture.
//
//   X(enumerator, name, built, whether the CPU offers it, what it needs of
//     the CPU, draw, floor, floor built)
//
// draw and floor name the namespaces of the path's draw and benchmark floor:
// portable for the draw where a path uses the portable draw; the floor's is
// built where RD_FLOOR_<NAME> is 1, and none where no build has one.
#define RD_FOR_EACH_PATH(X)                                                              \
    X(kPortable, portable, RD_PATH_PORTABLE, true, "", portable, floor_portable,        \
      RD_FLOOR_PORTABLE)                                                                 \
    X(kAvx2, avx2, RD_PATH_AVX2, RD_X86_CPU_OFFERS("avx2"), "AVX2", avx2, floor_avx2,    \
      RD_FLOOR_AVX2)                                                                     \
    X(kAvx512, avx512, RD_PATH_AVX512, RD_X86_CPU_OFFERS("avx512f"), "AVX-512F", avx512, \
      floor_avx512, RD_FLOOR_AVX512)                                                     \
    /* The AVX-512 path's kernel, its vector widths and constants, compiled for */       \
    /* the baseline like the portable path: the tests run it on every CPU, so */         \
    /* that what only the AVX-512 path does is checked where AVX-512F is */              \
    /* missing too. The program never has it. */                                         \
    X(kAvx512Logic, avx512_logic, RD_PATH_AVX512_LOGIC, true, "", avx512_logic, none, \
      RD_FLOOR_AVX512_LOGIC)                                                             \
    /* The portable step as 64-bit Arm has it, through rows of products, on */           \
    /* x86-64 for the tests alone (sim/StepKernel.inc's kCarriesSums). */                \
    X(kPortableProducts, portable_products, RD_PATH_PORTABLE_PRODUCTS, true, "",        \
      portable, none, RD_FLOOR_PORTABLE_PRODUCTS)

// RD_IF_PROGRAM(built, entry) is entry where the program has the path and
// nullptr otherwise; RD_IF_TESTED the same where the program or the tests do.
#define RD_IF_PROGRAM(built, entry) RD_IF_PROGRAM_I(built, entry)
#define RD_IF_PROGRAM_I(built, entry) RD_IF_PROGRAM_##built(entry)
#define RD_IF_PROGRAM_0(entry) nullptr
#define RD_IF_PROGRAM_1(entry) entry
#define RD_IF_PROGRAM_2(entry) nullptr
#define RD_IF_TESTED(built, entry) RD_IF_TESTED_I(built, entry)
#define RD_IF_TESTED_I(built, entry) RD_IF_TESTED_##built(entry)
#define RD_IF_TESTED_0(entry) nullptr
#define RD_IF_TESTED_1(entry) entry
#define RD_IF_TESTED_2(entry) entry

#define RD_PATH_ENUMERATOR(enumerator, ...) enumerator,
enum class Isa { RD_FOR_EACH_PATH(RD_PATH_ENUMERATOR) };
#undef RD_PATH_ENUMERATOR

// Every path, narrowest first: the program's, those this build lacks and
// those only the tests run. The step and draw tests run each one the build
// and the CPU can.
#define RD_PATH_LISTED(enumerator, ...) Isa::enumerator,
inline constexpr std::array kAllIsas{RD_FOR_EACH_PATH(RD_PATH_LISTED)};
#undef RD_PATH_LISTED

const char* Name(Isa isa);

// Whether this build has the path (the program or only its tests) and this CPU
// can run it.
bool Supports(Isa isa);

// Whether the program has the path: StepWith and DrawFieldWith take only
// these, the tests' StepWithAny and DrawFieldWithAny all that Supports.
bool InProgram(Isa isa);

// Why Supports(isa) is false, for a skipped test to say; empty when it is true.
const char* WhyUnsupported(Isa isa);

// The fastest supported path the program has, decided once.
Isa BestIsa();

}  // namespace sim
