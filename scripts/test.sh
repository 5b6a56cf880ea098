#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test, once built by GCC and once by Clang; then runs the tests again in
# builds with AddressSanitizer and UndefinedBehaviorSanitizer, by each
# compiler, and the whole program cross-built for 64-bit Arm, tested under
# qemu-user and packaged (scripts/arm64.sh). Each pass is a workflow preset of
# CMakePresets.json, built in build/presets/<name>.
# Last, the Windows build and its tests under Wine (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

export CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) CTEST_PARALLEL_LEVEL=$(nproc)

# ctest shows a skipped test's reason only with -V or on failure, and the
# tests of a path this CPU lacks skip: one line per instruction-set path
# says, from the preset's last test run, whether its tests ran or why not.
report_paths() {
    echo "Instruction-set paths tested by the $1 preset:"
    awk '
        /^[0-9]+\/[0-9]+ Test: EachIsa\// {
            n = split($3, part, "/"); isa = part[n]
            tests[isa]++
        }
        skip_line { sub(/.* path skipped: /, ""); reason[isa] = $0; skipped[isa]++ }
        { skip_line = /: Skipped$/ }
        END {
            count = split("portable avx2 avx512", order)
            for (isa in tests) if (isa != "portable" && isa != "avx2" && isa != "avx512") order[++count] = isa
            if (length(tests) == 0) print "  no path tests found"
            for (i = 1; i <= count; i++) {
                isa = order[i]
                if (!(isa in tests)) continue
                if (skipped[isa] == 0) printf "  %-8s ran (%d tests)\n", isa, tests[isa]
                else if (skipped[isa] == tests[isa])
                    printf "  %-8s skipped (%d tests): %s\n", isa, tests[isa], reason[isa]
                else printf "  %-8s ran %d tests, skipped %d: %s\n", isa,
                    tests[isa] - skipped[isa], skipped[isa], reason[isa]
            }
        }' "build/presets/$1/Testing/Temporary/LastTest.log"
}

# GCC, then Clang.
for preset in release clang; do
    cmake --workflow --preset "$preset"
    report_paths "$preset"
    # The benchmark is no test; a very short run only shows that it still runs.
    "build/presets/$preset/bench/rd_bench" --benchmark_min_time=0.01 >/dev/null
done

# The sanitize presets leave out these: the real X11 window, and the offscreen
# driver and the Wayland window (label gl), run Mesa's GL stack, which the
# sanitizers cannot see into; memcheck cannot run a sanitized program, the
# package is made from the first build, and the long run would take far too
# long sanitized. The sanitizer
# passes, GCC's and Clang's, cover the rest.
for preset in sanitize clang-sanitize; do
    cmake --workflow --preset "$preset"
    report_paths "$preset"
done

# The arm64 root, build, tests under emulation and package.
bash scripts/arm64.sh
report_paths arm64

# 64-bit Windows, cross-built with its SDL, tested under Wine, and its zip.
bash scripts/windows.sh
report_paths windows
