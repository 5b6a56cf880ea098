#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test, once built by GCC and once by Clang; then runs the tests again in
# builds with AddressSanitizer and UndefinedBehaviorSanitizer, by each
# compiler, and the simulation's tests cross-built for 64-bit Arm under
# qemu-user. Each pass is a workflow preset of CMakePresets.json, built in
# build/presets/<name>.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

export CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) CTEST_PARALLEL_LEVEL=$(nproc)

# GCC, then Clang.
for preset in release clang; do
    cmake --workflow --preset "$preset"
    # The benchmark is no test; a very short run only shows that it still runs.
    "build/presets/$preset/bench/rd_bench" --benchmark_min_time=0.01 >/dev/null
done

# The sanitize presets leave out these: the real X11 window, the offscreen
# driver and the Wayland window (label gl) run Mesa's GL stack, which the sanitizers cannot see into;
# memcheck cannot run a sanitized program, the package is made from the first
# build, and the long run would take far too long sanitized. The sanitizer
# passes, GCC's and Clang's, cover the rest.
for preset in sanitize clang-sanitize; do
    cmake --workflow --preset "$preset"
done

# Only the simulation, with fewer lock-step steps: emulation is slow.
cmake --workflow --preset arm64
