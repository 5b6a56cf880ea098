#!/usr/bin/env bash
# windows_installer_test.sh <build-dir> <version>
# Makes the Windows installer of <version> from <build-dir> and, under Wine,
# in a prefix of the test's own, does what a user does with it: installs it
# silently, into Program Files and then into a folder named with a space; starts the
# installed program; uninstalls it. Each step is judged by the files and the
# registry it leaves: an installer Wine cannot run prints a line, installs
# nothing and still exits 0.
set -euo pipefail
build_dir=$1
version=$2
source "$(dirname "$0")/lib/helpers.sh"
source "$(dirname "$0")/../scripts/lib/headless.sh"
work=$(mktemp -d)
prefix=$work/prefix
cleanup() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    # The socket directory the prefix names, in /tmp (see below).
    local socket_dir
    socket_dir=$(cat "$prefix/wineserver" 2>/dev/null) || true
    [[ ! $socket_dir =~ ^wine-[[:alnum:]]+$ ]] || rm -rf "/tmp/$socket_dir"
    rm -rf "$work"
}
trap cleanup EXIT
setup_name=reaction-diffusion-$version-win64-setup.exe
cpack -G NSIS --config "$build_dir/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
setup=$work/package/$setup_name
[ -e "$setup" ] || fail "no $setup_name made"
staged=$work/package/_CPack_Packages/win64/NSIS/${setup_name%.exe}

