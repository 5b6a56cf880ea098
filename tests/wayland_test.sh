#!/usr/bin/env bash
# wayland_test.sh <case> <command...>
# The real program as a native Wayland client: with only WAYLAND_DISPLAY set,
# SDL takes its wayland driver.
#   window          under a headless sway of its own: an xdg_shell window with
#                   the title, the app_id of the desktop entry and 400x400,
#                   showing red with blue in the centre; the compositor's
#                   close ends it with status 0 and nothing printed
#   window_without_runtime_dir
#                   the same with no XDG_RUNTIME_DIR, which a path in
#                   WAYLAND_DISPLAY does without: Wayland is still the driver
#   window_over_socket
#                   the same handed a connected socket in WAYLAND_SOCKET, as a
#                   compositor starts a client of its own, with neither
#                   WAYLAND_DISPLAY nor XDG_RUNTIME_DIR; under sdl2-compat
#                   (RD_TEST_SDL=sdl2-compat), which cannot take a socket so
#                   handed over, the no-display line and status 1
#   no_compositor   SDL_VIDEODRIVER=wayland with no compositor to reach: SDL's
#                   own refusal, status 1
#   unreachable     WAYLAND_DISPLAY names no compositor, as a path, or as a
#                   name with XDG_RUNTIME_DIR an empty directory, unset, empty
#                   or not a path: the program's own no-display line, status 1
# Every refusal prints nothing on standard error: libwayland's own line, where
# it is asked to connect with nowhere to look, must not come.
set -euo pipefail
case=$1
shift
# The program, behind the emulator that runs this build's programs, if any.
program=("$@")
source "$(dirname "$0")/lib/helpers.sh"
# Not under build/ nor TMPDIR: when root, sway runs as nobody, who cannot
# reach into a 0700 home such as /root where the clone may live.
work=$(mktemp -d /tmp/rd-wayland.XXXXXX)
sway_pid=
cleanup() {
    if [ -n "$sway_pid" ]; then
        kill "$sway_pid" 2>/dev/null || true
        wait "$sway_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail_shows=("$work/out" "$work/err" "$work/sway.log")

# None of the display variables of the caller: DISPLAY would make SDL take
# X11 first. The program's runtime directory is a private, empty one.
mkdir -m 700 "$work/client-runtime"
program_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER
    -u SDL_RENDER_DRIVER XDG_RUNTIME_DIR="$work/client-runtime")

# refuses_with <line> <env arguments...>: exactly that line, nothing on
# standard error, status 1.
refuses_with() {
    local line=$1
    shift
    expect_refusal "$work" "$case $*" "${program_env[@]}" "$@" "${program[@]}"
    [ "$(cat "$work/out")" = "$line" ] || fail "$case $*: not the line: $line"
    [ ! -s "$work/err" ] || fail "$case $*: something on standard error"
}

# Headless sway with a private configuration: every window floats, so that it
# keeps its own size instead of being tiled over the whole output; no bar,
# no Xwayland.
start_sway() {
    mkdir -m 700 "$work/runtime"
    cat >"$work/config" <<'EOF'
for_window [app_id=".*"] floating enable
xwayland disable
EOF
    local as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        # sway refuses to run as root.
        chown -R nobody:nogroup "$work"
        as_user=(--reuid=nobody --regid=nogroup --clear-groups)
    fi
    # The death signal stops sway even when this script is killed outright.
    setpriv "${as_user[@]}" --pdeathsig TERM \
        env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work/runtime" \
        SWAYSOCK="$work/runtime/ipc.sock" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman sway -c "$work/config" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    # sway serves its IPC only from its event loop, after it has made its
    # Wayland socket and started the backend: an output in the answer means
    # clients can come.
    local deadline=$((SECONDS + 60))
    until [ "$(ipc -t get_outputs 2>/dev/null | jq 'map(select(.active)) | length')" = 1 ]; do
        kill -0 "$sway_pid" 2>/dev/null || fail "sway ended"
        [ "$SECONDS" -lt "$deadline" ] || fail "sway did not answer within 60 s"
        sleep 0.05
    done
    local socket
    wayland_display=
    for socket in "$work"/runtime/wayland-*; do
        if [ -S "$socket" ]; then wayland_display=$socket; fi
    done
    [ -n "$wayland_display" ] || fail "no Wayland socket in sway's runtime directory"
}

ipc() { swaymsg -s "$work/runtime/ipc.sock" "$@"; }

# The program's node in sway's tree, as JSON; nothing while it has none.
window_node() {
    ipc -t get_tree | jq -c --argjson pid "$1" \
        '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid == $pid)] | first // empty'
}

# Whether the window's picture, 400x400 pixels from "x,y" on the output, is the
# simulation's: never any green, red in the corners (A = 1, B = 0 there for
# thousands of frames) and blue over red somewhere in the centre. The first
# frame fails this (its seed is magenta, red and blue alike); the later ones
# pass (seen on every frame to the 60th and every 250th to the 100000th).
shows_simulation() {
    WAYLAND_DISPLAY=$wayland_display grim -t ppm -g "$1 400x400" "$work/shot.ppm" 2>/dev/null ||
        return 1
    # 480000 bytes of pixels, after the header.
    tail -c 480000 "$work/shot.ppm" | od -An -v -t u1 -w3 | awk '
        { i = NR - 1; x = i % 400; y = int(i / 400); r = $1; g = $2; b = $3 }
        g != 0 { green = 1 }
        (x == 0 || x == 399) && (y == 0 || y == 399) && r <= b { dull = 1 }
        x >= 150 && x < 250 && y >= 150 && y < 250 && b > r { blue = 1 }
        END { exit !(NR == 160000 && !green && !dull && blue) }'
}

