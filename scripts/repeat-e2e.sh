#!/usr/bin/env bash
# Runs the end-to-end tests over and over under load, to show up failures that
# come only now and then: WORKERS ctest runs at once, each repeating until
# RUNS test runs have been made in all, while a busy loop spins on every CPU
# this script may use. Ends with the line "N passed, M failed" (test runs).
#
#   scripts/repeat-e2e.sh [RUNS [WORKERS [JOBS]]]
#     RUNS     test runs in all, at least (default 2000)
#     WORKERS  ctest runs at once (default 4)
#     JOBS     tests at once within each ctest run (default 4)
#
# The load fills exactly the CPUs the script is allowed, so it can be kept to
# some of them:  taskset -c 0-11 scripts/repeat-e2e.sh 2000
# Runs the tests of the release preset, built first in build/presets/release;
# logs of failed runs stay in build/presets/release/repeat-logs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/counts.sh
source scripts/lib/packages.sh
source scripts/lib/build.sh
source scripts/lib/processes.sh
runs=${1-2000}
workers=${2-4}
jobs=${3-4}
check_count RUNS "$runs"
check_count WORKERS "$workers"
check_count JOBS "$jobs"
job_counts
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build=build/presets/release
# The GoogleTest end-to-end suites, headless and in a window, and the
# no-display runs.
tests='Headless|X11|StartupFailure|^no_display\.'

build_preset release
per_run=$(ctest --test-dir "$build" -N -R "$tests" | sed -n 's/^Total Tests: //p')
[ "${per_run:-0}" -gt 0 ] || { echo "no end-to-end tests found" >&2; exit 1; }
rounds=$(( (runs + workers * per_run - 1) / (workers * per_run) ))

logs=$build/repeat-logs
rm -rf "$logs"
mkdir -p "$logs"

# The busy loops, the workers and their ctest runs end with the script.
end_with_script
for _ in $(seq "$(nproc)"); do
    yes >/dev/null &
done

echo "$(nproc) CPUs busy; $workers ctest runs at once, $rounds rounds each, $per_run tests a round"
worker() {
    local id=$1 round log
    for round in $(seq "$rounds"); do
        log=$logs/worker$id-round$round.log
        ctest --test-dir "$build" -R "$tests" --parallel "$jobs" --output-on-failure >"$log" 2>&1 || true
        # ctest's summary: "97% tests passed, 1 tests failed out of 31".
        sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\)$/\2 \1/p' "$log" \
            >>"$logs/worker$id.counts"
        if grep -q "^100% tests passed" "$log"; then rm "$log"; fi
    done
}
pids=()
for id in $(seq "$workers"); do
    worker "$id" &
    pids+=($!)
done
wait "${pids[@]}"
descendants_of $$
end_processes "${descendant_pids[@]}"

total=0
failed=0
while read -r ran broke; do
    total=$((total + ran))
    failed=$((failed + broke))
done < <(cat "$logs"/worker*.counts)
expected=$((workers * rounds * per_run))
[ "$total" -eq "$expected" ] || echo "warning: $total test runs counted, $expected started" >&2
for log in "$logs"/worker*-round*.log; do
    if [ -e "$log" ]; then sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(.*\))$/failed: \1 (\2)/p' "$log"; fi
done
echo "$((total - failed)) passed, $failed failed"
