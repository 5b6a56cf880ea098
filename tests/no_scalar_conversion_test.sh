#!/usr/bin/env bash
# Fails if the given members of an archive (the step paths' objects) hold a
# scalar conversion between float and double, of x86 (cvtss2sd, cvtsd2ss and
# their VEX forms) or Arm (fcvt). Every conversion of the step's hot loop
# converts whole vectors; a scalar one means the compiler split a vector
# conversion into lanes, which the step tests cannot see: the bits are the
# same, only slower. GCC 12 does that to the generic two-lane conversions on
# both x86 and 64-bit Arm.
# Usage: no_scalar_conversion_test.sh <objdump> <archive> <member>...
set -euo pipefail
objdump=$1 archive=$2
shift 2
[ "$#" -gt 0 ] || { echo "no members to search in $archive"; exit 1; }
listing=$("$objdump" -d --no-show-raw-insn "$archive")
status=0
for member in "$@"; do
    # objdump heads each member's listing with "<member>:     file format ...",
    # llvm-objdump with "<archive>(<member>):".
    found=$(awk -v member="$member" -F'\t' '
        /file format/ {
            inside = index($0, member ":") == 1 || index($0, "(" member "):") > 0
            seen = seen || inside
            next
        }
        inside && NF >= 2 { split($2, word, " "); print word[1] }
        END { if (!seen) print "MISSING" }' <<<"$listing")
    if grep -q -x MISSING <<<"$found"; then
        echo "$member: not in $archive"
        status=1
        continue
    fi
    scalar=$(grep -E -x 'v?cvts[sd]2s[sd]|fcvt' <<<"$found" | sort | uniq -c || true)
    if [ -n "$scalar" ]; then
        echo "scalar conversions in $member:"
        echo "$scalar"
        status=1
    fi
done
exit $status
