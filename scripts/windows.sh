#!/usr/bin/env bash
# Builds the program for 64-bit Windows and tests it under Wine, on Debian 12,
# and leaves the zip and the installer in build/windows: installs what is
# missing (with sudo when not root), cross-builds SDL2 from Debian's source
# package into build/windows/sdl (kept while the version is the same),
# creates a Wine prefix in build/windows/wine, builds and tests the program
# (`windows` workflow preset, which installs, runs and uninstalls the
# installer), runs the end-to-end tests on the program unpacked from the zip
# (`windows-e2e`), and builds the zip and the installer a second time in a
# tree of their own to compare them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/counts.sh
source scripts/lib/packages.sh
source scripts/lib/processes.sh
source scripts/lib/windows-sdl.sh
source scripts/lib/report-paths.sh
source scripts/lib/version.sh
job_counts
install_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

windows=$PWD/build/windows

# The builds, tests and Wine sessions, each waited for in the background,
# end with the script.
end_with_script
run_and_wait build_windows_sdl "$windows/sdl"

# The prefix, created before anything runs in it: tests in parallel would
# race to create it. The tests and the discovery of the unit tests at build
# time find it through the presets, whose Wine settings (the hidden preset
# wine) wineboot takes here too.
while IFS= read -r setting; do
    export "${setting//'${sourceDir}'/$PWD}"
done < <(jq -r '.configurePresets[] | select(.name == "wine") | .environment | to_entries[] |
                "\(.key)=\(.value)"' CMakePresets.json)
[ "${WINEPREFIX:-}" = "$windows/wine" ] || { echo "no Wine settings read from CMakePresets.json" >&2; exit 1; }
# Wine 10 (Debian 13) aborts as it starts whenever TMPDIR is set. Without
# it, each Wine session makes its socket directory in /tmp and leaves it
# behind, with a lock file, when it ends: those made during this run that no
# server listens in any more are removed as it ends.
unset TMPDIR
socket_dirs_since=$(mktemp)
remove_wine_socket_dirs() {
    local dir
    # The shared prefix's server, which outlives its last client a while.
    wineserver -k 2>/dev/null && wineserver -w 2>/dev/null || true
    while IFS= read -r -d '' dir; do
        [ -n "$(find "$dir" -type s -print -quit)" ] || rm -rf "$dir"
    done < <(find /tmp -maxdepth 1 -type d -name 'wine-*' -user "$(id -u)" \
        -newer "$socket_dirs_since" -print0)
    rm -f "$socket_dirs_since"
}
end_with_script remove_wine_socket_dirs
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    rm -rf "$WINEPREFIX"
    run_and_wait wineboot --init >/dev/null 2>&1
    run_and_wait wineserver --wait
    [ -e "$WINEPREFIX/system.reg" ] || { echo "wineboot made no Wine prefix in $WINEPREFIX" >&2; exit 1; }
fi

run_and_wait cmake --workflow --preset windows
report_paths windows
name=reaction-diffusion-$(project_version windows)-win64
zip=$windows/$name.zip
# The end-to-end preset runs build/windows/program/reaction-diffusion.exe:
# the zip's one folder, by a name that no version changes.
rm -rf "$windows/unpacked" "$windows/program"
unzip -q "$zip" -d "$windows/unpacked"
mv "$windows/unpacked/$name" "$windows/program"
rmdir "$windows/unpacked"
run_and_wait cmake --workflow --preset windows-e2e
run_and_wait ctest --preset windows-reproducible
echo "The Windows package: $zip"
echo "The Windows installer: $windows/$name-setup.exe"
