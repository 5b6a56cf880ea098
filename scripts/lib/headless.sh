# Sourced by the scripts and tests that run the real program without a screen.
#
# headless_run <dir> <frames> <command...>
#   Runs <command...> (the program, or the program behind a wrapper such as
#   valgrind) in <dir> through SDL's dummy video driver, which saves every
#   presented frame there (headless_frame_glob). Once frame <frames> is on
#   disk it sends SIGTERM and returns the command's exit status. Frames
#   before <frames> are deleted as they are superseded (headless_wait_frame).
#   HEADLESS_TIMEOUT (seconds, default 600) bounds the whole run: past it the
#   command is killed and the status is 124. <frames> and HEADLESS_TIMEOUT
#   must be counts (scripts/lib/counts.sh): otherwise nothing runs and the
#   status is 2.
#
# headless_frame_glob <number>
#   The pattern of the name of saved frame <number>, which is 8 digits (or a
#   pattern of them): SDL_window<id>-<number>.bmp, counting from 1, <id>
#   being the window's: 1 under SDL 2, 2 under SDL 3 and so under
#   sdl2-compat.
#
# headless_frame <dir> <number>
#   Prints the path of saved frame <number>; fails when there is none.
#
# headless_wait_frame <dir> <number> <pid> <seconds>
#   Waits until saved frame <number> is in <dir> while process <pid> runs, at
#   most <seconds>: status 0 once it is there, 1 if <pid> ended first, 124
#   when the time is up. Meanwhile it deletes the frames before <number> as
#   they are superseded, as each one is a 480,054-byte BMP (400 x 400 pixels
#   of 3 bytes, and a 54-byte header) and a long run makes tens of thousands.
#
# expect_start <dir> <command...>
#   Runs <command...> (the program, or an emulator and the program) headless
#   in <dir> to frame 3 and fails unless it then exits 0 on SIGTERM: it
#   starts, draws and stops as it should.
#
# fail <message>   prints "FAIL: <message>" on standard error and exits 1.
#
# frame_pixels <bmp>
#   Prints the pixels of a saved frame, one a line as RRGGBB in hex; the
#   program draws A in red and B in blue, so green is always 00.

source "$(dirname "${BASH_SOURCE[0]}")/counts.sh"

headless_frame_glob() {
    printf 'SDL_window[0-9]*-%s.bmp' "$1"
}

headless_frame() {
    local saved
    saved=("$1"/$(headless_frame_glob "$(printf %08d "$2")"))
    [ -e "${saved[0]}" ] || { echo "headless_frame: no frame $2 in $1" >&2; return 1; }
    printf '%s' "${saved[0]}"
}

headless_wait_frame() {
    local dir=$1 pid=$3 deadline=$((SECONDS + $4)) target
    target=$(printf %08d "$2")
    local saved file superseded
    while :; do
        saved=("$dir"/$(headless_frame_glob "$target"))
        [ ! -e "${saved[0]}" ] || return 0
        # The frame may have come just before the end.
        if ! kill -0 "$pid" 2>/dev/null; then
            saved=("$dir"/$(headless_frame_glob "$target"))
            [ -e "${saved[0]}" ] && return 0 || return 1
        fi
        [ "$SECONDS" -lt "$deadline" ] || return 124
        # The newest frame may still be being written; the zero-padded
        # numbers sort as their values do, ahead of the ".bmp".
        saved=("$dir"/$(headless_frame_glob '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'))
        superseded=()
        for file in "${saved[@]:0:${#saved[@]}-1}"; do
            [[ ${file: -12:8} < $target ]] && superseded+=("$file")
        done
        # One rm for them all: an rm a frame falls behind the program on a
        # busy machine, and the frames it leaves then fill the disk.
        [ ${#superseded[@]} -eq 0 ] || printf '%s\0' "${superseded[@]}" | xargs -0 rm -f
        sleep 0.1
    done
}

headless_run() {
    local dir=$1 frames=$2 timeout=${HEADLESS_TIMEOUT-600}
    shift 2
    # A frame number the shell would misread is a frame that never comes.
    check_count "headless_run's frame count" "$frames" || return 2
    check_count HEADLESS_TIMEOUT "$timeout" || return 2
    (
        cd "$dir" &&
            SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
                exec "$@"
    ) &
    local pid=$! waited=0 status=0
    headless_wait_frame "$dir" "$frames" "$pid" "$timeout" || waited=$?
    case $waited in
        0) kill -TERM "$pid" ;;
        124)
            echo "headless_run: no frame $frames within $timeout s; killing $1" >&2
            kill -KILL "$pid"
            wait "$pid"
            return 124
            ;;
    esac
    wait "$pid" || status=$?
    return "$status"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expect_start() {
    local dir=$1 status=0
    shift
    HEADLESS_TIMEOUT=60 headless_run "$dir" 3 "$@" || status=$?
    [ "$status" -eq 0 ] || fail "$* ended with status $status"
}

frame_pixels() {
    # SDL saves the frames as 24-bit BMPs: bytes 10..13 hold the offset of
    # the pixel array, each pixel is blue, green, red, and a 400-pixel row
    # needs no padding.
    local offset
    offset=$(od -An -v -j 10 -N 4 -t u4 "$1" | tr -d ' ')
    od -An -v -j "$offset" -w3 -t x1 "$1" | awk '{ print $3 $2 $1 }'
}
