#!/usr/bin/env bash
# valgrind_test.sh <program> <suppressions> <case>
# The real program under memcheck for a short run that ends with SIGTERM. It
# must exit 0 with no invalid access and no leak, definite, indirect or
# possible (GL drivers keep interior pointers into uploaded pixels), beyond
# what the suppressions file lets pass for SDL and the GL stack.
#   headless  SDL's dummy driver with the software renderer, to frame 20
#   x11       a real window on a private Xvfb, GL renderer, for 10 frames
#             once the window is up
set -euo pipefail
program=$1
suppressions=$2
source "$(dirname "$0")/../scripts/lib/headless.sh"
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# --keep-debuginfo names the frames of a library SDL has unloaded by the time
# the leaks are listed, so the suppressions can match it by file name.
memcheck=(valgrind --tool=memcheck --error-exitcode=99 --log-file="$work/memcheck.log"
    --leak-check=full --show-leak-kinds=definite,indirect,possible
    --errors-for-leak-kinds=definite,indirect,possible
    --keep-debuginfo=yes --num-callers=30 --suppressions="$suppressions")

status=0
case $3 in
    headless)
        HEADLESS_TIMEOUT=240 headless_run "$work" 20 "${memcheck[@]}" "$program" || status=$?
        ;;
    x11)
        # -displayfd makes Xvfb pick a free display itself, so this can run
        # beside other tests that start their own servers. -noreset: without
        # it the server resets each time its last client leaves, which here
        # is each short-lived poll below, and a reset drops every connection
        # still in its handshake, such as the memchecked program's slow
        # XOpenDisplay (SDL then finds no display, or the write gets SIGPIPE).
        Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
        xvfb=$!
        pid=
        # The program first: gone with its server, it would print Xlib's
        # complaint into a test that has already failed.
        cleanup() {
            [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
            kill "$xvfb" 2>/dev/null || true
            rm -rf "$work"
        }
        for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
        [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
        display=:$(cat "$work/display")
        DISPLAY=$display "${memcheck[@]}" "$program" &
        pid=$!
        # SIGTERM is a close only once SDL has started, which under memcheck
        # takes long on a loaded machine; and memcheck should watch the frame
        # loop go round. So the window must have changed its picture
        # $frames times: only a present changes it, one frame each at least.
        # SDL replaces its first window when it makes the GL renderer, so
        # the counting starts again on a window that has gone.
        frames=10
        deadline=$((SECONDS + 240))
        window= seen=0 last=
        while [ "$seen" -lt "$frames" ]; do
            kill -0 "$pid" 2>/dev/null || break
            if [ "$SECONDS" -ge "$deadline" ]; then
                kill -KILL "$pid"
                echo "FAIL: $seen of $frames frames within 240 s" >&2
                exit 1
            fi
            if [ -n "$window" ] && picture=$(xwd -display "$display" -id "$window" -silent 2>/dev/null | cksum); then
                if [ -n "$last" ] && [ "$picture" != "$last" ]; then seen=$((seen + 1)); fi
                last=$picture
            else
                window=$(xwininfo -display "$display" -name "Reaction/Diffusion" 2>/dev/null |
                    sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\) .*/\1/p') || true
                seen=0 last=
            fi
            sleep 0.1
        done
        if [ "$seen" -lt "$frames" ]; then
            wait "$pid" || status=$?
            cat "$work/memcheck.log" >&2
            echo "FAIL: ended by itself with status $status after $seen frames" >&2
            exit 1
        fi
        kill -TERM "$pid"
        wait "$pid" || status=$?
        ;;
    *) echo "unknown case $3" >&2; exit 2 ;;
esac
if [ "$status" -ne 0 ]; then
    cat "$work/memcheck.log" >&2
    echo "FAIL: status $status (99: memcheck found errors)" >&2
    exit 1
fi
