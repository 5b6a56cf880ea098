#!/usr/bin/env bash
# Builds in Release and runs the benchmark: the step beside the straightforward
# step, the draw, and whole frames on SDL's dummy driver; then the frames again
# in an X11 window under Xvfb. Extra arguments go to every benchmark run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release
cmake --build build/bench --parallel "$(nproc)" --target rd_bench

grep -m1 'model name' /proc/cpuinfo
echo "== dummy video driver, software renderer"
build/bench/bench/rd_bench "$@"
echo "== X11 window under Xvfb"
SDL_VIDEODRIVER=x11 xvfb-run -a build/bench/bench/rd_bench --benchmark_filter=BM_Frame "$@"
