// The path choice, held to what the CPU itself reports.
#include "Isa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// What the CPU offers and the OS saves the registers of, read from cpuid and
// XCR0 here rather than through the compiler's builtins that Isa.cpp uses.
struct CpuFeatures {
    bool avx2 = false;
    bool avx512f = false;
};

CpuFeatures ReadCpuFeatures() {
    CpuFeatures features;
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return features;
    if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return features;
    unsigned xcr0, xcr0High;
    // The instruction itself: _xgetbv would need the file built with -mxsave.
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return features;
    constexpr unsigned kSseAvxState = 0x06;    // XMM and the upper halves of YMM
    constexpr unsigned kAvx512State = 0xe0;    // opmasks, upper ZMM0-15, ZMM16-31
    const bool ymmSaved = (xcr0 & kSseAvxState) == kSseAvxState;
    const bool zmmSaved = ymmSaved && (xcr0 & kAvx512State) == kAvx512State;
    features.avx2 = ymmSaved && (ebx & bit_AVX2) != 0;
    features.avx512f = zmmSaved && (ebx & bit_AVX512F) != 0;
#endif
    return features;
}

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kX86 = true;
#else
constexpr bool kX86 = false;
#endif

struct IsaCase {
    sim::Isa isa;
    bool supported;
    bool inProgram;
};

std::vector<IsaCase> ExpectedSupport() {
    const CpuFeatures cpu = ReadCpuFeatures();
    const bool avx2 = RD_PATH_AVX2 != 0, avx512 = RD_PATH_AVX512 != 0;
    return {{sim::Isa::kPortable, true, true},
            {sim::Isa::kAvx2, avx2 && cpu.avx2, avx2},
            {sim::Isa::kAvx512, avx512 && cpu.avx512f, avx512},
            // Plain code, built for every target, and for the tests alone.
            {sim::Isa::kAvx512Logic, true, false},
            // 64-bit Arm's way of the portable step, on x86 for the tests alone.
            {sim::Isa::kPortableProducts, kX86, false}};
}

// A path wrongly refused would only have its tests skip, and its users the
// slower path.
TEST(Isa, SupportsExactlyWhatTheBuildAndTheCpuOffer) {
    for (const IsaCase& c : ExpectedSupport()) {
        SCOPED_TRACE(sim::Name(c.isa));
        EXPECT_EQ(sim::Supports(c.isa), c.supported);
        EXPECT_EQ(std::string(sim::WhyUnsupported(c.isa)).empty(), c.supported);
        EXPECT_EQ(sim::InProgram(c.isa), c.inProgram);
    }
}

// The AVX-512 logic check is no path: were it chosen, the program would run
// the AVX-512 kernel split into the baseline's narrow registers.
TEST(Isa, BestIsTheWidestPathTheCpuOffers) {
    sim::Isa widest = sim::Isa::kPortable;
    for (const IsaCase& c : ExpectedSupport()) {
        if (c.supported && c.inProgram) widest = c.isa;  // narrowest first
    }
    EXPECT_EQ(sim::Name(sim::BestIsa()), std::string(sim::Name(widest)));
}

// The test command's path lines and the benchmark credit each path by its
// name: names swapped between paths would credit one path with another's runs.
TEST(Isa, NamesEachPathAsItIs) {
    const struct {
        sim::Isa isa;
        const char* name;
    } kNames[] = {
        {sim::Isa::kPortable, "portable"},
        {sim::Isa::kAvx2, "avx2"},
        {sim::Isa::kAvx512, "avx512"},
        {sim::Isa::kAvx512Logic, "avx512_logic"},
        {sim::Isa::kPortableProducts, "portable_products"},
    };
    for (const auto& c : kNames) EXPECT_STREQ(sim::Name(c.isa), c.name);
}

}  // namespace
