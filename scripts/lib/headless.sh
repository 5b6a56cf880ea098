# Sourced by the scripts and tests that run the real program without a screen.
#
# headless_run <dir> <frames> <command...>
#   Runs <command...> (the program, or the program behind a wrapper such as
#   valgrind) in <dir> through SDL's dummy video driver, which saves every
#   presented frame there (headless_frame_glob). Once frame <frames> is on
#   disk it sends SIGTERM and returns the command's exit status; a command
#   that ends before that gets a line saying so with its status, and returns
#   that status, or 1 for 0. SIGINT, SIGTERM or SIGHUP to the script during
#   the run ends the command, waits for it, then ends the script (status 128
#   + the signal's number), so the script's cleanup finds nothing still
#   writing. Frames before <frames> are deleted as they are superseded
#   (headless_wait_frame).
#   HEADLESS_TIMEOUT (seconds, default 600) bounds the whole run: past it the
#   command is killed and the status is 124. <frames> and HEADLESS_TIMEOUT
#   must be counts (scripts/lib/counts.sh): otherwise nothing runs and the
#   status is 2.
#
# headless_frame_glob <variable> <number>
#   Sets <variable> to the pattern of the name of saved frame <number>, which
#   is 8 digits (or a pattern of them): SDL_window<id>-<number>.bmp, counting
#   from 1, <id> being the window's: 1 under SDL 2, 2 under SDL 3 and so
#   under sdl2-compat. Into a variable, not printed: see headless_wait_frame.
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
#   starts, draws and stops as it should. It fails through fail, which the
#   caller sources from tests/lib/helpers.sh.
#
# frame_pixels <bmp>
#   Prints the pixels of a saved frame, one a line as RRGGBB in hex; the
#   program draws A in red and B in blue, so green is always 00.

source "$(dirname "${BASH_SOURCE[0]}")/counts.sh"
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

headless_frame_glob() {
    printf -v "$1" 'SDL_window[0-9]*-%s.bmp' "$2"
}

headless_frame() {
    local number glob saved
    printf -v number %08d "$2"
    headless_frame_glob glob "$number"
    saved=("$1"/$glob)
    [ -e "${saved[0]}" ] || { echo "headless_frame: no frame $2 in $1" >&2; return 1; }
    printf '%s' "${saved[0]}"
}

headless_wait_frame() {
    local dir=$1 pid=$3 deadline=$((SECONDS + $4)) target wanted every
    # No command substitution in this loop, which a signal to the script
    # interrupts most likely: a trap that runs while bash parses one fails
    # to parse its own commands ("trap: line 2: unexpected EOF while looking
    # for matching `)'"), and the script then exits without ending the
    # program, which goes on writing frames.
    printf -v target %08d "$2"
    headless_frame_glob wanted "$target"
    headless_frame_glob every '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'
    local saved file superseded
    while :; do
        saved=("$dir"/$wanted)
        [ ! -e "${saved[0]}" ] || return 0
        # The frame may have come just before the end. An ended child that
        # is not yet reaped still answers kill -0.
        if ! process_running "$pid"; then
            saved=("$dir"/$wanted)
            [ -e "${saved[0]}" ] && return 0 || return 1
        fi
        [ "$SECONDS" -lt "$deadline" ] || return 124
        # The newest frame may still be being written; the zero-padded
        # numbers sort as their values do, ahead of the ".bmp".
        saved=("$dir"/$every)
        superseded=()
        for file in "${saved[@]:0:${#saved[@]}-1}"; do
            [[ ${file: -12:8} < $target ]] && superseded+=("$file")
        done
        # One rm for them all: an rm a frame falls behind the program on a
        # busy machine, and the frames it leaves then fill the disk.
        [ ${#superseded[@]} -eq 0 ] || printf '%s\0' "${superseded[@]}" | xargs -0 rm -f
        sleep 0.05
    done
}

headless_run() {
    local dir=$1 frames=$2 timeout=${HEADLESS_TIMEOUT-600}
    shift 2
    # A frame number the shell would misread is a frame that never comes.
    check_count "headless_run's frame count" "$frames" || return 2
    check_count HEADLESS_TIMEOUT "$timeout" || return 2
    local deadline=$((SECONDS + timeout)) caller_traps
    # A signal to the script alone would leave the program writing frames
    # into a directory the script's cleanup then fails to remove.
    caller_traps=$(trap -p INT TERM HUP)
    trap 'headless_stop; exit 129' HUP
    trap 'headless_stop; exit 130' INT
    trap 'headless_stop; exit 143' TERM
    # The death signal ends the program even when the script is killed
    # outright, where no trap runs.
    (
        cd "$dir" &&
            SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
                exec setpriv --pdeathsig KILL "$@"
    ) &
    headless_pid=$!
    local waited=0 status=0
    headless_wait_frame "$dir" "$frames" "$headless_pid" "$timeout" || waited=$?
    case $waited in
        0)
            kill -TERM "$headless_pid" 2>/dev/null || true
            # Ending takes what is left of the timeout at most.
            while process_running "$headless_pid" && [ "$SECONDS" -lt "$deadline" ]; do
                sleep 0.05
            done
            if process_running "$headless_pid"; then
                echo "headless_run: $1 still running $timeout s on, after SIGTERM; killing it" >&2
                kill -KILL "$headless_pid" 2>/dev/null || true
                wait "$headless_pid" || true
                status=124
            else
                wait "$headless_pid" || status=$?
            fi
            ;;
        124)
            echo "headless_run: no frame $frames within $timeout s; killing $1" >&2
            kill -KILL "$headless_pid" 2>/dev/null || true
            wait "$headless_pid" || true
            status=124
            ;;
        *)
            wait "$headless_pid" || status=$?
            echo "headless_run: $1 ended with status $status before frame $frames" >&2
            [ "$status" -ne 0 ] || status=1
            ;;
    esac
    headless_pid=
    trap - INT TERM HUP
    eval "$caller_traps"
    return "$status"
}

# headless_stop: ends the program of a headless_run that a signal cut short,
# and waits for it.
headless_stop() {
    [ -z "${headless_pid-}" ] || end_processes "$headless_pid"
    headless_pid=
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
