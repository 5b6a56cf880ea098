#!/usr/bin/env bash
# no_display_test.sh <program> <case>
# The real program where no display can be reached (DISPLAY, WAYLAND_DISPLAY
# unset). Left to choose, SDL 2.26 falls back to its offscreen driver and
# the program would run on unseen; it must say so and stop instead. A driver
# asked for by name is honoured, even one that shows nothing.
#   unset, empty      SDL_VIDEODRIVER unset or empty: one line, status 1
#   unreachable       likewise, with DISPLAY naming a server that is not there
#   dummy, offscreen  SDL_VIDEODRIVER names it: runs, prints nothing, and
#                     exits 0 on SIGTERM sent once SDL has started
set -euo pipefail
program=$1
program_file=$(readlink -f "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    echo "--- stdout:" >&2
    cat out >&2
    exit 1
}

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_RENDER_DRIVER=software)

expect_refusal() {
    local status=0
    # The timeout only stops a program that ran on instead of refusing.
    "${no_display[@]}" "$@" timeout 60 "$program" >out || status=$?
    [ "$status" -ne 124 ] || fail "still running after 60 s with no display"
    [ "$status" -eq 1 ] || fail "status $status, not 1"
    # Only standard output is ours: the Wayland client library may complain
    # on standard error before SDL gives up on it.
    [ "$(wc -l <out)" -eq 1 ] || fail "not exactly one line on standard output"
    grep -Eq '^Error in CSDL::Init : .+$' out || fail "not the CSDL::Init failure line"
    # When SDL fell back to an invisible driver, the text is ours and must
    # tell the user what is missing; SDL failing outright words it itself.
    if ! grep -q 'no display found' out; then
        echo "note: SDL itself refused: $(cat out)"
    fi
}

# Whether process $1 is the program by now and catches SIGTERM: SDL_Init
# installs the handler that turns it into a quit request, so from then on
# SIGTERM is a close, not the default death, however slowly a loaded machine
# starts the program. Until it has exec'd, the process is this shell's fork,
# which catches SIGTERM too (for the EXIT trap) and would die of it.
catches_term() {
    local mask
    [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$program_file" ] || return 1
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null)
    [ -n "$mask" ] && (((16#$mask >> (15 - 1)) & 1))
}

expect_run() {
    "${no_display[@]}" SDL_VIDEODRIVER="$1" "$program" >out &
    local pid=$! status=0 deadline=$((SECONDS + 60))
    until catches_term "$pid"; do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; fail "ended by itself"; }
        [ "$SECONDS" -lt "$deadline" ] || fail "SDL did not start within 60 s"
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; fail "ended by itself"; }
    kill -TERM "$pid"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "status $status on SIGTERM, not 0"
    [ ! -s out ] || fail "printed something in a normal run"
}

case $2 in
    unset) expect_refusal ;;
    empty) expect_refusal SDL_VIDEODRIVER= ;;
    unreachable) expect_refusal DISPLAY=:65000 ;;
    dummy | offscreen) expect_run "$2" ;;
    *) echo "unknown case $2" >&2; exit 2 ;;
esac
