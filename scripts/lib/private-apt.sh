# Sourced by the cross-build scripts: apt-get with a state of its own in a
# directory of the project's, for packages of another architecture or for
# source packages. The machine's apt is left as it is: its package lists,
# its cache and its dpkg database are never written, and no root is needed.
# Everything else of the machine's set-up (a proxy, the keyrings, the
# archive's URIs) still applies, as only what must differ is overridden, on
# the command line, where nothing in apt.conf.d can override it back.
#
# private_apt_init <dir> (--arch <arch> | --sources)
#   --arch <arch>  binary packages of <arch> only, resolved against an empty
#                  dpkg status, so that apt wants every dependency and never
#                  touches the machine's own packages
#   --sources      the machine's binary entries turned into deb-src entries,
#                  for apt-get source; apt checks what it fetches against the
#                  signed index as for any package
# private_apt <dir> <apt-get arguments...>

private_apt_init() {
    local dir=$1 mode=$2
    mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
    local options=(
        "Dir::State::Lists=$dir/lists"
        "Dir::Cache=$dir/cache"
    )
    case $mode in
        --arch)
            : >"$dir/status"
            options+=("APT::Architecture=$3" "APT::Architectures=$3" "Dir::State::status=$dir/status")
            ;;
        --sources)
            mkdir -p "$dir/sources.list.d"
            private_apt_source_entries >"$dir/sources.list.d/sources.sources"
            if ! grep -q '^Types:' "$dir/sources.list.d/sources.sources"; then
                echo "private_apt_init: no deb entry found in the machine's apt sources" >&2
                return 1
            fi
            options+=("Dir::Etc::SourceList=/dev/null" "Dir::Etc::SourceParts=$dir/sources.list.d")
            ;;
        *) echo "private_apt_init: unknown mode $mode" >&2; return 2 ;;
    esac
    printf '%s\n' "${options[@]}" >"$dir/options"
}

private_apt() {
    local dir=$1
    shift
    local options=() line
    while IFS= read -r line; do options+=(-o "$line"); done <"$dir/options"
    apt-get "${options[@]}" "$@"
}

# The machine's enabled deb entries as deb822 deb-src stanzas, from both
# forms apt reads: one-line entries (sources.list and *.list, as Debian's
# installer and debootstrap write them) and deb822 files (*.sources, as
# container and cloud images have them). Options such as signed-by carry
# over; without one, apt's default keyrings apply, as they do for the machine.
private_apt_source_entries() {
    local etc=${PRIVATE_APT_ETC:-/etc/apt}
    local files=()
    [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
    local file
    for file in "$etc"/sources.list.d/*.list; do [ -f "$file" ] && files+=("$file"); done
    if [ ${#files[@]} -gt 0 ]; then
        awk '
            /^[[:space:]]*deb[[:space:]]/ {
                sub(/^[[:space:]]*deb[[:space:]]+/, "")
                signed = ""
                if ($0 ~ /^\[/) {
                    opts = substr($0, 2, index($0, "]") - 2)
                    $0 = substr($0, index($0, "]") + 1)
                    n = split(opts, o, /[[:space:]]+/)
                    for (i = 1; i <= n; i++)
                        if (o[i] ~ /^signed-by=/) signed = substr(o[i], 11)
                }
                $1 = $1
                printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $1, $2
                for (i = 3; i <= NF; i++) printf " %s", $i
                printf "\n"
                if (signed != "") printf "Signed-By: %s\n", signed
                printf "\n"
            }' "${files[@]}"
    fi
    for file in "$etc"/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # Stanzas without deb among their Types, or switched off, are left out.
        awk '
            function flush() {
                if (stanza != "" && has_deb && !disabled) printf "%s\n", stanza
                stanza = ""; has_deb = 0; disabled = 0
            }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ {
                n = split($0, t, /[[:space:]]+/)
                for (i = 2; i <= n; i++) if (t[i] == "deb") has_deb = 1
                stanza = stanza "Types: deb-src\n"
                next
            }
            /^Enabled:[[:space:]]*(no|false)/ { disabled = 1 }
            { stanza = stanza $0 "\n" }
            END { flush() }' "$file"
    done
}
