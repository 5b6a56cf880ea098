#!/usr/bin/env bash
# Builds the simulation and its tests with GCC and Clang, at -O0, in Release
# and with -march=native, and cross-built for 64-bit Arm (run under qemu-user);
# runs the golden-field test and the tests against the oracle in each, and
# prints a table. Every configuration must give the one golden hash in
# tests/sim_test.cpp. Takes several minutes: the lock-step run is emulated at
# its full length here. Builds go to build/identical/<configuration>.
# Arguments, if any, pick the configurations whose names contain one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/processes.sh

arm64=cmake/aarch64-linux-gnu.cmake

# name, compiler, toolchain file (none for this machine), build type, flags
configurations=(
    "gcc-O0 g++ - Debug -"
    "gcc-release g++ - Release -"
    "gcc-native g++ - Release -march=native"
    "clang-O0 clang++ - Debug -"
    "clang-release clang++ - Release -"
    "clang-native clang++ - Release -march=native"
    "arm64-gcc-O0 aarch64-linux-gnu-g++ $arm64 Debug -"
    "arm64-gcc-release aarch64-linux-gnu-g++ $arm64 Release -"
    "arm64-clang-release clang++ $arm64 Release -"
)

if [ $# -gt 0 ]; then
    picked=()
    for configuration in "${configurations[@]}"; do
        for word in "$@"; do
            case "${configuration%% *}" in *"$word"*) picked+=("$configuration"); break ;; esac
        done
    done
    # A word that picks nothing is a typing slip, not a configuration that passed.
    for word in "$@"; do
        names=() matched=
        for configuration in "${configurations[@]}"; do
            names+=("${configuration%% *}")
            case "${configuration%% *}" in *"$word"*) matched=1 ;; esac
        done
        if [ -z "$matched" ]; then
            echo "check-identical.sh: \"$word\" is in none of the configurations' names: ${names[*]}" >&2
            exit 1
        fi
    done
    configurations=("${picked[@]}")
fi
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The builds and test runs below go in the background; they end with the
# script.
end_with_script
golden=$(grep -o -m1 'Hash(current), 0x[0-9a-f]*' tests/sim_test.cpp | grep -o '0x[0-9a-f]*')

jobs=$(nproc)
for configuration in "${configurations[@]}"; do
    read -r name compiler toolchain type flags <<<"$configuration"
    options=(-DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" -DRD_SIM_ONLY=ON
             -DRD_WERROR=ON -DBUILD_TESTING=ON)
    if [ "$toolchain" != - ]; then
        options+=(-DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain"
                  -DRD_GTEST_SOURCE_DIR=/usr/src/googletest)
    fi
    [ "$flags" = - ] && flags=
    echo "== $name: building"
    CXXFLAGS="$flags" run_and_wait cmake --fresh -S . -B "build/identical/$name" "${options[@]}" >/dev/null
    run_and_wait cmake --build "build/identical/$name" --parallel "$jobs" >/dev/null
done

# Several configurations at once, two tests each: each one's longest test is a
# single lock-step run.
for configuration in "${configurations[@]}"; do
    read -r name _ <<<"$configuration"
    dir=build/identical/$name
    while [ "$(jobs -rp | wc -l)" -ge $(((jobs + 1) / 2)) ]; do wait -n; done
    (
        ctest --test-dir "$dir" --parallel 2 -R '^Step\.GoldenFieldAfter300Steps$' \
            --output-on-failure >"$dir/golden.log" 2>&1 || true
        ctest --test-dir "$dir" --parallel 2 -E '^Step\.GoldenFieldAfter300Steps$' \
            --output-on-failure >"$dir/others.log" 2>&1 || true
    ) &
done
echo "== running the tests of all configurations"
wait

# The counts of ctest's closing lines, e.g. "31 tests, 0 failed, 4 skipped":
# skipped are the paths this build or CPU lacks.
summary() {
    awk '/^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+$/ { failed = $4; total = $NF }
         /\(Skipped\)$/ { skipped++ }
         END { if (total != "") printf "%s tests, %s failed, %d skipped\n", total, failed, skipped }' "$1"
}

status=0
printf '\n%-20s %-13s %-28s %-36s %s\n' configuration compiler "build type, flags" \
    "golden hash after 300 steps" "other sim and step tests"
for configuration in "${configurations[@]}"; do
    read -r name _ _ type flags <<<"$configuration"
    dir=build/identical/$name
    [ "$flags" = - ] && flags=
    case "$type" in Debug) type="Debug (-O0)" ;; Release) type="Release (-O3)" ;; esac
    compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER_\(ID\|VERSION\) "\(.*\)")$/\2/p' \
        "$dir"/CMakeFiles/*/CMakeCXXCompiler.cmake | paste -sd' ')
    if grep -q '^100% tests passed, 0 tests failed out of 1$' "$dir/golden.log"; then
        hash="$golden, the golden one"
    else
        # GoogleTest prints the hash it got in decimal.
        got=$(grep -m1 -A1 'Hash(current)' "$dir/golden.log" |
              sed -n 's/.*Which is: \([0-9]*\).*/\1/p')
        hash="DIFFERS: $(printf '0x%016x' "${got:-0}")"
        status=1
    fi
    others=$(summary "$dir/others.log")
    case "$others" in *", 0 failed, "*) ;; *) status=1 ;; esac
    printf '%-20s %-13s %-28s %-36s %s\n' "$name" "$compiler" "$type $flags" "$hash" \
        "${others:-did not run}"
done
exit "$status"
