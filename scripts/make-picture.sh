#!/usr/bin/env bash
# Makes the README's picture and the program's icons from a real headless run:
# builds in Release, runs the program through SDL's dummy driver saving every
# frame, stops it after frame FRAMES (default 9000) and converts that frame.
#   docs/reaction-diffusion.png                      the whole 400 x 400 window
#   packaging/icons/<size>/reaction-diffusion.png    the grown pattern, square,
#                                                    at every size of
#                                                    packaging/icons/sizes
#   packaging/icons/WindowIcon.cpp                   the pixels of the 48 x 48
#                                                    one, compiled into the
#                                                    program for its window
# The model is deterministic, so a rerun gives the same files.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/counts.sh
source scripts/lib/packages.sh
source scripts/lib/headless.sh
source scripts/lib/build.sh
frames=${1-9000}
check_count "the frame count" "$frames"
check_count HEADLESS_TIMEOUT "${HEADLESS_TIMEOUT-600}"
job_counts
install_packages "${BUILD_PACKAGES[@]}" "${PICTURE_PACKAGES[@]}"

# The icon the program gives its window: one of the sizes.
window_icon_size=48
mapfile -t sizes <packaging/icons/sizes
for size in "${sizes[@]}"; do
    check_count "a size in packaging/icons/sizes" "$size"
done
[[ " ${sizes[*]} " == *" $window_icon_size "* ]] ||
    { echo "packaging/icons/sizes lacks $window_icon_size, the window's icon" >&2; exit 1; }

# window_icon_source <png> <size>: C++ source that defines kWindowIcon as the
# pixels of the square <png>, ARGB8888 words with straight alpha, as SDL and
# X11's _NET_WM_ICON take them. The build has no PNG decoder, and the arm64
# and Windows builds are cross builds: the pixels come ready-made.
window_icon_source() {
    local png=$1 size=$2
    cat <<EOF
// Made by scripts/make-picture.sh from ${size}x${size}/reaction-diffusion.png:
// rerun the script rather than edit this. ARGB8888 words, row by row from the
// top, alpha not premultiplied.
#include "WindowIcon.h"

namespace {

const std::uint32_t kPixels[$size * $size] = {
EOF
    # Eight pixels a line, each word from the red, green, blue and alpha bytes.
    convert "$png" -depth 8 RGBA:- | od -An -v -t x1 -w32 | awk '{
        line = "   "
        for (i = 1; i <= NF; i += 4) line = line sprintf(" 0x%s%s%s%s,", $(i + 3), $i, $(i + 1), $(i + 2))
        print line
    }'
    cat <<EOF
};

}  // namespace

const WindowIcon kWindowIcon{$size, $size, kPixels};
EOF
}

program=$(build_program)

frames_dir=$(mktemp -d)
trap 'rm -rf "$frames_dir"' EXIT
echo "Running the program headless to frame $frames"
headless_run "$frames_dir" "$frames" "$program"
frame=$(headless_frame "$frames_dir" "$frames")

# No time stamps in the files, or every rerun would change them.
png=(-strip -define png:exclude-chunks=date,time)
convert "$frame" "${png[@]}" docs/reaction-diffusion.png
# By frame 9000 the pattern spans about 280 pixels round the centre of the grid.
for size in "${sizes[@]}"; do
    mkdir -p "packaging/icons/${size}x${size}"
    convert "$frame" -gravity center -crop 288x288+0+0 +repage -resize "${size}x${size}" \
        "${png[@]}" "packaging/icons/${size}x${size}/reaction-diffusion.png"
done
window_icon_source "packaging/icons/${window_icon_size}x${window_icon_size}/reaction-diffusion.png" \
    "$window_icon_size" >packaging/icons/WindowIcon.cpp
echo "Wrote docs/reaction-diffusion.png, packaging/icons/*/reaction-diffusion.png" \
    "and packaging/icons/WindowIcon.cpp"
