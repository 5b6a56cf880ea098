#!/usr/bin/env bash
# install_test.sh <build-dir> [<launcher>...]
# Installs the build into a fresh prefix and checks what desktop menus and
# software centres rely on: the program in bin/, a desktop entry that
# validates and whose Exec and Icon keys name files that were installed, an
# icon at every size of packaging/icons/sizes, each of the size its folder
# claims, AppStream metainfo that validates and launches that desktop entry,
# the manual page and the copyright, and an installed program that really
# starts (through <launcher>, an emulator say, when given).
# Then the uninstall target, in a prefix that held other programs' files
# before: it must leave exactly those, even after a cpack from the same build
# directory, which rewrites install_manifest.txt with its own staging paths.
# A staged install (DESTDIR) is undone in the staging directory, which stays,
# also where DESTDIR ends in "/" and the prefix is "/". An install into
# another prefix warns that the record of the one before, named, is replaced;
# the uninstall then removes the later install's files and none of the
# earlier one's.
set -euo pipefail
build=$1
shift
launcher=("$@")
source "$(dirname "$0")/lib/helpers.sh"
source "$(dirname "$0")/../scripts/lib/headless.sh"
work=$(mktemp -d)
prefix=$work/prefix
# The record of the last install is the build directory's: one the user made
# before this test is put back after it.
record=$build/install_record.txt
if [ -e "$record" ]; then
    cp -p "$record" "$work/user-record"
    trap 'cp -p "$work/user-record" "$record"; rm -rf "$work"' EXIT
else
    trap 'rm -f "$record"; rm -rf "$work"' EXIT
fi

# Other programs' files where this one installs, a hidden one among them,
# and a directory with nothing in it.
others=(bin/other share/applications/other.desktop share/icons/hicolor/48x48/apps/other.png
    share/man/man1/.keep)
for file in "${others[@]}"; do
    mkdir -p "$prefix/$(dirname "$file")"
    echo "$file" >"$prefix/$file"
done
mkdir -p "$prefix/share/empty"
before=$(cd "$prefix" && find . | sort)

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
for size in $(<"$(dirname "$0")/../packaging/icons/sizes"); do
    [ -e "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
        fail "no ${size}x${size} icon"
done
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

# Software centres find the program by the metainfo's id, which must be its
# file name, and launch it through the desktop entry it names.
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -e "${metainfo[0]}" ] || fail "not exactly one metainfo file"
# Strict under every AppStream but for one check: the file names its
# developer in the <developer_name> that AppStream 0.16 (Debian 12) knows,
# which 1.0 (Debian 13) only notes as deprecated, with no <developer> beside
# it (0.16 fails that as an unknown tag). Those two notes alone may fail it.
if ! report=$(appstreamcli validate --no-net --strict "${metainfo[0]}" 2>&1); then
    issues=$(grep -E '^[EWI]: ' <<<"$report") || fail "appstreamcli validate failed with no issue: $report"
    ! grep -qvE ': (developer-name-tag-deprecated|developer-info-missing)$' <<<"$issues" ||
        fail "appstreamcli validate: $report"
fi
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
[ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fail "metainfo file not named after its id $id"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
[ "$launchable" = "$(basename "$entry")" ] || fail "metainfo launches '$launchable', not $(basename "$entry")"

page=$prefix/share/man/man1/reaction-diffusion.1.gz
[ -f "$page" ] || fail "no share/man/man1/reaction-diffusion.1.gz"
zcat "$page" | grep -q '^\.TH REACTION-DIFFUSION 1 ' || fail "$page is no gzipped manual page in section 1"
for file in copyright changelog.gz; do
    [ -f "$prefix/share/doc/reaction-diffusion/$file" ] || fail "no share/doc/reaction-diffusion/$file"
done

mkdir "$work/frames"
expect_start "$work/frames" "${launcher[@]}" "$prefix/bin/reaction-diffusion"

cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "the uninstall target"; }
after=$(cd "$prefix" && find . | sort)
[ "$after" = "$before" ] ||
    fail "the uninstall left the prefix changed:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
for file in "${others[@]}"; do
    [ "$(cat "$prefix/$file")" = "$file" ] || fail "the uninstall changed $file"
done
# Once more is harmless, and finds nothing left to remove.
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "a second uninstall"; }
[ "$(cd "$prefix" && find . | sort)" = "$before" ] || fail "a second uninstall changed the prefix"

# uninstall <what>: the uninstall target, which must succeed.
uninstall() {
    cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
        { cat "$work/uninstall.log" >&2; fail "the uninstall target after $1"; }
}

# Staged: everything under the staged prefix goes, and the staged prefix
# itself stays, the staging directory when the prefix is "/".
for staged in "$work/stage /usr/local" "$work/stage/ /"; do
    read -r destdir staged_prefix <<<"$staged"
    what="DESTDIR=$destdir --prefix $staged_prefix"
    staged_root=$work/stage${staged_prefix%/}
    mkdir -p "$staged_root"
    DESTDIR=$destdir cmake --install "$build" --prefix "$staged_prefix" >/dev/null
    [ -x "$staged_root/bin/reaction-diffusion" ] || fail "$what: no bin/reaction-diffusion staged"
    uninstall "$what"
    [ -d "$staged_root" ] || fail "$what: the uninstall removed the staged prefix $staged_root"
    left=$(cd "$staged_root" && find . -mindepth 1 | sort)
    [ -z "$left" ] || fail "$what: the uninstall left under the staged prefix:"$'\n'"$left"
    rm -rf "$work/stage"
done

# Into a, then into b: one warning, at b, naming a.
mkdir "$work/a"
cmake --install "$build" --prefix "$work/a" >"$work/install-a.log" 2>&1 ||
    { cat "$work/install-a.log" >&2; fail "the install into a"; }
! grep -q Warning "$work/install-a.log" || { cat "$work/install-a.log" >&2; fail "a warning at the first install"; }
installed_a=$(cd "$work/a" && find . | sort)
cmake --install "$build" --prefix "$work/a" >"$work/install-a.log" 2>&1
! grep -q Warning "$work/install-a.log" || { cat "$work/install-a.log" >&2; fail "a warning on installing into the same prefix again"; }
cmake --install "$build" --prefix "$work/b" >"$work/install-b.log" 2>&1 ||
    { cat "$work/install-b.log" >&2; fail "the install into b"; }
grep -q Warning "$work/install-b.log" && grep -qwF "$work/a" "$work/install-b.log" ||
    { cat "$work/install-b.log" >&2; fail "no warning naming a at the install into b"; }
uninstall "an install into a, then into b"
[ "$(cd "$work/a" && find . | sort)" = "$installed_a" ] ||
    fail "the uninstall after the install into b changed a's files"
left=$(cd "$work/b" && find . -mindepth 1 | sort)
[ -z "$left" ] || fail "the uninstall after the install into b left in b:"$'\n'"$left"
