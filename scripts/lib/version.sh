# Sourced by scripts/arm64.sh and scripts/windows.sh.
#
# project_version <preset>   prints the version of the preset's configured
#   build, as CMake took it from project() in CMakeLists.txt, the one place it
#   is written: the packages are named after it.
project_version() {
    local cache=build/presets/$1/CMakeCache.txt version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache" 2>/dev/null || true)
    [ -n "$version" ] || { echo "project_version: no version in $cache" >&2; return 1; }
    echo "$version"
}