# The prefix: a copy of the shared one, with its windows folder (700 MB
# that nothing here writes to) linked. The shared drive_c, as
# wine_session.sh links it, would take the installation for every test.
[ -e "${WINEPREFIX:?}/system.reg" ] || fail "no Wine prefix in $WINEPREFIX"
mkdir -p "$prefix/drive_c"
cp -a "$WINEPREFIX"/*.reg "$WINEPREFIX/.update-timestamp" "$WINEPREFIX/dosdevices" "$prefix/"
for entry in "$WINEPREFIX"/drive_c/*; do
    if [ "$(basename "$entry")" = windows ]; then
        ln -s "$entry" "$prefix/drive_c/"
    else
        cp -a "$entry" "$prefix/drive_c/"
    fi
done
export WINEPREFIX=$prefix WINEDEBUG=-all
# winemenubuilder would turn the shortcut into a desktop entry and icons in
# the home directory of whoever runs the tests: the presets turn it off.
[[ ${WINEDLLOVERRIDES:-} == *winemenubuilder.exe=d* ]] ||
    fail "WINEDLLOVERRIDES does not turn winemenubuilder off: run this through the windows preset"
# Debian's Wine would make its socket directory in TMPDIR, but Wine 10
# (Debian 13) aborts whenever TMPDIR is set: it goes into /tmp, and the
# cleanup removes it.
unset TMPDIR
# The installed program must find its SDL2.dll where it was installed.
unset WINEPATH

programs=$prefix/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
uninstall_key='Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Reaction-Diffusion'

# The values of a registry key, as Wine saved them into <file>.reg once its
# server ended; nothing when the key is not there.
registry_key() {
    key="[$2]" awk '
        /^\[/ { inside = index($0, ENVIRON["key"] " ") == 1 || $0 == ENVIRON["key"]; next }
        inside && /^"/' "$prefix/$1.reg"
}
# Waits for every process of the prefix, and for its server, which saves
# the registry as it ends.
settle() { wineserver -w; }

# The installed program with no screen: frames, then SIGINT ends it with 0;
# and with a video driver it lacks, its failure line.
run_installed() {
    local exe=$1 run=$work/run
    rm -rf "$run"
    mkdir "$run"
    (cd "$run" && exec env SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software \
        SDL_VIDEO_DUMMY_SAVE_FRAMES=1 wine "$exe" >"$run/out" 2>"$run/err") &
    local pid=$! waited=0
    headless_wait_frame "$run" 3 "$pid" 300 || waited=$?
    case $waited in
        0) ;;
        124) kill -KILL "$pid"; cat "$run/out" "$run/err" >&2; fail "$exe saved no frame 3 within 300 s" ;;
        *) cat "$run/out" "$run/err" >&2; fail "$exe ended before frame 3" ;;
    esac
    kill -INT "$pid"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { cat "$run/out" "$run/err" >&2; fail "$exe ended with $status on SIGINT"; }
    [ ! -s "$run/out" ] || fail "$exe printed: $(cat "$run/out")"

    local line
    status=0
    line=$(cd "$run" && SDL_VIDEODRIVER=bogus wine "$exe" 2>"$run/err" | tr -d '\r') || status=$?
    [ "$status" -eq 1 ] && [ "$line" = "Error in CSDL::Init : bogus not available" ] ||
        fail "$exe with no video driver: status $status, \"$line\" $(cat "$run/err")"
}

# install <Windows folder> [/D=<folder>]: a silent install, judged by what
# it leaves, then the installed program run, then a silent uninstall.
check_install() {
    local folder=$1 folder_option=${2:-}
    local unix_folder
    unix_folder=$(winepath -u "$folder")
    if [ -n "$folder_option" ]; then
        # Passed by Wine from a Unix shell, /D= with a space arrives quoted,
        # and NSIS quietly takes its default; cmd passes the line as it is.
        wine cmd /c "$(winepath -w "$setup") /S $folder_option" </dev/null
    else
        wine "$setup" /S
    fi
    settle

    [ -d "$unix_folder" ] || fail "nothing installed in $folder"
    local files
    files=$(cd "$unix_folder" && ls)
    [ "$files" = "$(printf '%s\n' LICENSE.txt README.txt SDL2-LICENSE.txt SDL2.dll Uninstall.exe \
                    reaction-diffusion.exe)" ] || fail "$folder holds:"$'\n'"$files"
    for file in reaction-diffusion.exe SDL2.dll LICENSE.txt; do
        cmp -s "$staged/$file" "$unix_folder/$file" || fail "the installed $file is not the packaged one"
    done
    if [ "$folder" != 'C:\Program Files\Reaction-Diffusion' ]; then
        [ ! -e "$prefix/drive_c/Program Files/Reaction-Diffusion" ] || fail "installed in the default folder too"
    fi

    local link=$programs/Reaction-Diffusion/Reaction-Diffusion.lnk
    [ -e "$link" ] || fail "no Start-menu shortcut: $(cd "$prefix/drive_c" && find . -name '*.lnk')"
    grep -aqF "$folder\\reaction-diffusion.exe" "$link" ||
        fail "the shortcut does not lead to $folder\\reaction-diffusion.exe"
    [ -e "$programs/Reaction-Diffusion/Uninstall.lnk" ] || fail "no Start-menu shortcut to the uninstaller"

    # Written by a 64-bit installer into the 64-bit view, where Settings
    # looks; a 32-bit one writes under Wow6432Node.
    local values escaped=${folder//\\/\\\\}
    values=$(registry_key system "$uninstall_key")
    for value in '"DisplayName"="Reaction/Diffusion"' "\"DisplayVersion\"=\"$version\"" \
                 '"Publisher"="the Reaction/Diffusion authors"' \
                 "\"DisplayIcon\"=\"$escaped\\\\reaction-diffusion.exe\"" \
                 "\"UninstallString\"=\"\\\"$escaped\\\\Uninstall.exe\\\"\""; do
        grep -qxF "$value" <<<"$values" || fail "the uninstall key lacks $value; it holds:"$'\n'"$values"
    done

    run_installed "$folder\\reaction-diffusion.exe"

    # The uninstaller runs from a copy in the temporary folder and returns
    # at once: settle waits for the copy.
    wine "$folder\\Uninstall.exe" /S
    settle
    [ ! -e "$unix_folder" ] || fail "left in $folder: $(cd "$unix_folder" && find .)"
    [ ! -e "$programs/Reaction-Diffusion" ] || fail "the Start-menu folder is left"
    local links
    links=$(cd "$prefix/drive_c" && find ProgramData users -iname '*reaction*')
    [ -z "$links" ] || fail "left behind: $links"
    # Not even an empty key: the vendor's, CPack's own, the uninstall entry.
    for hive in system user; do
        if grep -nE 'Reaction-Diffusion|Reaction/Diffusion' "$prefix/$hive.reg"; then
            fail "keys or values left in the $hive registry"
        fi
    done
    # The copy of the uninstaller is left to the next restart to delete, as
    # a running program cannot delete itself (its empty folder stays).
    wineboot --restart
    settle
    local temporary
    temporary=$(cd "$prefix/drive_c/users" && find . -path '*/Temp/*' -type f)
    [ -z "$temporary" ] || fail "left in the temporary folder after a restart: $temporary"
    ! grep -n PendingFileRenameOperations "$prefix/system.reg" || fail "files left to delete at a restart"
}

check_install 'C:\Program Files\Reaction-Diffusion'
check_install 'C:\Program Files\Reaction Diffusion' '/D=C:\Program Files\Reaction Diffusion'
