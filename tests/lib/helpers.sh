# Sourced by the shell tests in tests/, scripts/long-run.sh and
# tests/forwarding_def.sh: what they share, defined once.
#
# fail <message>
#   Prints "FAIL: <message>" on standard error, then each file that the
#   array fail_shows names and that exists, under a "--- <name>:" line, and
#   exits 1 (an EXIT trap still runs: stop there what the test started).
#
# expect_refusal <dir> <what> <command...>
#   Runs <command...> (env and its assignments, then the program) with its
#   standard output in <dir>/out and its standard error in <dir>/err, and
#   fails, the message starting with <what>, unless it ends with status 1
#   within 60 s: the program refused to start. What it printed is the
#   caller's to judge.

fail_shows=()
fail() {
    echo "FAIL: $*" >&2
    local file
    for file in "${fail_shows[@]}"; do
        [ -e "$file" ] || continue
        echo "--- ${file##*/}:" >&2
        cat "$file" >&2 || true
    done
    exit 1
}

expect_refusal() {
    local dir=$1 what=$2 status=0
    shift 2
    # The timeout only stops a program that ran on instead of refusing.
    timeout 60 "$@" >"$dir/out" 2>"$dir/err" || status=$?
    [ "$status" -ne 124 ] || fail "$what: still running after 60 s"
    [ "$status" -eq 1 ] || fail "$what: status $status, not 1"
}
