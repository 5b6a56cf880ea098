#!/usr/bin/env bash
# install_test.sh <build-dir>
# Installs the build into a fresh prefix and checks what desktop menus rely
# on: the program in bin/, a desktop entry that validates and whose Exec and
# Icon keys name files that were installed, icons of the size their theme
# folder claims, and an installed program that really starts.
set -euo pipefail
build=$1
source "$(dirname "$0")/../scripts/headless.sh"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/reaction-diffusion" ] || fail "no bin/reaction-diffusion"

entry=$prefix/share/applications/reaction-diffusion.desktop
[ -f "$entry" ] || fail "no share/applications/reaction-diffusion.desktop"
# Warnings and hints are printed with status 0; none is acceptable either.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

key() { sed -n "s/^$1=//p" "$entry"; }
exec_program=$(key Exec)
exec_program=${exec_program%% *}
[ -x "$prefix/bin/$exec_program" ] || fail "Exec=$exec_program is not in bin/"

icon=$(key Icon)
icons=("$prefix"/share/icons/hicolor/*/apps/"$icon".png)
[ -e "${icons[0]}" ] || fail "no hicolor icon named $icon"
[ -e "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] ||
    fail "no 48x48 icon, the size the hicolor theme expects of every program"
for file in "${icons[@]}"; do
    size=${file%/apps/*}
    size=${size##*/}
    # A PNG's signature is 8 bytes, then the IHDR chunk whose data starts
    # with the width and the height, big-endian.
    [ "$(od -An -N 8 -t x1 "$file" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$file is no PNG"
    read -r width height < <(od -An -j 16 -N 8 -t u1 "$file" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "${width}x${height}" = "$size" ] || fail "$file is ${width}x${height}, not $size"
done

expect_start "$(mktemp -d -p "$prefix")" "$prefix/bin/reaction-diffusion"
