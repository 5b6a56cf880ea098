# Sourced by scripts/test.sh and scripts/windows.sh.
#
# report_paths <preset>   prints, per instruction-set path, whether its tests ran.
# ctest shows a skipped test's reason only with -V or on failure, and the
# tests of a path this CPU lacks skip: one line per instruction-set path
# says, from the preset's last test run, whether its tests ran or why not.
# The paths are the tests' own names (sim/Isa.h's table), sorted by name: the
# log lists them in the order parallel tests ended.
report_paths() {
    echo "Instruction-set paths tested by the $1 preset:"
    awk '
        /^[0-9]+\/[0-9]+ Test: EachIsa\// {
            n = split($3, part, "/"); isa = part[n]
            if (!(isa in tests)) order[++count] = isa
            tests[isa]++
        }
        skip_line { sub(/.* path skipped: /, ""); reason[isa] = $0; skipped[isa]++ }
        { skip_line = /: Skipped$/ }
        END {
            if (length(tests) == 0) print "  no path tests found"
            for (i = 1; i <= count; i++) {
                isa = order[i]
                if (skipped[isa] == 0) printf "  %-12s ran (%d tests)\n", isa, tests[isa]
                else if (skipped[isa] == tests[isa])
                    printf "  %-12s skipped (%d tests): %s\n", isa, tests[isa], reason[isa]
                else printf "  %-12s ran %d tests, skipped %d: %s\n", isa,
                    tests[isa] - skipped[isa], skipped[isa], reason[isa]
            }
        }' "build/presets/$1/Testing/Temporary/LastTest.log" | sort
}
