#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test, then runs the tests again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DRD_WERROR=ON
cmake --build build/test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure --parallel "$jobs"
# The benchmark is no test; a very short run only shows that it still runs.
build/test/bench/rd_bench --benchmark_min_time=0.01 >/dev/null

# The real X11 window, and the offscreen driver (label gl), run Mesa's GL
# stack, which the sanitizers cannot see into; memcheck cannot run a
# sanitized program, the package is made from the first build, and the long
# run would take far too long sanitized. The sanitizer pass covers the rest.
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRD_WERROR=ON -DRD_SANITIZE=ON
cmake --build build/sanitize --parallel "$jobs"
ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs" --label-exclude "x11|gl|valgrind|package|long"
