# Sourced by the entry points that build what they run, so that no two of them
# build the same thing in trees of their own. Run from the top of the source
# tree; cmake's output goes to standard error, leaving standard output to the
# caller.
#
# build_preset <preset> [<target>...]
#   Configures the tree of configure preset <preset> of CMakePresets.json,
#   build/presets/<preset>, and builds <target>... in it, or everything, with
#   CMAKE_BUILD_PARALLEL_LEVEL jobs (one per CPU when unset).
#
# build_program
#   Builds the program alone, in Release and without the tests, which need
#   packages that running it does not (preset program), and prints the path
#   of the executable.

source "$(dirname "${BASH_SOURCE[0]}")/counts.sh"

build_preset() {
    local preset=$1
    shift
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    job_counts || return
    cmake --preset "$preset" >&2 || return
    cmake --build --preset "$preset" "${targets[@]}" >&2
}

build_program() {
    build_preset program || return
    echo "$PWD/build/presets/program/app/reaction-diffusion"
}
