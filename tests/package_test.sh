#!/usr/bin/env bash
# package_test.sh <build-dir>
# Builds the Debian package with CPack and checks it: Depends is computed by
# dpkg-shlibdeps (SDL with a version bound, and the C library, which nobody
# writes by hand), the files sit under /usr, and the packaged program starts.
# As root on a machine that does not have the package, it installs it with
# apt-get as a user would, starts /usr/bin/reaction-diffusion and purges the
# package again; otherwise it starts the program from the unpacked archive.
set -euo pipefail
build=$1
source "$(dirname "$0")/../scripts/headless.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
packages=("$work"/out/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -e "${packages[0]}" ] || fail "not exactly one .deb"
deb=${packages[0]}

depends=$(dpkg-deb -f "$deb" Depends)
grep -Eq '(^|, )libsdl2-2\.0-0 \(>= [0-9.]+\)' <<<"$depends" || fail "Depends lacks libsdl2: $depends"
grep -Eq '(^|, )libc6 \(>= ' <<<"$depends" || fail "Depends not computed: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for file in ./usr/bin/reaction-diffusion ./usr/share/applications/reaction-diffusion.desktop \
    ./usr/share/icons/hicolor/48x48/apps/reaction-diffusion.png; do
    grep -qxF "$file" <<<"$contents" || fail "$file not in the package"
done

mkdir "$work/frames"
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W reaction-diffusion >/dev/null 2>&1; then
    trap 'dpkg --purge reaction-diffusion >/dev/null; rm -rf "$work"' EXIT
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
        >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install"; }
    program=/usr/bin/reaction-diffusion
else
    dpkg-deb -x "$deb" "$work/root"
    program=$work/root/usr/bin/reaction-diffusion
fi
expect_start "$work/frames" "$program"
