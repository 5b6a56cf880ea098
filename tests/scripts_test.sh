#!/usr/bin/env bash
# scripts_test.sh <case> <source-dir>
# The scripts in scripts/, as a user starts them.
#   counts.<entry>  every count <entry> takes (an entry point of scripts/, or
#                   headless_run): each bad value stops it with one line that
#                   names the count and the value, and a non-zero status,
#                   before anything is installed, built or run; a good value
#                   gets past the checks.
#   job-counts      the job counts that job_counts exports when they are not
#                   given: one a CPU this process may use, as taskset limits
#                   them, not one a CPU of the machine; given, as given
#   names           a configuration name or a filter that picks nothing is
#                   refused, not taken for a pass
#   packages        packages missing, without root or sudo: one line naming
#                   them and saying to install them as root
#   signals.<entry> SIGINT, SIGTERM and SIGHUP to an entry point that runs the
#                   program, builds or tests: nothing it started is left, nor
#                   its temporary directory, and no build or test step it ran
#                   had SIGINT ignored
#   headless_frames headless_run against a stand-in for SDL's dummy driver
#                   that saves frames under SDL 2's name and under SDL 3's
#                   and will not save the next while the one before the last
#                   is still there: it reaches its frame, keeping no
#                   superseded one, or times out and fails.
#   layout          the rule for modes and shebangs: what is run starts with
#                   #!/usr/bin/env bash, is executable and sets -euo pipefail;
#                   what is only sourced (scripts/lib, tests/lib) has no
#                   shebang, is not executable and first says who sources it.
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
# marked: the processes a signals case started, however far from this one.
marked() {
    grep -lsxz "RD_SIGNAL_TEST=$work" /proc/[0-9]*/environ | cut -d/ -f3
}
# A case that failed may leave some; none may outlive the test.
cleanup() {
    mapfile -t left < <(marked)
    [ ${#left[@]} -eq 0 ] || kill -KILL "${left[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$source_dir/tests/lib/helpers.sh"

if [ "$case" = layout ]; then
    cd "$source_dir"
    for file in scripts/*.sh tests/*.sh .ci/run; do
        [ "$(head -n1 "$file")" = '#!/usr/bin/env bash' ] || fail "$file is run: its first line must be #!/usr/bin/env bash"
        [ -x "$file" ] || fail "$file is run: it must be executable (mode 755)"
        grep -qx 'set -euo pipefail' "$file" || fail "$file is run: it must set -euo pipefail"
    done
    for file in scripts/lib/* tests/lib/*; do
        [[ $file == *.sh ]] || fail "$file: $(dirname "$file") holds only sourced shell scripts"
        [[ $(head -n1 "$file") == "# Sourced by "* ]] || fail "$file is only sourced: its first line must say by whom"
        [ ! -x "$file" ] || fail "$file is only sourced: it must not be executable (mode 644)"
    done
    exit 0
fi

tree=$work/tree
mkdir "$tree"
cp -a "$source_dir/scripts" "$tree/"
# make-picture.sh reads the one list of icon sizes before it builds, and
# long-run.sh sources the tests' helpers.
mkdir -p "$tree/packaging/icons" "$tree/tests"
cp "$source_dir/packaging/icons/sizes" "$tree/packaging/icons/"
cp -a "$source_dir/tests/lib" "$tree/tests/"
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
bad_decimals=(0 0.0 .0 abc -1 "" " 0.2" 0.2s . 1. 00.5 "1,5" 1e3)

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

# working_build: cmake builds at once and every package is there, for the
# cases that get past the build.
working_build() {
    printf '#!/usr/bin/env bash\necho cmake >>"%s"\n' "$ran" >"$work/bin/cmake"
    printf '#!/usr/bin/env bash\necho "install ok installed"\n' >"$work/bin/dpkg-query"
    chmod +x "$work/bin/cmake" "$work/bin/dpkg-query"
}

# alive <pid>: running, not a zombie waiting to be reaped.
alive() {
    local state
    state=$(ps -o stat= -p "$1") || return 1
    [[ $state != Z* ]]
}

# expect_processes_end <entry>
#   Starts the entry point with a program (for repeat-e2e.sh, ctest runs; for
#   bench.sh, the benchmark; for the entry points that build, the first
#   cmake, or apt-get's download for arm64.sh) that
#   runs until stopped, and once that runs sends SIGINT, SIGTERM and SIGHUP,
#   one a run, to the script alone: the script must end with 128 + the
#   signal's number, and every process it started must go, and its temporary
#   directory with them. Its processes are told by a variable in their
#   environment, which each inherits, even one whose parent has gone. A
#   build or test step must not start with SIGINT ignored: the tests it runs
#   send SIGINT to the program, which would then ignore it.
expect_processes_end() {
    local entry=$1 started=$work/started
    working_build
    # Like the program: SIGINT and SIGTERM close it, and it saves frames into
    # its working directory, one every hundredth of a second.
    cat >"$work/saver" <<EOF
#!/usr/bin/env bash
trap 'exit 0' INT TERM
echo \$\$ >>"$started"
n=1
while :; do
    printf -v frame 'SDL_window1-%08d.bmp' "\$n"
    : >"\$frame"
    n=\$((n + 1))
    sleep 0.01
done
EOF
    # A step that runs until stopped, noting the signals it started ignoring.
    cat >"$work/step" <<EOF
#!/usr/bin/env bash
case " \$* " in *" -N "*) echo "Total Tests: 2"; exit 0 ;; esac
trap 'exit 0' INT TERM
echo "\$\$ \$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/\$\$/status)" >>"$started"
while :; do sleep 0.05; done
EOF
    chmod +x "$work/saver" "$work/step"
    cp "$work/step" "$work/bin/ctest"
    mkdir -p "$tree/build/presets/program/app"
    cp "$work/saver" "$tree/build/presets/program/app/reaction-diffusion"
    mkdir -p "$tree/build/presets/release/bench"
    cp "$work/saver" "$tree/build/presets/release/bench/rd_bench"
    local cpus command=() running=1 signal_status=1 step= cleanup=
    cpus=$(taskset -pc $$)
    cpus=${cpus##*: }
    case $entry in
        long-run) command=(bash "$tree/scripts/long-run.sh" 1000000 "$work/saver") ;;
        make-picture) command=(bash "$tree/scripts/make-picture.sh") ;;
        bench) command=(bash "$tree/scripts/bench.sh") ;;
        # One CPU, so one busy loop; two workers, each in a ctest run.
        repeat-e2e)
            command=(taskset -c "${cpus%%[-,]*}" bash "$tree/scripts/repeat-e2e.sh" 1000000 2 1)
            running=2
            ;;
        # It becomes the program: the signal is the program's own to answer.
        run) command=(bash "$tree/scripts/run.sh") signal_status= ;;
        # Their long steps run in the script's foreground, waited for.
        test | mca) command=(bash "$tree/scripts/$entry.sh") step=cmake ;;
        check-identical)
            cp "$source_dir/tests/sim_test.cpp" "$tree/tests/"
            command=(bash "$tree/scripts/check-identical.sh" gcc-O0) step=cmake
            ;;
        arm64) command=(bash "$tree/scripts/arm64.sh") step=apt-get ;;
        windows)
            # The SDL it builds and the Wine prefix it makes, there already,
            # and never this machine's Wine server. Its own cleanup, which
            # stops the prefix's server, must run after the signal too.
            command=(bash "$tree/scripts/windows.sh") step=cmake cleanup="wineserver -k"
            cp "$source_dir/CMakePresets.json" "$tree/"
            mkdir -p "$tree/build/windows/sdl/prefix/bin" "$tree/build/windows/wine"
            touch "$tree/build/windows/sdl/prefix/bin/SDL2.dll" "$tree/build/windows/wine/system.reg"
            echo "install ok installed $(sha256sum <"$tree/scripts/lib/windows-sdl.sh" | cut -d' ' -f1)" \
                >"$tree/build/windows/sdl/version"
            printf '#!/bin/sh\necho "wineserver $*" >>"%s"\n' "$work/cleaned" >"$work/bin/wineserver"
            chmod +x "$work/bin/wineserver"
            ;;
        *) fail "no command for $entry" ;;
    esac
    [ -z "$step" ] || cp "$work/step" "$work/bin/$step"
    local signal number pid status deadline left=()
    for signal in INT TERM HUP; do
        number=$(kill -l "$signal")
        rm -rf "$started" "$work/tmp" "$work/cleaned"
        mkdir "$work/tmp"
        # Job control, as in a terminal: a job started with & without it
        # ignores SIGINT from the start.
        set -m
        env RD_SIGNAL_TEST="$work" TMPDIR="$work/tmp" "${command[@]}" >"$work/out" 2>&1 </dev/null &
        pid=$!
        set +m
        deadline=$((SECONDS + 120))
        until [ "$(wc -l 2>/dev/null <"$started" || echo 0)" -ge "$running" ]; do
            alive "$pid" || { cat "$work/out" >&2; fail "$entry: ended before its program ran"; }
            [ "$SECONDS" -lt "$deadline" ] || fail "$entry: its program not running within 120 s"
            sleep 0.05
        done
        local noted mask
        while read -r noted mask; do
            [ -z "$mask" ] || [ $((0x$mask & 1 << ($(kill -l INT) - 1))) -eq 0 ] ||
                fail "$entry: a step, process $noted, started with SIGINT ignored"
        done <"$started"
        kill -"$signal" "$pid"
        deadline=$((SECONDS + 30))
        while alive "$pid"; do
            [ "$SECONDS" -lt "$deadline" ] || { kill -KILL "$pid"; fail "$entry: running 30 s after SIG$signal"; }
            sleep 0.05
        done
        status=0
        wait "$pid" || status=$?
        if [ -n "$signal_status" ] && [ "$status" -ne $((128 + number)) ]; then
            cat "$work/out" >&2
            fail "$entry: status $status after SIG$signal, not $((128 + number))"
        fi
        deadline=$((SECONDS + 30))
        while :; do
            mapfile -t left < <(marked)
            if [ ${#left[@]} -eq 0 ] || [ "$SECONDS" -ge "$deadline" ]; then break; fi
            sleep 0.05
        done
        if [ ${#left[@]} -gt 0 ]; then
            ps -o pid,ppid,args -p "$(IFS=,; echo "${left[*]}")" >&2 || true
            fail "$entry: processes left 30 s after SIG$signal to the script"
        fi
        [ -z "$(ls -A "$work/tmp")" ] || fail "$entry: $(ls "$work/tmp") left in TMPDIR after SIG$signal"
        [ -z "$cleanup" ] || grep -qxF "$cleanup" "$work/cleaned" 2>/dev/null ||
            fail "$entry: its cleanup ($cleanup) not run after SIG$signal"
    done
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
        # A program that ends before the frame asked for: a line that says so
        # with its status, and that status, or 1 for 0, never a pass.
        for exit_status in 0 3 127; do
            printf '#!/usr/bin/env bash\necho program >>"%s"\nexit %s\n' "$ran" "$exit_status" >"$work/early"
            chmod +x "$work/early"
            rm -f "$ran"
            status=0
            HEADLESS_TIMEOUT=60 headless_run "$work/frames" 1 "$work/early" 2>"$work/out" || status=$?
            [ -e "$ran" ] || fail "headless_run did not run the program"
            expected=$exit_status
            [ "$expected" -ne 0 ] || expected=1
            [ "$status" -eq "$expected" ] || fail "a program ending with $exit_status: status $status, not $expected"
            grep -qF "ended with status $exit_status before frame 1" "$work/out" ||
                { cat "$work/out" >&2; fail "a program ending with $exit_status: not said so"; }
        done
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
        # The program: missing or not executable is refused before anything
        # runs; a relative path is taken from where the script was started.
        touch "$work/not-executable"
        for value in "$work/missing" "$work/not-executable" "$work"; do
            expect_refused "not an executable file" "$value" bash "$tree/scripts/long-run.sh" 1 "$value"
        done
        (cd "$work" && expect_accepted bash "$tree/scripts/long-run.sh" 1 program)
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
        for value in 0.2 0.01 .5 1.5 3 10; do
            expect_accepted env BENCH_MIN_TIME="$value" bash "$tree/scripts/bench.sh"
        done
        refuse_job_counts bench.sh
        # The CPUs to pin to, checked before the build rather than by taskset
        # once it is done.
        for value in bogus 99 "0 1"; do
            expect_refused BENCH_CPU "$value" env BENCH_CPU="$value" bash "$tree/scripts/bench.sh"
        done
        cpus=$(taskset -pc $$)
        expect_accepted env BENCH_CPU="${cpus##*: }" bash "$tree/scripts/bench.sh"
        ;;
    names)
        # A name or a filter that picks nothing is refused, never a pass.
        expect_refused "clang-native arm64-gcc-O0" nonesuch bash "$tree/scripts/check-identical.sh" nonesuch
        expect_refused "clang-native arm64-gcc-O0" nonesuch bash "$tree/scripts/check-identical.sh" gcc nonesuch
        # The benchmark exits 0 when its filter matches nothing.
        working_build
        mkdir -p "$tree/build/presets/release/bench"
        printf '#!/usr/bin/env bash\necho "Failed to match any benchmarks" >&2\n' \
            >"$tree/build/presets/release/bench/rd_bench"
        chmod +x "$tree/build/presets/release/bench/rd_bench"
        status=0
        BENCH_ROUNDS=1 bash "$tree/scripts/bench.sh" --benchmark_filter=nonesuch >"$work/out" 2>&1 || status=$?
        [ "$status" -ne 0 ] || { cat "$work/out" >&2; fail "bench.sh: a filter matching nothing passed"; }
        grep -q 'no benchmark ran' "$work/out" || { cat "$work/out" >&2; fail "bench.sh: not said that nothing ran"; }
        ;;
    packages)
        # Neither root nor sudo: one line naming what is missing and saying how
        # to install it, and apt-get never tried.
        mkdir "$work/bare"
        for tool in dpkg-query grep; do ln -s "$(command -v "$tool")" "$work/bare/"; done
        printf '#!/bin/sh\necho 1000\n' >"$work/bare/id"
        printf '#!/bin/sh\necho apt-get >>"%s"\nexit 1\n' "$ran" >"$work/bare/apt-get"
        chmod +x "$work/bare/id" "$work/bare/apt-get"
        rm -f "$ran"
        status=0
        # shellcheck disable=SC2016 # the inner shell expands them
        PATH=$work/bare "$BASH" -c 'source "$1"; install_packages bash rd-missing-one rd-missing-two' _ \
            "$tree/scripts/lib/packages.sh" >"$work/out" 2>&1 || status=$?
        [ "$status" -ne 0 ] || fail "install_packages without root or sudo: status 0"
        [ ! -e "$ran" ] || fail "install_packages without root or sudo ran apt-get"
        [ "$(wc -l <"$work/out")" -eq 1 ] || { cat "$work/out" >&2; fail "install_packages: not one line"; }
        grep -q 'rd-missing-one rd-missing-two.*as root' "$work/out" ||
            { cat "$work/out" >&2; fail "install_packages: the line names not the packages and root"; }
        ! grep -qw bash "$work/out" || fail "install_packages names a package that is there"
        ;;
    signals.*)
        expect_processes_end "${case#signals.}"
        ;;
    counts.run | counts.test | counts.arm64 | counts.windows)
        refuse_job_counts "${case#counts.}.sh"
        ;;
    job-counts)
        # OpenMP's variables would cap nproc too.
        unset OMP_NUM_THREADS OMP_THREAD_LIMIT
        allowed=$(taskset -cp $$)
        cpus=()
        IFS=, read -ra ranges <<<"${allowed##*: }"
        for range in "${ranges[@]}"; do
            mapfile -t -O ${#cpus[@]} cpus < <(seq "${range%-*}" "${range#*-}")
        done
        # expect_jobs <CPUs> "<build jobs> <test jobs>" [<variable>=<value>...]
        expect_jobs() {
            local pinned=$1 want=$2 got
            shift 2
            # shellcheck disable=SC2016 # the inner shell expands them
            got=$(taskset -c "$pinned" env "$@" bash -c \
                'source "$1"; job_counts; echo "$CMAKE_BUILD_PARALLEL_LEVEL $CTEST_PARALLEL_LEVEL"' \
                _ "$tree/scripts/lib/counts.sh") || fail "job_counts failed on CPUs $pinned${*:+ with $*}"
            [ "$got" = "$want" ] || fail "job_counts on CPUs $pinned${*:+ with $*}: \"$got\", not \"$want\""
        }
        expect_jobs "${cpus[0]}" "1 1"
        [ ${#cpus[@]} -lt 2 ] || expect_jobs "${cpus[0]},${cpus[1]}" "2 2"
        expect_jobs "${cpus[0]}" "3 1" CMAKE_BUILD_PARALLEL_LEVEL=3
        expect_jobs "${cpus[0]}" "1 5" CTEST_PARALLEL_LEVEL=5
        ;;
    *) fail "unknown case $case" ;;
esac
