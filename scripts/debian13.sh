#!/usr/bin/env bash
# The release preset's whole suite on Debian 13 (trixie), whatever this
# machine's release: makes a Debian 13 root in build/debian13/root with
# mmdebstrap, from Debian's archive, and keeps it while what it was made of
# is unchanged; then, in it, builds the working tree and runs every test of
# the release preset, against Debian 13's SDL 2 and again against its
# sdl2-compat (SDL 2's interface over SDL 3).
#
# It runs in the root under bubblewrap, as root: the mounts the root needs
# (the tree, /dev, /proc) are made in a mount namespace of bubblewrap's own,
# which ends with it, so nothing is ever mounted on this machine, whichever
# way this ends. The build is build/debian13/build, seen inside as build/.
# Without root it says so and skips the pass, as neither mmdebstrap nor
# apt inside the root can install packages then.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/counts.sh
source scripts/lib/packages.sh
source scripts/lib/target-root.sh
job_counts
if [ "$(id -u)" -ne 0 ]; then
    echo "Debian 13 pass skipped: making its root and installing packages in it needs root"
    exit 0
fi
install_packages "${DEBIAN13_PACKAGES[@]}"

debian13=$PWD/build/debian13
root=$debian13/root
packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DEBIAN13_ROOT_PACKAGES[@]}")
archive=(
    "deb http://deb.debian.org/debian trixie main"
    "deb http://deb.debian.org/debian trixie-updates main"
    "deb http://deb.debian.org/debian-security trixie-security main"
)
tree=$PWD

# in_root <command...>: <command...> in the root, in the tree, as root, with
# the environment set here alone. The git directory the tree's .git leads
# to (a worktree's is elsewhere) is there read-only, for the tests that
# read the history.
in_root() {
    local git_dir binds=() ci=()
    [ -z "${CI+set}" ] || ci=(--setenv CI "$CI")
    git_dir=$(git rev-parse --path-format=absolute --git-common-dir 2>/dev/null) || git_dir=
    if [ -n "$git_dir" ] && [[ $git_dir != "$tree"/* ]]; then binds=(--ro-bind "$git_dir" "$git_dir"); fi
    mkdir -p "$debian13/build"
    # /dev/shm open to all: sway runs as nobody and shares its buffers there.
    bwrap --bind "$root" / --dev /dev --perms 1777 --tmpfs /dev/shm --proc /proc \
        --ro-bind /etc/resolv.conf /etc/resolv.conf \
        --bind "$tree" "$tree" --bind "$debian13/build" "$tree/build" "${binds[@]}" \
        --unshare-pid --unshare-ipc --die-with-parent --cap-add ALL --clearenv \
        --setenv PATH /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        --setenv HOME /root --setenv LANG C.UTF-8 "${ci[@]}" \
        --setenv CMAKE_BUILD_PARALLEL_LEVEL "$CMAKE_BUILD_PARALLEL_LEVEL" \
        --setenv CTEST_PARALLEL_LEVEL "$CTEST_PARALLEL_LEVEL" \
        --chdir "$tree" -- "$@"
}

# Kept while it was made here of the same packages, and the archive has
# nothing newer for it.
started=$SECONDS
wanted=$(printf '%s\n' "$(realpath -m "$root")" "${archive[@]}" "${packages[@]}")
if target_root_current "$root" "$wanted" &&
    in_root apt-get -qq update && [ -z "$(in_root apt-get -s -qq dist-upgrade | grep '^Inst ')" ]; then
    echo "The Debian 13 root in $root is up to date"
else
    echo "Making the Debian 13 root in $root"
    target_root_remove "$root"
    target_root_remove "$root.new"
    mkdir -p "$debian13"
    mmdebstrap --quiet --variant=apt --include="$(IFS=,; echo "${packages[*]}")" \
        trixie "$root.new" "${archive[@]}"
    mv "$root.new" "$root"
    echo "$wanted" >"$root/.packages"
fi
echo "Debian 13 root: $((SECONDS - started)) s"

started=$SECONDS
in_root cmake --workflow --preset release
echo "Debian 13, SDL $(in_root pkg-config --modversion sdl2): $((SECONDS - started)) s"

# The same build, its tests run with sdl2-compat's libSDL2 in place of SDL 2's.
compat=$(in_root dpkg -L "${DEBIAN13_ROOT_PACKAGES[@]}" | grep '/sdl2-compat/libSDL2-2\.0\.so\.0$')
started=$SECONDS
# sdl2-compat opens SDL 3 at run time: the loader's trace of a run that
# stops at once shows whether it did.
trace=$(in_root env LD_LIBRARY_PATH="$(dirname "$compat")" LD_DEBUG=files SDL_VIDEODRIVER=none \
    build/presets/release/app/reaction-diffusion 2>&1) || true
grep -q 'file=libSDL3\.so.* loaded by .*sdl2-compat' <<<"$trace" ||
    { echo "FAIL: the program does not load SDL 3 through $compat" >&2; exit 1; }
# RD_TEST_SDL tells the tests where sdl2-compat must answer otherwise.
in_root env LD_LIBRARY_PATH="$(dirname "$compat")" RD_TEST_SDL=sdl2-compat ctest --preset release
echo "Debian 13, sdl2-compat $(in_root dpkg-query -W -f='${Version}' "${DEBIAN13_ROOT_PACKAGES[@]}"): $((SECONDS - started)) s"
