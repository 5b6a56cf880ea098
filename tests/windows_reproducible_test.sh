#!/usr/bin/env bash
# windows_reproducible_test.sh <source-dir> <build-dir> <version>
# Packages the Windows build of <version> in <build-dir> into a zip and an
# installer, then builds the program, and SDL for it, afresh in a second build tree and
# packages that, and expects the two zips, and the two installers, to be the
# same byte for byte. Two trees on one machine share the time zone and the
# user, which the packages could still show (the zip's entries' DOS times
# are local times, zip tools store owners, and NSIS the files' times), so
# the two runs differ in both: the second runs in another time zone and, when
# this runs as root, as the user nobody. The time stamps come from the last
# commit, so a source tree that is no git checkout is skipped (status 77).
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
version=$3
source "$source_dir/tests/lib/helpers.sh"
git -C "$source_dir" log -1 --format=%ct >/dev/null 2>&1 || { echo "not a git checkout"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# The packaging itself must find the time stamp, as it does for a user.
unset SOURCE_DATE_EPOCH
zip_name=reaction-diffusion-$version-win64.zip
setup_name=reaction-diffusion-$version-win64-setup.exe

TZ=America/New_York cpack --config "$build_dir/CPackConfig.cmake" -B "$work/first" >"$work/first.log" 2>&1 ||
    { cat "$work/first.log" >&2; fail "packaging $build_dir"; }

as_other=()
mkdir "$work/second"
nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the second build runs as the same user"
elif ! "${nobody[@]}" test -r "$source_dir/CMakeLists.txt"; then
    echo "the user nobody cannot read $source_dir: the second build runs as the same user"
else
    chown nobody:nogroup "$work/second"
    # git refuses a checkout that another user owns, unless told it is safe.
    as_other=("${nobody[@]}" env HOME="$work/second" GIT_CONFIG_COUNT=1
              GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0="$source_dir")
fi
"${as_other[@]}" env TZ=Asia/Kolkata bash -c '
    set -euo pipefail
    source "$1/scripts/lib/windows-sdl.sh"
    build_windows_sdl "$2/sdl"
    cmake -S "$1" -B "$2/build" --toolchain "$1/cmake/x86_64-w64-mingw32.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_PREFIX_PATH="$2/sdl/prefix"
    cmake --build "$2/build"
    cpack --config "$2/build/CPackConfig.cmake" -B "$2/package"' \
    _ "$source_dir" "$work/second" >"$work/second.log" 2>&1 ||
    { tail -50 "$work/second.log" >&2; fail "building in $work/second"; }

first=$work/first/$zip_name
second=$work/second/package/$zip_name
[ -e "$first" ] && [ -e "$second" ] || fail "no zip made"
first_setup=$work/first/$setup_name
second_setup=$work/second/package/$setup_name
[ -e "$first_setup" ] && [ -e "$second_setup" ] || fail "no installer made"
# Where two installers differ, their staged files tell why, as NSIS packs
# them compressed.
if ! cmp "$first_setup" "$second_setup"; then
    diff -r "$work/first/_CPack_Packages/win64/NSIS" "$work/second/package/_CPack_Packages/win64/NSIS" >&2 || true
    fail "two builds of one commit gave different installers"
fi
cmp "$first" "$second" && exit 0

# Say where they differ: the entries, then the files in them.
zipinfo -v "$first" >"$work/first.txt"
zipinfo -v "$second" >"$work/second.txt"
diff "$work/first.txt" "$work/second.txt" >&2 || true
mkdir "$work/a" "$work/b"
unzip -q "$first" -d "$work/a"
unzip -q "$second" -d "$work/b"
diff -r "$work/a" "$work/b" >&2 || true
fail "two builds of one commit gave different zips"
