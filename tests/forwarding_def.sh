#!/usr/bin/env bash
# forwarding_def.sh <objdump> <dll> <renamed-dll> <output.def> <objects...>
# Writes the module-definition file of a DLL that stands in for <dll>: it
# exports the functions of <dll> that the objects define as its own, and
# forwards each of the others to the same name in <renamed-dll>, a copy of
# <dll> under that name. Made from <dll>'s export list at build time, so that
# it follows whatever SDL the build has.
set -euo pipefail
objdump=$1 dll=$2 renamed=${3%.dll} output=$4
shift 4
source "$(dirname "$0")/lib/helpers.sh"

# objdump -p lists the names under "[Ordinal/Name Pointer] Table", one a
# line after its index in brackets, until a blank line: "[<index>] <name>"
# in binutils 2.40 (Debian 12), "[<index>] +base[<ordinal>] <hint> <name>"
# in 2.44 (Debian 13). The name is the last field in both.
exports=$("$objdump" -p "$dll" | awk '
    /^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
    /^$/ { inside = 0 }
    inside && /^\t\[/ { print $NF }')
[ -n "$exports" ] || fail "no exports found in $dll"
# Functions (type 20) with external linkage (class 2) that a section of the
# objects holds: section 0 would be a reference.
defined=$("$objdump" -t "$@" | awk '/\(ty +20\)\(scl +2\)/ && !/\(sec +0\)/ { print $NF }')
own=$(grep -Fxf <(printf '%s\n' "$defined") <<<"$exports") ||
    fail "the objects define none of the exports of $dll"

{
  echo "LIBRARY \"$(basename "$dll")\""
  echo "EXPORTS"
  awk -v renamed="$renamed" 'NR == FNR { own[$0]; next }
      { print "  " $0 ($0 in own ? "" : " = " renamed "." $0) }' <(printf '%s\n' "$own") - <<<"$exports"
} >"$output.tmp"
mv "$output.tmp" "$output"
