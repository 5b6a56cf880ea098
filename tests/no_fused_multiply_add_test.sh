#!/usr/bin/env bash
# Fails if the given object code holds a fused multiply-add of x86 (FMA3,
# FMA4) or Arm (scalar, NEON, SVE). The step tests cannot see one: the step's
# fused products are mostly exact, and the rest differ by one ulp of double
# that the rounding to float nearly always hides. GCC fuses by default on
# aarch64, and on x86 wherever FMA is enabled (-march=native).
# Usage: no_fused_multiply_add_test.sh <objdump> <object or archive>...
set -euo pipefail
objdump=$1
shift
"$objdump" -d --no-show-raw-insn "$@" >/dev/null
fused=$("$objdump" -d --no-show-raw-insn "$@" |
    awk -F'\t' 'NF >= 2 { split($2, word, " "); print word[1] }' |
    grep -E -x 'v?fn?m(add|sub)[a-z0-9]*|fn?ml[as]|fn?m(ad|sb)' | sort | uniq -c || true)
if [ -n "$fused" ]; then
    echo "fused multiply-adds in $*:"
    echo "$fused"
    exit 1
fi
