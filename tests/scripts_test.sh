#!/usr/bin/env bash
# scripts_test.sh <case> <source-dir>
# The scripts in scripts/, as a user starts them.
#   counts.<entry>  every count <entry> takes (an entry point of scripts/, or
#                   headless_run): each bad value stops it with one line that
#                   names the count and the value, and a non-zero status,
#                   before anything is installed, built or run; a good value
#                   gets past the checks.
#   headless_frames headless_run against a stand-in for SDL's dummy driver
#                   that saves frames under SDL 2's name and under SDL 3's
#                   and will not save the next while the one before the last
#                   is still there: it reaches its frame, keeping no
#                   superseded one, or times out and fails.
#   layout          the rule for modes and shebangs: what is run starts with
#                   #!/usr/bin/env bash, is executable and sets -euo pipefail;
#                   what is only sourced (scripts/lib) has no shebang, is not
#                   executable and first says who sources it.
#
# The entry points run from a copy of scripts/ (and the list of icon sizes)
# alone, with cmake, ctest,
# apt-get and sudo replaced by stubs that note they were called and fail, and
# a fake program that notes it ran and exits: a check that let a bad value
# through is seen at once, and cannot build, install or run for long.
set -euo pipefail
case=$1
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "$case" = layout ]; then
    cd "$source_dir"
    for file in scripts/*.sh tests/*.sh .ci/run; do
        [ "$(head -n1 "$file")" = '#!/usr/bin/env bash' ] || fail "$file is run: its first line must be #!/usr/bin/env bash"
        [ -x "$file" ] || fail "$file is run: it must be executable (mode 755)"
        grep -qx 'set -euo pipefail' "$file" || fail "$file is run: it must set -euo pipefail"
    done
    for file in scripts/lib/*; do
        [[ $file == *.sh ]] || fail "$file: scripts/lib holds only sourced shell scripts"
        [[ $(head -n1 "$file") == "# Sourced by "* ]] || fail "$file is only sourced: its first line must say by whom"
        [ ! -x "$file" ] || fail "$file is only sourced: it must not be executable (mode 644)"
    done
    exit 0
fi

tree=$work/tree
mkdir "$tree"
cp -a "$source_dir/scripts" "$tree/"
# make-picture.sh reads the one list of icon sizes before it builds.
mkdir -p "$tree/packaging/icons"
cp "$source_dir/packaging/icons/sizes" "$tree/packaging/icons/"
ran=$work/ran
mkdir "$work/bin"
for tool in cmake ctest apt-get sudo; do
    printf '#!/usr/bin/env bash\necho %s >>"%s"\nexit 1\n' "$tool" "$ran" >"$work/bin/$tool"
done
printf '#!/usr/bin/env bash\necho program >>"%s"\n' "$ran" >"$work/program"
chmod +x "$work/bin"/* "$work/program"
export PATH=$work/bin:$PATH
# The caller's settings of the counts under test are not this test's.
unset HEADLESS_TIMEOUT BENCH_ROUNDS BENCH_MIN_TIME CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

bad_counts=(0 abc 08 010 -1 "" 1.5 " 3" "3 " +3 1e3)
bad_decimals=(0 0.0 abc -1 "" " 0.2" 0.2s .5 1. 00.5 "1,5" 1e3)

# expect_refused <name> <value> <command...>: <command...> fails with one
# line naming <name> and "<value>", having called no stub or program.
expect_refused() {
    local name=$1 value=$2 status=0
    shift 2
    rm -f "$ran"
    "$@" >"$work/out" 2>&1 </dev/null || status=$?
    local what="$name=\"$value\": $*"
    [ "$status" -ne 0 ] || fail "$what: status 0"
    [ ! -e "$ran" ] || fail "$what: ran $(paste -sd' ' "$ran") before refusing"
    [ ! -e "$tree/build" ] || fail "$what: made $tree/build before refusing"
    [ "$(wc -l <"$work/out")" -eq 1 ] || { cat "$work/out" >&2; fail "$what: not one line"; }
    if ! grep -qF "$name" "$work/out" || ! grep -qF "\"$value\"" "$work/out"; then
        cat "$work/out" >&2
        fail "$what: the line names not both the count and the value"
    fi
}

# expect_accepted <command...>: <command...> gets past its checks, as far as a
# stub or the fake program.
expect_accepted() {
    rm -f "$ran"
    "$@" >"$work/out" 2>&1 </dev/null || true
    [ -e "$ran" ] || { cat "$work/out" >&2; fail "a good value refused: $*"; }
    # What it set up on the way, for the next bad value to be judged alone.
    rm -rf "$tree/build"
}

# refuse_counts <name> <argument index or variable> <script> <arguments...>
#   Each bad count as the script's argument at that index (1 up), or as that
#   environment variable, then a good one.
refuse_counts() {
    local name=$1 where=$2 script=$3
    shift 3
    local value
    for value in "${bad_counts[@]}" good; do
        local arguments=("$@") environment=()
        local given=$value
        [ "$value" != good ] || given=2
        if [[ $where =~ ^[0-9]+$ ]]; then
            arguments[where - 1]=$given
        else
            environment=("$where=$given")
        fi
        local command=(env "${environment[@]}" bash "$tree/scripts/$script" "${arguments[@]}")
        if [ "$value" = good ]; then
            expect_accepted "${command[@]}"
        else
            expect_refused "$name" "$value" "${command[@]}"
        fi
    done
}

# The job counts that every building entry point honours.
refuse_job_counts() {
    refuse_counts CMAKE_BUILD_PARALLEL_LEVEL CMAKE_BUILD_PARALLEL_LEVEL "$1"
    refuse_counts CTEST_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL "$1"
}

case $case in
    counts.headless_run)
        source "$tree/scripts/lib/headless.sh"
        mkdir "$work/frames"
        for value in "${bad_counts[@]}"; do
            expect_refused "frame count" "$value" headless_run "$work/frames" "$value" "$work/program"
            # shellcheck disable=SC2016 # the inner shell expands them
            expect_refused HEADLESS_TIMEOUT "$value" \
                env HEADLESS_TIMEOUT="$value" bash -c 'source "$1"; shift; headless_run "$@"' _ \
                "$tree/scripts/lib/headless.sh" "$work/frames" 1 "$work/program"
        done
        # The fake program exits before any frame: its own status comes back.
        rm -f "$ran"
        HEADLESS_TIMEOUT=60 headless_run "$work/frames" 1 "$work/program" || fail "headless_run refused good counts"
        [ -e "$ran" ] || fail "headless_run did not run the program"
        ;;
    headless_frames)
        source "$tree/scripts/lib/headless.sh"
        # shellcheck disable=SC2016 # the stand-in expands them
        printf '%s\n' '#!/usr/bin/env bash' 'trap "exit 0" TERM' \
            'frame() { printf "SDL_window%s-%08d.bmp" "$1" "$2"; }' \
            'for ((k = 1; ; k++)); do' \
            '    : >"$(frame "$1" "$k")"' \
            '    while [ "$k" -gt 1 ] && [ -e "$(frame "$1" $((k - 1)))" ]; do sleep 0.01; done' \
            'done' >"$work/driver"
        chmod +x "$work/driver"
        for id in 1 2; do
            frames=$work/frames-$id
            mkdir "$frames"
            status=0
            HEADLESS_TIMEOUT=120 headless_run "$frames" 20 "$work/driver" "$id" || status=$?
            [ "$status" -eq 0 ] || fail "window $id: headless_run ended with status $status"
            saved=$(headless_frame "$frames" 20) || fail "window $id: no frame 20"
            [ "$(basename "$saved")" = "SDL_window$id-00000020.bmp" ] || fail "window $id: frame 20 is $saved"
            # Frame 19 stays: the stand-in waits for it to go before saving 21.
            left=$(cd "$frames" && echo *)
            [ "$left" = "SDL_window$id-00000019.bmp SDL_window$id-00000020.bmp" ] ||
                fail "window $id: left $left"
        done
        ;;
    counts.long-run)
        refuse_counts "frame count" 1 long-run.sh 1 "$work/program"
        refuse_counts HEADLESS_TIMEOUT HEADLESS_TIMEOUT long-run.sh 1 "$work/program"
        # Without a program it builds one: the count is checked before that.
        refuse_counts "frame count" 1 long-run.sh 1
        refuse_job_counts long-run.sh
        ;;
    counts.make-picture)
        refuse_counts "frame count" 1 make-picture.sh 1
        refuse_counts HEADLESS_TIMEOUT HEADLESS_TIMEOUT make-picture.sh
        refuse_job_counts make-picture.sh
        ;;
    counts.repeat-e2e)
        refuse_counts RUNS 1 repeat-e2e.sh 1
        refuse_counts WORKERS 2 repeat-e2e.sh 1 1
        refuse_counts JOBS 3 repeat-e2e.sh 1 1 1
        refuse_job_counts repeat-e2e.sh
        ;;
    counts.bench)
        refuse_counts BENCH_ROUNDS BENCH_ROUNDS bench.sh
        for value in "${bad_decimals[@]}"; do
            expect_refused BENCH_MIN_TIME "$value" env BENCH_MIN_TIME="$value" bash "$tree/scripts/bench.sh"
        done
        for value in 0.2 0.01 1.5 3 10; do
            expect_accepted env BENCH_MIN_TIME="$value" bash "$tree/scripts/bench.sh"
        done
        refuse_job_counts bench.sh
        ;;
    counts.run | counts.test | counts.arm64 | counts.windows)
        refuse_job_counts "${case#counts.}.sh"
        ;;
    *) fail "unknown case $case" ;;
esac
