#!/usr/bin/env bash
# no_display_test.sh <case> <fault-injector> <command...>
# The real program where no display can be reached (DISPLAY, WAYLAND_DISPLAY
# unset), started by <command...>: the program, or an emulator and the
# program. Left to choose, SDL 2 falls back to its offscreen driver and the
# program would run on unseen, and SDL 3 (sdl2-compat) fails with a line of
# its own; either way the program must say that no display server can be
# reached and stop. A driver asked for by name is honoured, even one that
# shows nothing.
#   unset, empty      SDL_VIDEODRIVER unset or empty: the no-display line
#                     on standard output, nothing on standard error, status
#                     1, with no XDG_RUNTIME_DIR (a container, cron, su),
#                     with one that is empty or not a path, and with an
#                     empty directory
#   unreachable       likewise, with DISPLAY naming a server that is not there
#   dummy, offscreen  SDL_VIDEODRIVER names it: runs, prints nothing, and
#                     exits 0 on SIGTERM sent once SDL has started
set -euo pipefail
case=$1
injector=$2
shift 2
command=("$@")
source "$(dirname "$0")/lib/helpers.sh"
work=$(mktemp -d)
pid=
cleanup() {
    # A program still running would hold CTest's pipe open until its timeout.
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
fail_shows=(out err)

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER
    -u XDG_RUNTIME_DIR SDL_RENDER_DRIVER=software)

refuses_without_display() {
    mkdir -m 700 runtime
    # With no runtime directory, or one that is not a path, libwayland would
    # print a line of its own on standard error, were it asked; with an empty
    # directory it finds no socket and says nothing.
    local runtime
    for runtime in unset empty relative "an empty directory"; do
        local where="XDG_RUNTIME_DIR $runtime" set=()
        case $runtime in
            empty) set=(XDG_RUNTIME_DIR=) ;;
            relative) set=(XDG_RUNTIME_DIR=runtime) ;;
            "an empty directory") set=(XDG_RUNTIME_DIR="$PWD/runtime") ;;
        esac
        expect_refusal "$PWD" "$where" "${no_display[@]}" "${set[@]}" "$@" "${command[@]}"
        [ "$(wc -l <out)" -eq 1 ] || fail "$where: not exactly one line on standard output"
        grep -Eq '^Error in CSDL::Init : .+$' out || fail "$where: not the CSDL::Init failure line"
        [ ! -s err ] || fail "$where: something on standard error"
        # The program's own words, whether SDL fell back to an invisible
        # driver (SDL 2) or found no driver to start (SDL 3, sdl2-compat).
        grep -q '^Error in CSDL::Init : no reachable display server: ' out ||
            fail "$where: not the no-display line"
    done
}

# SIGTERM only once the program has asked for its renderer, as the fault
# injector reports (preloaded with no function to fail): SDL_Init, which
# installs the handler that turns SIGTERM into a quit request, has run by
# then, however slowly a loaded machine or an emulator starts the program.
# Before that, SIGTERM would be the default death. Nothing else tells from
# outside: under an emulator the process is the emulator's, which catches
# every signal from the start, and the offscreen driver saves no frames when
# the window's pixels go through a GL texture.
expect_run() {
    "${no_display[@]}" SDL_VIDEODRIVER="$1" LD_PRELOAD="$injector" RD_FAULT_REPORT="$PWD/report" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "${command[@]}" >out &
    pid=$!
    local status=0 deadline=$((SECONDS + 60))
    until grep -q '^renderer ' report 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; fail "ended by itself"; }
        [ "$SECONDS" -lt "$deadline" ] || fail "no renderer within 60 s"
        sleep 0.05
    done
    kill -TERM "$pid"
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "status $status on SIGTERM, not 0"
    [ ! -s out ] || fail "printed something in a normal run"
}

case $case in
    unset) refuses_without_display ;;
    empty) refuses_without_display SDL_VIDEODRIVER= ;;
    unreachable) refuses_without_display DISPLAY=:65000 ;;
    dummy | offscreen) expect_run "$case" ;;
    *) echo "unknown case $case" >&2; exit 2 ;;
esac
