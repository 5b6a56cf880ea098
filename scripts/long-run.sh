#!/usr/bin/env bash
# long-run.sh [frames] [program]
# Runs the program headless for FRAMES frames (default 30000), stops it with
# SIGTERM and checks that it exited 0 and that its last frame still shows a
# finite field. Without PROGRAM it installs what is missing and builds the
# Release program first (scripts/lib/build.sh). HEADLESS_TIMEOUT (seconds,
# default 1800) bounds the run.
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "$0")/.."
source scripts/lib/counts.sh
source scripts/lib/headless.sh
source tests/lib/helpers.sh
frames=${1-30000}
HEADLESS_TIMEOUT=${HEADLESS_TIMEOUT-1800}
check_count "the frame count" "$frames"
check_count HEADLESS_TIMEOUT "$HEADLESS_TIMEOUT"
if [ $# -ge 2 ]; then
    # The program runs in the frames' directory: a relative path would not
    # lead to it from there.
    program=$(cd "$caller_dir" && realpath -m -- "$2")
    if [ ! -f "$program" ] || [ ! -x "$program" ]; then
        echo "long-run.sh: \"$2\" is not an executable file" >&2
        exit 1
    fi
else
    source scripts/lib/packages.sh
    source scripts/lib/build.sh
    job_counts
    install_packages "${BUILD_PACKAGES[@]}"
    program=$(build_program)
fi

frames_dir=$(mktemp -d)
trap 'rm -rf "$frames_dir"' EXIT
echo "Running the program headless to frame $frames"
status=0
headless_run "$frames_dir" "$frames" "$program" || status=$?
# Short of the frame headless_run has said why.
[ -e "$(headless_frame "$frames_dir" "$frames")" ] || exit "$status"
[ "$status" -eq 0 ] || fail "status $status on SIGTERM, not 0"

# A NaN or an infinity in either chemical draws as 0 in both red and blue,
# and one spreads to the whole grid within a few hundred steps. A finite
# field never draws black: A stays well above 0 wherever B is low.
pixels=$(frame_pixels "$(headless_frame "$frames_dir" "$frames")")
[ "$(wc -l <<<"$pixels")" -eq 160000 ] || fail "frame $frames is not 400 x 400"
black=$(grep -c '^000000$' <<<"$pixels" || true)
[ "$black" -eq 0 ] || fail "$black black pixels in frame $frames: the field is no longer finite"
# And the pattern has not died out: blue at a quarter or more somewhere.
blue=$(grep -c '^..00[4-9a-f].$' <<<"$pixels" || true)
[ "$blue" -gt 0 ] || fail "no B left in frame $frames"
echo "Frame $frames: status 0, no black pixel, $blue pixels with B at a quarter or more"
