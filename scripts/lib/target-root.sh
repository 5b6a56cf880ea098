# Sourced by the cross-build scripts: a root of another architecture's Debian
# packages in a directory of the project's, to build against and to run the
# programs built in it under an emulator. No root privileges are needed and
# the machine's dpkg and apt are left as they are: the packages are fetched
# by a private apt (scripts/lib/private-apt.sh) and unpacked with dpkg -x, never
# installed. Co-installing them as foreign packages would not do either:
# Multi-Arch lock-step makes apt want to upgrade the machine's own libraries
# to the archive's versions first.
#
# target_root_make <dir> <arch> <packages...>
#   Makes <dir>/root from <packages...> of <arch> and everything they depend
#   on (not what they recommend), with the apt state in <dir>/apt. The root
#   also holds a dpkg database, <dir>/root/var/lib/dpkg, that says which
#   package holds each file, as dpkg-shlibdeps needs it. Run again with
#   nothing new in the archive and the root where it was, it leaves the root
#   as it is.

target_root_make() {
    local dir=$1 arch=$2
    shift 2
    local root=$dir/root debs=() list
    list=$(target_root_fetch "$dir/apt" "$arch" "$@") || return 1
    [ -n "$list" ] || { echo "target_root_make: no package to unpack" >&2; return 1; }
    mapfile -t debs <<<"$list"

    # The database names each file by its path inside the root, so a root
    # copied or moved from another directory is made afresh.
    local wanted
    wanted=$(printf '%s\n' "$(realpath -m "$root")" "${debs[@]##*/}")
    if target_root_current "$root" "$wanted"; then
        target_root_merged_usr "$root"
        return 0
    fi
    target_root_remove "$root" || return 1
    mkdir -p "$root"
    local unpacked
    unpacked=$(mktemp -d)
    # Unpacked in any order: no two of Debian's packages ship one file. Each
    # package's file list (as dpkg-deb -X prints it) and control files are
    # kept for the database.
    printf '%s\0' "${debs[@]}" | xargs -0 -n 8 -P "$(nproc)" sh -c '
        root=$0 unpacked=$1
        shift
        for deb; do
            name=${deb##*/}
            dpkg-deb -X "$deb" "$root" >"$unpacked/$name.files" &&
                dpkg-deb -e "$deb" "$unpacked/$name.control" || exit 255
        done' "$root" "$unpacked"
    target_root_merged_usr "$root"
    target_root_relative_links "$root"
    target_root_database "$root" "$arch" "$unpacked" "${debs[@]##*/}"
    rm -rf "$unpacked"
    echo "$wanted" >"$root/.packages"
}

# target_root_current <root> <wanted>
#   Whether <root> was made for <wanted> (what it was made of, and where),
#   as written into its .packages once it was complete.
target_root_current() {
    [ -f "$1/.packages" ] && [ "$(cat "$1/.packages")" = "$2" ]
}

# target_root_remove <root>
#   Removes <root>, but never while anything is mounted under it: a /dev
#   bound into it would take this machine's device files with it. The check
#   reads this process' mount table (octal escapes in it compare as they
#   are); --one-file-system stops at any mount it missed all the same.
target_root_remove() {
    local root
    root=$(realpath -m "$1")
    [ -e "$root" ] || return 0
    if awk -v root="$root" '$5 == root || index($5, root "/") == 1 { found = 1 } END { exit !found }' \
        /proc/self/mountinfo; then
        echo "target_root_remove: something is mounted under $root; not removing it" >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
}

# target_root_fetch <apt-dir> <arch> <packages...>
#   Downloads <packages...> of <arch> and everything they depend on (not what
#   they recommend) into the cache of a private apt in <apt-dir>, and prints
#   the path of each .deb, one a line.
target_root_fetch() {
    local apt arch=$2
    apt=$(realpath -m "$1")
    shift 2
    private_apt_init "$apt" --arch "$arch"
    private_apt "$apt" update -qq
    private_apt "$apt" install -qq -y --download-only --no-install-recommends "$@" >/dev/null
    # The cache may still hold older versions, or packages an earlier run
    # wanted: only those apt would install now.
    local name version deb plan
    plan=$(private_apt "$apt" install -s -qq --no-install-recommends "$@")
    while read -r name version; do
        deb=("$apt/cache/archives/${name}_${version//:/%3a}_"*.deb)
        [ -e "${deb[0]}" ] || { echo "target_root_fetch: $name $version not downloaded" >&2; return 1; }
        echo "${deb[0]}"
    done < <(awk '$1 == "Inst" { print $2, substr($3, 2) }' <<<"$plan")
}

# Debian 13's packages ship everything under usr/; the links to it from
# /bin, /sbin and /lib are the installed system's (base-files makes them),
# and no package here brings them, yet every program's loader is
# /lib/ld-linux-<arch>.so.1. Debian 12's packages still ship those
# directories, which are left as they are.
target_root_merged_usr() {
    local dir
    for dir in bin sbin lib; do
        [ -e "$1/$dir" ] || [ ! -d "$1/usr/$dir" ] || ln -s "usr/$dir" "$1/$dir"
    done
}

# dpkg -x keeps the packages' absolute symbolic links, which lead out of the
# root into this machine's files: usr/lib/<triplet>/libz.so would link the
# host's libz. Each becomes the relative link to the same place in the root.
target_root_relative_links() {
    local root=$1 link target
    while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$root$target")" "$link"
    done < <(find "$root" -type l -lname '/*' -print0)
}

# A dpkg database of the unpacked packages, as installing them would have
# left it: each one's control fields with an installed status, and its file
# list, shlibs and symbols under info/. The file lists name the files where
# they are, inside the root, since that is the path that dpkg-shlibdeps asks
# dpkg-query about.
target_root_database() {
    local root=$1 arch=$2 unpacked=$3
    shift 3
    local admin=$root/var/lib/dpkg deb control name part
    mkdir -p "$admin/info" "$admin/updates"
    : >"$admin/status"
    # The layout of info/ with architectures in the names; without this
    # file dpkg looks for the names without them.
    echo 1 >"$admin/info/format"
    echo "$arch" >"$admin/arch"
    for deb in "$@"; do
        control=$unpacked/$deb.control
        name=$(sed -n 's/^Package: //p' "$control/control")
        # dpkg names the files of a Multi-Arch: same package with its
        # architecture, as one of each architecture may be installed.
        ! grep -qx 'Multi-Arch: same' "$control/control" ||
            name+=":$(sed -n 's/^Architecture: //p' "$control/control")"
        {
            sed '/^Status:/d; 1a Status: install ok installed' "$control/control"
            echo
        } >>"$admin/status"
        awk -v root="$root" '{ sub(/^\.\/?/, ""); sub(/\/$/, ""); print $0 == "" ? root : root "/" $0 }' \
            "$unpacked/$deb.files" >"$admin/info/$name.list"
        for part in shlibs symbols; do
            [ ! -f "$control/$part" ] || cp "$control/$part" "$admin/info/$name.$part"
        done
    done
}
