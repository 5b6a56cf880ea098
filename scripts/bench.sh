#!/usr/bin/env bash
# Builds the benchmark in the release preset's tree (build/presets/release)
# and runs it: the step beside the straightforward program's, the draw, SDL's
# part of a frame and whole frames on SDL's dummy driver; then the frames again
# in an X11 window under Xvfb. Every benchmark
# runs in interleaved rounds within one process, and the best round of each is
# shown: BENCH_ROUNDS rounds (default 10) of at least BENCH_MIN_TIME seconds
# each (default 0.2). Extra arguments go to every benchmark run. BENCH_CPU
# pins every run (the benchmark, and under X11 the X server and Mesa's threads
# with it) to the CPUs it lists, for a machine that other work shares.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/counts.sh
source scripts/lib/packages.sh
source scripts/lib/build.sh
source scripts/lib/processes.sh
bench_rounds=${BENCH_ROUNDS-10}
bench_min_time=${BENCH_MIN_TIME-0.2}
check_count BENCH_ROUNDS "$bench_rounds"
check_decimal BENCH_MIN_TIME "$bench_min_time"
pin=()
if [ -n "${BENCH_CPU:-}" ]; then
    # taskset's own complaint names a process ID, not the setting.
    if ! taskset -c "$BENCH_CPU" true 2>/dev/null; then
        echo "BENCH_CPU must be a list of this machine's CPUs for taskset -c, such as 12-14, not \"$BENCH_CPU\"" >&2
        exit 1
    fi
    pin=(taskset -c "$BENCH_CPU")
fi
job_counts
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build_preset release rd_bench
bench=build/presets/release/bench/rd_bench

rounds=(--benchmark_repetitions="$bench_rounds" --benchmark_enable_random_interleaving=true
    --benchmark_report_aggregates_only=true --benchmark_min_time="$bench_min_time")
best_line='^BM_.*_min '
# One round makes no aggregates: its own lines are the best.
[ "$bench_rounds" -gt 1 ] || best_line='^BM_'
# A filter among the arguments that matches nothing runs nothing, and the
# benchmark still exits 0.
best() {
    grep -E "$best_line" && return
    echo "bench.sh: no benchmark ran (does a --benchmark_filter match none?)" >&2
    return 1
}
best_of() { "$@" | best; }

# Each run in the background, waited for: a signal to this script alone then
# ends the benchmark, and Xvfb with it, at once rather than minutes later.
end_with_script
grep -m1 'model name' /proc/cpuinfo
echo "== dummy video driver, software renderer"
run_and_wait best_of "${pin[@]}" "$bench" "${rounds[@]}" "$@"
echo "== X11 window under Xvfb"
run_and_wait best_of env SDL_VIDEODRIVER=x11 "${pin[@]}" xvfb-run -a "$bench" \
    --benchmark_filter='BM_Present|BM_Frame' "${rounds[@]}" "$@"
