#!/usr/bin/env bash
# reproducible_test.sh <source-dir> <cmake-option>...
# Builds the program and its Debian package twice from the same source, in
# two build directories of different names and lengths, exactly as the README
# says (configure, build, cpack), configured with <cmake-option>... (the
# compiler, a toolchain file), and expects the two .deb files to be the same
# byte for byte. The time stamps come from the last commit, so a source tree
# that is no git checkout is skipped (status 77).
set -euo pipefail
source_dir=$1
shift
options=("$@")
source "$source_dir/tests/lib/helpers.sh"
git -C "$source_dir" log -1 --format=%ct >/dev/null 2>&1 || { echo "not a git checkout"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The packaging itself must find the time stamp, as it does for a user.
unset SOURCE_DATE_EPOCH

package() {
    local build=$1
    {
        cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            "${options[@]}" &&
            cmake --build "$build" --parallel 4 &&
            cpack --config "$build/CPackConfig.cmake" -B "$build/package"
    } >"$build.log" 2>&1 || { cat "$build.log" >&2; fail "building in $build"; }
}
package "$work/a"
package "$work/second-build-directory"

first=("$work"/a/package/*.deb)
second=("$work"/second-build-directory/package/*.deb)
[ -e "${first[0]}" ] && [ -e "${second[0]}" ] || fail "no .deb made"
cmp "${first[0]}" "${second[0]}" && exit 0

# Say where they differ: the archive members, then the files of the data part.
for deb in "${first[0]}" "${second[0]}"; do
    echo "== $deb"
    ar tv "$deb"
    dpkg-deb --ctrl-tarfile "$deb" | tar -tv --full-time
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time
done >&2
cmp "$work"/a/package/_CPack_Packages/Linux/DEB/*/usr/bin/reaction-diffusion \
    "$work"/second-build-directory/package/_CPack_Packages/Linux/DEB/*/usr/bin/reaction-diffusion >&2 ||
    true
fail "two builds of one commit gave different packages"
