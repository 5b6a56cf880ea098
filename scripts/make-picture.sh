#!/usr/bin/env bash
# Makes the README's picture and the program's icons from a real headless run:
# builds in Release, runs the program through SDL's dummy driver saving every
# frame, stops it after frame FRAMES (default 9000) and converts that frame.
#   docs/reaction-diffusion.png                      the whole 400 x 400 window
#   packaging/icons/<size>/reaction-diffusion.png    the grown pattern, square,
#                                                    at every hicolor size that
#                                                    packaging/Packaging.cmake installs
# The model is deterministic, so a rerun gives the same pictures.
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
for size in 16 24 32 48 64 128 256 512; do
    mkdir -p "packaging/icons/${size}x${size}"
    convert "$frame" -gravity center -crop 288x288+0+0 +repage -resize "${size}x${size}" \
        "${png[@]}" "packaging/icons/${size}x${size}/reaction-diffusion.png"
done
echo "Wrote docs/reaction-diffusion.png and packaging/icons/*/reaction-diffusion.png"
