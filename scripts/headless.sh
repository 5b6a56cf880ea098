# Sourced by the scripts and tests that run the real program without a screen.
#
# headless_run <dir> <frames> <command...>
#   Runs <command...> (the program, or the program behind a wrapper such as
#   valgrind) in <dir> through SDL's dummy video driver, which saves every
#   presented frame there as SDL_window1-<8-digit number>.bmp, counting from 1.
#   Once frame <frames> is on disk it sends SIGTERM and returns the command's
#   exit status. Frames before <frames> are deleted as they are superseded, as
#   each one is some 640 KB and a long run makes tens of thousands.
#   HEADLESS_TIMEOUT (seconds, default 600) bounds the whole run: past it the
#   command is killed and the status is 124.
#
# headless_frame <dir> <number>   prints the path of saved frame <number>.
#
# build_release   builds the program in Release into build/release (from the
#   top of the source tree) and prints the path of the executable.
#
# expect_start <dir> <program>
#   Runs <program> headless in <dir> to frame 3 and fails unless it then
#   exits 0 on SIGTERM: it starts, draws and stops as it should.
#
# fail <message>   prints "FAIL: <message>" on standard error and exits 1.
#
# frame_pixels <bmp>
#   Prints the pixels of a saved frame, one a line as RRGGBB in hex; the
#   program draws A in red and B in blue, so green is always 00.

build_release() {
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
    cmake --build build/release --parallel "$(nproc)" >&2
    echo "$PWD/build/release/app/reaction-diffusion"
}

headless_frame() {
    printf '%s/SDL_window1-%08d.bmp' "$1" "$2"
}

headless_run() {
    local dir=$1 frames=$2
    shift 2
    local deadline=$((SECONDS + ${HEADLESS_TIMEOUT:-600}))
    (
        cd "$dir" &&
            SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
                exec "$@"
    ) &
    local pid=$!
    local target status file
    target=$(headless_frame "$dir" "$frames")
    while kill -0 "$pid" 2>/dev/null; do
        if [ -e "$target" ]; then
            kill -TERM "$pid"
            break
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "headless_run: no frame $frames within ${HEADLESS_TIMEOUT:-600} s; killing $1" >&2
            kill -KILL "$pid"
            wait "$pid"
            return 124
        fi
        # The newest frame may still be being written, and <frames> itself may
        # have arrived since the check above; the zero-padded names sort as
        # their numbers do.
        # One rm for them all: with one a file, the deleting falls behind a
        # program that saves a thousand frames a second on a loaded machine;
        # each pass then finds more to delete, and the frames fill the disk
        # before <frames> is seen.
        local saved=("$dir"/SDL_window1-*.bmp) superseded=()
        for file in "${saved[@]:0:${#saved[@]}-1}"; do
            [[ $file < $target ]] && superseded+=("$file")
        done
        [ ${#superseded[@]} -eq 0 ] || rm -f -- "${superseded[@]}"
        sleep 0.1
    done
    status=0
    wait "$pid" || status=$?
    return "$status"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expect_start() {
    local status=0
    HEADLESS_TIMEOUT=60 headless_run "$1" 3 "$2" || status=$?
    [ "$status" -eq 0 ] || fail "$2 ended with status $status"
}

frame_pixels() {
    # SDL saves the frames as 24-bit BMPs: bytes 10..13 hold the offset of
    # the pixel array, each pixel is blue, green, red, and a 400-pixel row
    # needs no padding.
    local offset
    offset=$(od -An -v -j 10 -N 4 -t u4 "$1" | tr -d ' ')
    od -An -v -j "$offset" -w3 -t x1 "$1" | awk '{ print $3 $2 $1 }'
}
