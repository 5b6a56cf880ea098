#!/usr/bin/env bash
# windows_package_test.sh <build-dir> <version> <objdump>
# Makes the Windows zip of <version> from <build-dir> and checks what a user
# unpacks: one folder holding only the program, SDL2.dll and the texts; a
# console program that imports SDL2.dll and no MinGW runtime DLL, with the PE
# hardening flags, an icon, <version> in its version resource and manifest.
set -euo pipefail
build_dir=$1
version=$2
objdump=$3
source "$(dirname "$0")/lib/helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=reaction-diffusion-$version-win64
cpack -G ZIP --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
zip=$work/$folder.zip
[ -e "$zip" ] || fail "no $folder.zip made"

entries=$(zipinfo -1 "$zip")
expected=$(printf '%s\n' LICENSE.txt README.txt SDL2-LICENSE.txt SDL2.dll reaction-diffusion.exe |
    sed "s|^|$folder/|")
[ "$entries" = "$expected" ] || fail "the zip holds, in this order:"$'\n'"$entries"

unzip -q "$zip" -d "$work"
exe=$work/$folder/reaction-diffusion.exe
headers=$("$objdump" -p "$exe")
grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" || fail "not a console program"
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    grep -qw "$flag" <<<"$headers" || fail "no $flag"
done
imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")
grep -qx SDL2.dll <<<"$imports" || fail "SDL2.dll not imported"
if grep -iE 'gcc|stdc|ssp|pthread|mingw' <<<"$imports"; then
    fail "the program imports a MinGW runtime DLL"
fi
resources=$(wrestool -l "$exe")
grep -q 'type=group_icon' <<<"$resources" || fail "no icon"
grep -q 'type=version' <<<"$resources" || fail "no version resource"
grep -q -- '--type=24 ' <<<"$resources" || fail "no manifest"
manifest=$(wrestool -x --raw --type=24 "$exe")
grep -q 'PerMonitorV2' <<<"$manifest" || fail "the manifest declares no per-monitor DPI awareness"
grep -qF "name=\"ReactionDiffusion\" version=\"$version.0\"" <<<"$manifest" ||
    fail "the manifest's assembly is not version $version.0"
# The version resource holds UTF-16 strings.
strings=$(wrestool -x --raw --type=version "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -c '[:print:]' '\n')
for text in "Reaction/Diffusion" "$version" "the Reaction/Diffusion authors"; do
    grep -qF "$text" <<<"$strings" || fail "the version resource lacks \"$text\""
done
for text in README.txt LICENSE.txt SDL2-LICENSE.txt; do
    grep -q $'\r$' "$work/$folder/$text" || fail "$text has no CRLF line ends"
done
