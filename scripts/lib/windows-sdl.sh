# Sourced by scripts/windows.sh and the Windows reproducibility test.
#
# build_windows_sdl <dir>
#   Cross-builds SDL2 for 64-bit Windows from Debian's source package of the
#   version the Linux build uses (libsdl2-dev's), and installs it into
#   <dir>/prefix: bin/SDL2.dll, the import and SDL2main libraries, headers and
#   CMake package. Fetched with apt-get source through a private apt state in
#   <dir>/apt, so apt checks it against the signed index and the machine's apt
#   is left as it is. A prefix already built from that version, by this
#   script as it is now, is reused.
#   Built with -ffile-prefix-map, so that the DLL is the same bytes wherever
#   <dir> is.

build_windows_sdl() {
    local dir version
    dir=$(realpath -m "$1")
    version=$(dpkg-query -W -f='${Version}' libsdl2-dev)
    # A change to how it is built here counts as a new version too.
    local stamp
    stamp="$version $(sha256sum <"${BASH_SOURCE[0]}" | cut -d' ' -f1)"
    if [ -e "$dir/prefix/bin/SDL2.dll" ] && [ "$(cat "$dir/version" 2>/dev/null)" = "$stamp" ]; then
        return 0
    fi
    local lib top
    lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    top=$(cd "$lib/../.." && pwd)
    source "$lib/private-apt.sh"
    rm -rf "$dir"
    mkdir -p "$dir/source"
    private_apt_init "$dir/apt" --sources
    private_apt "$dir/apt" update -qq
    # apt-get source unpacks (dpkg-source -x) into the working directory.
    (cd "$dir/source" && private_apt "$dir/apt" source -qq "libsdl2=$version")
    local source
    source=$(find "$dir/source" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*')
    [ -f "$source/CMakeLists.txt" ] || { echo "build_windows_sdl: no SDL source in $dir/source" >&2; return 1; }
    # SDL_assert_release keeps __FILE__ in the DLL: the map makes it relative.
    cmake -S "$source" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/x86_64-w64-mingw32.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir/prefix" \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$dir/=" \
        -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp
    cmake --build "$dir/build"
    # ld stamps the export table with the time it runs unless told not to;
    # strip stamps the PE header with that time, or with SOURCE_DATE_EPOCH:
    # the source package's own date, as Debian builds it.
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/debian/changelog" -STimestamp) \
        cmake --install "$dir/build" --strip
    # Written last: a build cut short is redone next time.
    echo "$stamp" >"$dir/version"
}