# Runs the command after its first argument, a Wayland socket, with a
# connection to that socket on a descriptor that WAYLAND_SOCKET names, as a
# compositor hands one to a client it starts. The descriptor must survive
# the exec: Perl marks every descriptor above $^F close-on-exec.
# shellcheck disable=SC2016 # Perl's variables
hand_socket=(perl -MSocket -e '
    $^F = 1000;
    socket(my $socket, AF_UNIX, SOCK_STREAM, 0) or die "socket: $!\n";
    connect($socket, pack_sockaddr_un(shift)) or die "connect: $!\n";
    $ENV{WAYLAND_SOCKET} = fileno($socket);
    exec { $ARGV[0] } @ARGV or die "exec $ARGV[0]: $!\n";')

# window_case path [<env arguments>...]: the window, WAYLAND_DISPLAY the path
#   of sway's socket, started with those changes to the environment on top.
# window_case socket: the window, handed a connection to that socket instead,
#   with no WAYLAND_DISPLAY and no XDG_RUNTIME_DIR.
window_case() {
    local connect=$1
    shift
    start_sway
    local launch
    case $connect in
        # A path in WAYLAND_DISPLAY needs no runtime directory of sway's.
        path) launch=(env WAYLAND_DISPLAY="$wayland_display" env "$@") ;;
        socket) launch=(env -u XDG_RUNTIME_DIR "${hand_socket[@]}" "$wayland_display") ;;
    esac
    "${program_env[@]}" "${launch[@]}" "${program[@]}" >"$work/out" 2>"$work/err" &
    local pid=$! node= size= deadline=$((SECONDS + 60))
    # A client slow to answer sway's first configure may show another size
    # for a moment: the size is waited for, and only its absence fails.
    until [ "$size" = 400x400 ]; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window came"
        [ "$SECONDS" -lt "$deadline" ] || fail "no 400x400 window within 60 s${size:+ (it is $size)}"
        sleep 0.05
        node=$(window_node "$pid") || fail "sway's IPC did not answer"
        size=$(jq -r '"\(.window_rect.width)x\(.window_rect.height)"' <<<"$node")
    done
    local title app_id shell
    title=$(jq -r .name <<<"$node")
    app_id=$(jq -r .app_id <<<"$node")
    shell=$(jq -r .shell <<<"$node")
    [ "$title" = "Reaction/Diffusion" ] || fail "title '$title'"
    # The desktop entry's name: desktops find the icon and the name by it.
    [ "$app_id" = "reaction-diffusion" ] || fail "app_id '$app_id'"
    [ "$shell" = "xdg_shell" ] || fail "shell '$shell', not a native xdg_shell window"

    # Where the window's content is on the output, asked anew each time as
    # sway may yet move it.
    local position
    while :; do
        position=$(window_node "$pid" |
            jq -r '"\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y)"') ||
            fail "sway's IPC did not answer"
        shows_simulation "$position" && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before it drew"
        [ "$SECONDS" -lt "$deadline" ] || fail "the window did not show the simulation within 60 s"
        sleep 0.05
    done

    # What a click on the title bar's close button does: xdg_toplevel.close.
    ipc "[pid=$pid] kill" >/dev/null || fail "sway did not take the close"
    local status=0
    deadline=$((SECONDS + 60))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || { kill -KILL "$pid"; fail "still running 60 s after the close"; }
        sleep 0.05
    done
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "status $status after the close, not 0"
    [ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "printed something in a normal run"
}

no_display_line="Error in CSDL::Init : no reachable display server: run it in a desktop session or point DISPLAY or WAYLAND_DISPLAY at a running one"
case $case in
    window) window_case path ;;
    window_without_runtime_dir) window_case path -u XDG_RUNTIME_DIR ;;
    window_over_socket)
        if [ "${RD_TEST_SDL-}" = sdl2-compat ]; then
            # SDL 3 connects once to see whether Wayland is there, then again
            # for real, and libwayland hands a WAYLAND_SOCKET over only once:
            # the second connection finds no socket, libwayland says so on
            # standard error, and the program refuses as with no display.
            start_sway
            expect_refusal "$work" "$case" "${program_env[@]}" env -u XDG_RUNTIME_DIR \
                "${hand_socket[@]}" "$wayland_display" "${program[@]}"
            [ "$(cat "$work/out")" = "$no_display_line" ] || fail "$case: not the line: $no_display_line"
            [ "$(cat "$work/err")" = "error: XDG_RUNTIME_DIR is invalid or not set in the environment." ] ||
                fail "$case: not libwayland's line alone on standard error"
        else
            window_case socket
        fi ;;
    no_compositor)
        refuses_with "Error in CSDL::Init : wayland not available" SDL_VIDEODRIVER=wayland ;;
    unreachable)
        refuses_with "$no_display_line" WAYLAND_DISPLAY="$work/client-runtime/wayland-0"
        # A name is looked for in the runtime directory, which libwayland
        # refuses when it is unset or not a path.
        for runtime in "$work/client-runtime" unset "" client-runtime; do
            runtime_env=(XDG_RUNTIME_DIR="$runtime")
            [ "$runtime" != unset ] || runtime_env=(env -u XDG_RUNTIME_DIR)
            refuses_with "$no_display_line" WAYLAND_DISPLAY=wayland-0 "${runtime_env[@]}"
        done ;;
    *) echo "unknown case $case" >&2; exit 2 ;;
esac
