#!/usr/bin/env bash
# wine_session.sh <program.exe> [arguments...]
# Runs a Windows program under Wine in a Wine session of its own, in the
# working directory (a test's scratch directory). A session's desktop takes
# the display of the process that started it, none for a headless run, and
# every later process of that session gets the same: a window test that joins
# a session a headless test started cannot make a window. A prefix of its
# own is a session of its own. It is made of the one $WINEPREFIX, created
# once: its drive and devices linked, its registry copied, as Wine writes that
# back when the session ends. exec keeps the process the one the test started,
# so that its signals and exit status are the program's.
set -euo pipefail
prefix=$PWD/wine-session
mkdir "$prefix"
ln -s "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices" "$WINEPREFIX/.update-timestamp" "$prefix/"
cp "$WINEPREFIX"/*.reg "$prefix/"
# RD_WINE_LOG_PIXELS, when set, is the session's DPI: 96 is a display at
# 100 %, 192 one at 200 %. Wine reads it as the session's first process
# starts, so it goes into the copied registry, never through reg.exe.
if [ -n "${RD_WINE_LOG_PIXELS:-}" ]; then
    value=$(printf '"LogPixels"=dword:%08x' "$RD_WINE_LOG_PIXELS")
    awk -v value="$value" '
        pending && !/^#/ { print value; pending = 0; done = 1 }
        /^\[/ { section = ($0 ~ /^\[Control Panel\\\\Desktop\] /) }
        section && /^"LogPixels"=/ { next }
        { print }
        section && /^\[/ { pending = 1 }
        END { if (!done) print "\n[Control Panel\\\\Desktop]\n" value }' \
        "$prefix/user.reg" >"$prefix/user.reg.new"
    mv "$prefix/user.reg.new" "$prefix/user.reg"
    unset RD_WINE_LOG_PIXELS
fi
WINEPREFIX=$prefix
# A fault test names the folder of the fault injector's SDL2.dll and the real
# one renamed (RD_SDL_STAND_IN): the program runs from a copy of its folder
# with those in it, as Windows loads SDL2.dll from the program's folder first.
if [ -n "${RD_SDL_STAND_IN:-}" ]; then
    cp -R "$(dirname "$1")" "$PWD/program"
    cp "$RD_SDL_STAND_IN"/*.dll "$PWD/program/"
    program=$PWD/program/$(basename "$1")
    shift
    set -- "$program" "$@"
fi
# Debian's Wine makes the session's socket directory in TMPDIR, which would
# put it in the scratch directory, but Wine 10 (Debian 13) aborts as it
# starts whenever TMPDIR is set, even to nothing. Without it, the directory
# is made in /tmp, and only a lock file is left in it once the session ends.
unset TMPDIR
export WINEPREFIX
exec wine "$@"
