#!/usr/bin/env bash
# The whole program for 64-bit Arm (arm64), on this x86-64 machine: installs
# what is missing, makes a root of Debian's arm64 packages in build/arm64
# (SDL and what it needs, no root privileges needed), cross-builds the
# program and every test against it with warnings as errors, runs the tests
# under qemu-user, checks the arm64 program's frames against this machine's
# model, and makes the arm64 Debian package,
# build/arm64/package/reaction-diffusion_<version>_arm64.deb.
#
# Nothing is registered with binfmt_misc: every emulated program is started
# through qemu by name, so the tests pass or fail alike on a machine that
# would run arm64 programs by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/counts.sh
source scripts/lib/packages.sh
source scripts/lib/private-apt.sh
source scripts/lib/processes.sh
source scripts/lib/target-root.sh
source scripts/lib/version.sh
job_counts
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The downloads, builds and tests, each waited for in the background, end
# with the script.
end_with_script

arm64=$PWD/build/arm64
echo "Making the arm64 root in $arm64/root"
run_and_wait target_root_make "$arm64" arm64 "${ARM64_ROOT_PACKAGES[@]}"

# Only the one emulator out of its package, which holds all of them, as
# build/arm64/qemu/qemu-aarch64 whichever package it came from.
qemu=$arm64/qemu/qemu-aarch64
emulator_deb= emulator_path=
for candidate in "${ARM64_EMULATORS[@]}"; do
    package=${candidate%%:*} path=${candidate#*:}
    # Into a file: a download in a command substitution would hold off a
    # signal's trap until it is done.
    run_and_wait target_root_fetch "$arm64/host-apt" "$(dpkg --print-architecture)" "$package" \
        >"$arm64/host-debs"
    deb=$(grep "/${package}_" "$arm64/host-debs")
    # dpkg-deb lists a regular file with a type of "-", a link with "l".
    if dpkg-deb -c "$deb" | awk -v path="./$path" '$6 == path && $1 ~ /^-/ { found = 1 } END { exit !found }'; then
        emulator_deb=$deb emulator_path=$path
        break
    fi
done
[ -n "$emulator_deb" ] || { echo "FAIL: none of ${ARM64_EMULATORS[*]} holds a qemu for arm64" >&2; exit 1; }
if [ ! -x "$qemu" ] || [ "$(cat "$arm64/qemu/.package" 2>/dev/null)" != "$emulator_deb" ]; then
    rm -rf "$arm64/qemu"
    mkdir -p "$arm64/qemu"
    dpkg-deb --fsys-tarfile "$emulator_deb" | tar -x -O "./$emulator_path" >"$qemu"
    chmod 755 "$qemu"
    echo "$emulator_deb" >"$arm64/qemu/.package"
fi
# A dynamic qemu would take the fault tests' LD_PRELOAD for itself.
! readelf -l "$qemu" | grep -q 'Requesting program interpreter' ||
    { echo "FAIL: $qemu, from $emulator_deb, is not a static program" >&2; exit 1; }

# The arm64 build and its tests under emulation, then the arm64 program's
# frames held to the model as this machine computes it.
run_and_wait cmake --workflow --preset arm64
run_and_wait cmake --workflow --preset arm64-frames

rm -rf "$arm64/package"
run_and_wait cpack --config build/presets/arm64/CPackConfig.cmake -B "$arm64/package" >"$arm64/cpack.log" ||
    { cat "$arm64/cpack.log" >&2; exit 1; }
deb=$arm64/package/reaction-diffusion_$(project_version arm64)_arm64.deb
[ -f "$deb" ] || { echo "FAIL: no $deb" >&2; exit 1; }
# This machine's apt cannot judge an arm64 package; the private one, which
# sees only arm64 and has nothing installed, can.
private_apt "$arm64/apt" install -s -qq "$deb" >"$arm64/simulate.log" 2>&1 ||
    { cat "$arm64/simulate.log" >&2; echo "FAIL: apt cannot install $deb on arm64" >&2; exit 1; }
echo "Made $deb"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
