#!/usr/bin/env bash
# package_test.sh <build-dir> <version> <compiler-id> [<launcher>...]
# Builds the Debian package with CPack and checks it: it is named after
# <version>, which its manual page, changelog and metainfo name as their
# latest, Depends is computed by
# dpkg-shlibdeps (SDL with a version bound, and the C and C++ libraries, which
# nobody writes by hand), the files sit under /usr, lintian finds nothing to
# say, apt-get can satisfy its dependencies, and the program unpacked from it
# starts (through <launcher>, an emulator say, when given).
# Only with RD_SYSTEM_PACKAGE_TEST=1 (CI sets it), as root on a machine that
# does not have the package, does it also install the package system-wide with
# apt-get as a user would, start /usr/bin/reaction-diffusion, remove it as a
# user would and check that none of its files, nor any directory it created,
# is left.
# A package for another architecture is neither simulated nor installed: this
# machine's dpkg does not take it (scripts/arm64.sh asks an apt of its own).
set -euo pipefail
build=$1
version=$2
compiler=$3
shift 3
launcher=("$@")
source "$(dirname "$0")/lib/helpers.sh"
source "$(dirname "$0")/../scripts/lib/headless.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
packages=("$work"/out/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -e "${packages[0]}" ] || fail "not exactly one .deb"
deb=${packages[0]}

architecture=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "reaction-diffusion_${version}_$architecture.deb" ] ||
    fail "$(basename "$deb") is not named after version $version and its architecture"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's Version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
grep -Eq '(^|, )libsdl2-2\.0-0 \(>= [0-9.]+\)' <<<"$depends" || fail "Depends lacks libsdl2: $depends"
grep -Eq '(^|, )libc6 \(>= ' <<<"$depends" || fail "Depends not computed: $depends"
grep -Eq '(^|, )libstdc\+\+6 \(>= ' <<<"$depends" || fail "Depends lacks libstdc++: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
expected=(./usr/bin/reaction-diffusion
    ./usr/share/applications/reaction-diffusion.desktop
    ./usr/share/metainfo/org.example.ReactionDiffusion.metainfo.xml
    ./usr/share/man/man1/reaction-diffusion.1.gz
    ./usr/share/doc/reaction-diffusion/copyright
    ./usr/share/doc/reaction-diffusion/changelog.gz)
for size in $(<"$(dirname "$0")/../packaging/icons/sizes"); do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/reaction-diffusion.png")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "$file not in the package"
done

# Info tags count too: the hardening flags and the stripped sections show up
# only as I: (hardening-no-bindnow, hardening-no-fortify-functions,
# binary-has-unneeded-section). A GCC build leaves none, so none is
# overridden; pedantic tags are shown but do not fail the test, as they come
# and go with lintian.
# The "running with root privileges" notice goes to standard error.
lintian_options=(--fail-on error,warning,info --display-info --pedantic)
# Debian 12's glibc fortifies printf in C++ only through GCC's __va_arg_pack,
# which Clang lacks, and lintian leaves memcpy and memset out of the count: a
# Clang build shows no fortified call, though it is built with the flag.
[ "$compiler" != Clang ] || lintian_options+=(--suppress-tags hardening-no-fortify-functions)
lintian "${lintian_options[@]}" "$deb" >"$work/lintian.log" 2>/dev/null ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
cat "$work/lintian.log"

dpkg-deb -x "$deb" "$work/root"
# A release adds an entry to the changelog and to the metainfo's releases; the
# manual page is made with the version. The newest of each must be this one.
share=$work/root/usr/share
newest_change=$(zcat "$share/doc/reaction-diffusion/changelog.gz" | sed -n '1s/^reaction-diffusion (\([^)]*\)).*/\1/p')
[ "$newest_change" = "$version" ] || fail "the changelog's newest entry is '$newest_change', not $version"
newest_release=$(sed -n '/<release /{s/.*<release version="\([^"]*\)".*/\1/p;q}' \
    "$share/metainfo/org.example.ReactionDiffusion.metainfo.xml")
[ "$newest_release" = "$version" ] || fail "the metainfo's newest release is '$newest_release', not $version"
zcat "$share/man/man1/reaction-diffusion.1.gz" | sed -n 1p | grep -qF "\"reaction-diffusion $version\"" ||
    fail "the manual page does not name version $version"
mkdir "$work/frames"
expect_start "$work/frames" "${launcher[@]}" "$work/root/usr/bin/reaction-diffusion"

if [ "$architecture" != "$(dpkg --print-architecture)" ]; then
    echo "A package for $architecture: not for this machine's apt-get"
    exit 0
fi
# What apt-get would do, without doing it: it fails when a dependency cannot
# be had from the archive or the machine.
apt-get install -s "$deb" >"$work/simulate.log" 2>&1 ||
    { cat "$work/simulate.log" >&2; fail "apt-get cannot install the package's dependencies"; }

[ "${RD_SYSTEM_PACKAGE_TEST:-0}" = 1 ] || exit 0
[ "$(id -u)" -eq 0 ] || fail "RD_SYSTEM_PACKAGE_TEST=1 needs root"
! dpkg-query -W reaction-diffusion >/dev/null 2>&1 ||
    fail "RD_SYSTEM_PACKAGE_TEST=1, but reaction-diffusion is installed already: it would be replaced"
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq)
# The package's paths, and which of them are there before it: /usr and
# /usr/share must stay, a directory of its own must go with it.
mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed -n 's:^\./\(.*[^/]\)/*$:/\1:p')
[ ${#paths[@]} -gt 0 ] || fail "no paths listed in the package"
declare -A there_before=()
for path in "${paths[@]}"; do
    [ ! -e "$path" ] || there_before[$path]=1
done
# Once the package is gone, apt-get purge fails for want of it.
trap '"${apt[@]}" purge reaction-diffusion >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
"${apt[@]}" install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install"; }
mkdir "$work/system-frames"
expect_start "$work/system-frames" /usr/bin/reaction-diffusion

"${apt[@]}" remove reaction-diffusion >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get remove"; }
# No configuration files: remove leaves nothing that purge would take.
status=$(dpkg-query -W -f='${Status}' reaction-diffusion 2>/dev/null || true)
[ -z "$status" ] || [[ "$status" == *" not-installed" ]] ||
    fail "after apt-get remove the package is '$status', not gone"
for path in "${paths[@]}"; do
    if [ -n "${there_before[$path]:-}" ]; then
        [ -e "$path" ] || fail "apt-get remove took $path, which was there before"
    else
        [ ! -e "$path" ] && [ ! -L "$path" ] || fail "apt-get remove left $path"
    fi
done
