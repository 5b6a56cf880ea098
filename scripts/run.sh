#!/usr/bin/env bash
# Installs what is missing, builds the program in Release (without its tests,
# in build/presets/program) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/build.sh
job_counts
install_packages "${BUILD_PACKAGES[@]}"

program=$(build_program)
exec "$program"
