#!/usr/bin/env bash
# Builds in Release and runs the benchmark: the step beside the straightforward
# program's, the draw, SDL's part of a frame and whole frames on SDL's dummy
# driver; then the frames again in an X11 window under Xvfb. Every benchmark
# runs in interleaved rounds within one process, and the best round of each is
# shown. Extra arguments go to every benchmark run. BENCH_CPU pins every run
# (the benchmark, and under X11 the X server and Mesa's threads with it) to
# the CPUs it lists, for a machine that other work shares.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release
cmake --build build/bench --parallel "$(nproc)" --target rd_bench

rounds=(--benchmark_repetitions="${BENCH_ROUNDS:-10}" --benchmark_enable_random_interleaving=true
    --benchmark_report_aggregates_only=true --benchmark_min_time="${BENCH_MIN_TIME:-0.2}")
best() { grep -E '^BM_.*_min ' || true; }

pin=()
[ -z "${BENCH_CPU:-}" ] || pin=(taskset -c "$BENCH_CPU")

grep -m1 'model name' /proc/cpuinfo
echo "== dummy video driver, software renderer"
"${pin[@]}" build/bench/bench/rd_bench "${rounds[@]}" "$@" | best
echo "== X11 window under Xvfb"
SDL_VIDEODRIVER=x11 "${pin[@]}" xvfb-run -a build/bench/bench/rd_bench \
    --benchmark_filter='BM_Present|BM_Frame' "${rounds[@]}" "$@" | best
