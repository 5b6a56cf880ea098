# Sourced by the entry points and by scripts/lib/headless.sh: the numbers
# they take from the command line or the environment, checked before anything
# is built or run. A bad one gets one line on standard error and status 1.
# Each check returns rather than exits, so that a function can pass it on; a
# script under set -e stops at it.
#
# check_count <name> <value>
#   A count is a decimal number from 1 up with no sign, blank or leading zero.
#   The shell's arithmetic and printf would take 010 for 8, fail on 08 and
#   turn abc into 0, and a count of 0 waits for a frame that never comes.
#
# check_decimal <name> <value>
#   A positive decimal number: digits with at most one point, which digits
#   follow, no leading zero before another digit, not zero (0.2, .5, 1.5, 3).
#
# job_counts
#   Exports CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL as given, or
#   one job per CPU this process may use when unset, each checked as a count.

check_count() {
    [[ $2 =~ ^[1-9][0-9]*$ ]] && return 0
    echo "$1 must be a whole number from 1 up, without a leading zero, not \"$2\"" >&2
    return 1
}

check_decimal() {
    [[ $2 =~ ^(0|[1-9][0-9]*)?(\.[0-9]+)?$ && $2 =~ [1-9] ]] && return 0
    echo "$1 must be a decimal number above 0, such as 0.2, not \"$2\"" >&2
    return 1
}

job_counts() {
    local cpus
    cpus=$(nproc)
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL-$cpus}
    export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL-$cpus}
    check_count CMAKE_BUILD_PARALLEL_LEVEL "$CMAKE_BUILD_PARALLEL_LEVEL" &&
        check_count CTEST_PARALLEL_LEVEL "$CTEST_PARALLEL_LEVEL"
}
