#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test, once built by GCC and once by Clang; then runs the tests again in
# builds with AddressSanitizer and UndefinedBehaviorSanitizer, by each
# compiler, and the whole program cross-built for 64-bit Arm, tested under
# qemu-user and packaged (scripts/arm64.sh). Each pass is a workflow preset of
# CMakePresets.json, built in build/presets/<name>.
# Then the release suite in a Debian 13 root, against its SDL 2 and its
# sdl2-compat (scripts/debian13.sh, which needs root and skips, saying so,
# without it); last, the Windows build and its tests under Wine
# (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/counts.sh
source scripts/lib/packages.sh
source scripts/lib/processes.sh
source scripts/lib/report-paths.sh
# Build and test jobs: CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, or
# one per CPU this may use.
job_counts
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The builds and tests, each waited for in the background, end with the script.
end_with_script

# GCC, then Clang.
for preset in release clang; do
    run_and_wait cmake --workflow --preset "$preset"
    report_paths "$preset"
    # The benchmark is no test; a very short run only shows that it still runs.
    run_and_wait "build/presets/$preset/bench/rd_bench" --benchmark_min_time=0.01 >/dev/null
done

# The sanitize presets leave out these: the real X11 window, and the offscreen
# driver and the Wayland window (label gl), run Mesa's GL stack, which the
# sanitizers cannot see into; memcheck cannot run a sanitized program, the
# package is made from the first build, and the long run would take far too
# long sanitized. The sanitizer
# passes, GCC's and Clang's, cover the rest.
for preset in sanitize clang-sanitize; do
    run_and_wait cmake --workflow --preset "$preset"
    report_paths "$preset"
done

# The arm64 root, build, tests under emulation and package.
run_and_wait bash scripts/arm64.sh
report_paths arm64

# The release suite on Debian 13, under SDL 2 and under SDL 3's sdl2-compat.
run_and_wait bash scripts/debian13.sh

# 64-bit Windows, cross-built with its SDL, tested under Wine, and its zip.
run_and_wait bash scripts/windows.sh
