#!/usr/bin/env bash
# What llvm-mca predicts for the final inner loops of the step and the draw of
# each vector path, and for their arithmetic floors, on CPUs this machine may
# not be: cycles per vector (kLanes cells of both chemicals) and the loop's
# ratio to its floor. The assembly is the build's own: the translation units
# compiled with the commands CMake records for a Release build, to -S and
# without -g (llvm-mca rejects GCC's ".loc ... view" lines). Each loop is
# marked in its .s as an llvm-mca region, never in the source, where an asm
# statement would change the code.
#
# A prediction, not a measurement: the models know nothing of caches or of
# the memory behind them. znver5 is Zen 4's model in LLVM 19 (its output is
# identical); it is shown so, and says nothing of Zen 5.
#
# Usage: scripts/mca.sh [preset], a configure preset of CMakePresets.json:
# release (GCC, the default) or clang for x86-64, or arm64 (after
# scripts/arm64.sh has made its root) for 64-bit Arm's portable path, which
# is NEON there. LLVM 19 has no model of its own for Cortex-A72 or A76: it
# gives Cortex-A72 Cortex-A57's, and neoverse-n1 is the nearest to the A76;
# apple-m1 is an old Apple core's model, a rough bound. Its tree, build/presets/<preset>, the
# one the test command builds, is configured to record its compile commands;
# nothing is built. The marked .s files stay in that tree's mca/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/processes.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${MCA_PACKAGES[@]}"

preset=${1:-release}
build=build/presets/$preset
# The configure, the one step that may take long, ends with the script.
end_with_script
run_and_wait cmake --preset "$preset" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mkdir -p "$build/mca"
out=$(cd "$build/mca" && pwd)

# compile SOURCE NAME: SOURCE's recorded command, to $out/NAME.s.
compile() {
    local source=$PWD/$1 name=$2 directory command
    directory=$(jq -r --arg f "$source" '.[] | select(.file == $f) | .directory' \
        "$build/compile_commands.json")
    command=$(jq -r --arg f "$source" '.[] | select(.file == $f) | .command' \
        "$build/compile_commands.json")
    if [ -z "$command" ]; then
        echo "mca.sh: no compile command for $1 (does this build have the path?)" >&2
        exit 1
    fi
    # Everything but the object, its dependency file and debugging information.
    local args=() skip=0 word
    read -r -a words <<<"$command"
    for word in "${words[@]}"; do
        if [ "$skip" = 1 ]; then skip=0; continue; fi
        case $word in
            -o | -MF | -MT) skip=1 ;;
            -c | -MD | -g | -g[0-9] | -ggdb*) ;;
            *) args+=("$word") ;;
        esac
    done
    (cd "$directory" && "${args[@]}" -g0 -S -o "$out/$name.s") 2>&1 |
        sed "s|^|$1: |" >&2 || true
    [ -s "$out/$name.s" ] || { echo "mca.sh: compiling $1 failed" >&2; exit 1; }
}

# mark FILE FUNCTION REGION: marks, inside the function whose symbol matches
# the extended regular expression FUNCTION, its largest innermost loop: a
# label and the last branch back to it, with no other backward branch between
# them. Where the compiler keeps a rarer side out of line, or copies the loop
# once for each side, the largest loop is the side that does the most: in the
# step, the side that also widens the row ahead, which all but the last two
# output rows run.
mark() {
    local file=$1 function=$2 region=$3 marked
    marked=$(awk -v fn="$function" -v region="$region" '
        { line[NR] = $0 }
        # A function runs from the label of its symbol to its .size.
        # (A clone, as GCC makes them, keeps the name with a suffix.)
        $0 ~ "^(" fn ")[.a-z0-9]*:" { inside = 1; next }
        inside && /^[ \t]*\.size/ { inside = 0 }
        inside && /^\.L[A-Za-z0-9_$.]*:/ { label = $0; sub(/:.*/, "", label); at[label] = NR }
        # x86 jumps; Arm branches, conditional and compare-and-branch.
        inside && /^[ \t]+(j[a-z]+|b[a-z.]*|cbn?z|tbn?z)[ \t]+.*\.L[A-Za-z0-9_$.]*$/ {
            target = $NF
            if (target in at && at[target] < NR) { start[++loops] = at[target]; end[loops] = NR }
        }
        function instructions(a, b,   n, i) {
            for (i = a + 1; i < b; ++i) if (line[i] ~ /^[ \t]+[a-z]/) ++n
            return n
        }
        END {
            best = 0
            for (i = 1; i <= loops; ++i) {
                innermost = 1
                for (j = 1; j <= loops; ++j) {
                    if (j != i && start[j] >= start[i] && end[j] <= end[i] && (start[j] > start[i] || end[j] < end[i])) innermost = 0
                }
                if (innermost && (best == 0 || instructions(start[i], end[i]) > instructions(start[best], end[best]))) best = i
            }
            if (best == 0) exit 1
            for (i = 1; i <= NR; ++i) {
                print line[i]
                if (i == start[best]) print "# LLVM-MCA-BEGIN " region
                if (i == end[best]) print "# LLVM-MCA-END " region
            }
        }' "$file") || { echo "mca.sh: no loop in $function in $file" >&2; exit 1; }
    printf '%s\n' "$marked" >"$file"
}

# cycles FILE CPU: the predicted cycles of one iteration of each region of
# FILE on CPU, as "region cycles" lines.
cycles() {
    llvm-mca-19 -mtriple="$triple" -mcpu="$2" -iterations=300 "$1" 2>/dev/null |
        awk '/^\[[0-9]+\] Code Region - / { region = $NF }
             /^Iterations:/ { iterations = $2 }
             /^Total Cycles:/ { print region, $3 / iterations }'
}

# The vectors one iteration of a step loop covers: the path's kUnroll, in its
# translation unit or in the shape file it includes (sim/Step<Path>Shape.inc).
unroll() {
    local files=("sim/Step$1.cpp")
    [ ! -f "sim/Step$1Shape.inc" ] || files+=("sim/Step$1Shape.inc")
    sed -n 's/^constexpr int kUnroll = \([0-9]*\);.*/\1/p' "${files[@]}"
}

# count FILE REGION PATTERN: the instructions in REGION that match PATTERN.
count() {
    awk -v region="$2" -v pattern="$3" '
        $0 == "# LLVM-MCA-BEGIN " region { inside = 1; next }
        $0 == "# LLVM-MCA-END " region { inside = 0 }
        inside && $0 ~ pattern { ++n }
        END { print n + 0 }' "$1"
}

# expect FILE REGION PATTERN N WHAT: stops unless the region holds N such
# instructions, as the loop that the vectors are counted for does; a compiler
# that unrolls it further would otherwise make every figure wrong.
expect() {
    local found
    found=$(count "$1" "$2" "$3")
    if [ "$found" != "$4" ]; then
        echo "mca.sh: the $2 loop in $1 has $found $5, not $4: not the loop expected" >&2
        exit 1
    fi
}

# The paths each architecture's preset builds, and their models.
case $preset in
    arm64) triple=aarch64-linux-gnu paths=(portable) ;;
    *) triple=x86_64-unknown-linux-gnu paths=(avx2 avx512) ;;
esac

for path in "${paths[@]}"; do
    # Per path: its units, its namespace as mangled, its models, and the
    # instructions that tell its loops: a narrowing, a vector store of
    # pixels and the cells it stores, an addition.
    case $path in
        avx2) Path=Avx2 namespace='4avx2' cpus=(znver3 znver4 znver5 icelake-server sapphirerapids alderlake) ;;
        avx512) Path=Avx512 namespace='6avx512' cpus=(znver4 icelake-server sapphirerapids) ;;
        portable) Path=Portable namespace='8portable'
            cpus=(neoverse-n1 neoverse-v1 neoverse-v2 cortex-a72 apple-m1) ;;
    esac
    case $path in
        portable)
            draw=app/DrawField.cpp floor=bench/ArithmeticFloorNeon.cpp
            narrowing='fcvtn' addition='f(add|sub)[ \t]+v[0-9]+\.2d' ;;
        *)
            draw=app/DrawField$Path.cpp floor=bench/ArithmeticFloor$Path.cpp
            narrowing='vcvtpd2ps' addition='v(add|sub)pd' ;;
    esac
    compile "sim/Step$Path.cpp" "step-$path"
    compile "$draw" "draw-$path"
    compile "$floor" "floor-$path"
    # The step for the model's weights, the draw, and each floor's one loop.
    mark "$out/step-$path.s" "_ZN3sim${namespace}8StepWithILb1EEEvNS_7WeightsE" step
    mark "$out/draw-$path.s" "_ZN${namespace}9DrawField[A-Za-z0-9_]*" draw
    mark "$out/floor-$path.s" "_ZN[0-9]+floor_${path}17RunStepArithmeticEv" step_floor
    mark "$out/floor-$path.s" "_ZN[0-9]+floor_${path}17RunDrawArithmeticEv" draw_floor
    stepVectors=$(unroll "$Path")
    if [ "$path" = portable ]; then
        # The portable draw, as GCC vectorises it: vectors of two cells, as
        # many as its stores of pixels hold (four a q register, eight a pair).
        singles=$(count "$out/draw-$path.s" draw '^[ \t]+str[ \t]+q')
        pairs=$(count "$out/draw-$path.s" draw '^[ \t]+stp[ \t]+q')
        drawVectors=$(((4 * singles + 8 * pairs) / 2))
    else
        # Each store of the draw's loop is a pair of vectors of pixels (see
        # DrawField), however many pairs an iteration draws; a spill to the
        # stack is none.
        stores=$(count "$out/draw-$path.s" draw 'vmov[a-z0-9]*[ \t]+%[xyz]mm[0-9]+, [^%]*\(')
        spills=$(count "$out/draw-$path.s" draw 'vmov[a-z0-9]*[ \t]+%[xyz]mm[0-9]+, [^%]*\(%rsp\)')
        drawVectors=$((2 * (stores - spills)))
    fi
    [ "$drawVectors" -gt 0 ] || { echo "mca.sh: no vector store in the $path draw's loop" >&2; exit 1; }
    # Each vector of the step narrows three times (sim/StepKernel.h); each
    # vector of a floor adds 23 times, and the draw's floor is the mix of two
    # vectors (kDrawArithmetic).
    expect "$out/step-$path.s" step "$narrowing" $((3 * stepVectors)) narrowings
    expect "$out/floor-$path.s" step_floor "$addition" 23 additions
    for cpu in "${cpus[@]}"; do
        case $cpu in
            znver5) label="znver5 (Zen 4's model)" ;;
            neoverse-n1) label="neoverse-n1 (nearest Cortex-A76)" ;;
            cortex-a72) label="cortex-a72 (Cortex-A57's model)" ;;
            apple-m1) label="apple-m1 (an old Apple model)" ;;
            *) label=$cpu ;;
        esac
        {
            cycles "$out/step-$path.s" "$cpu"
            cycles "$out/draw-$path.s" "$cpu"
            cycles "$out/floor-$path.s" "$cpu"
        } | awk -v path="$path" -v cpu="$label" -v sv="$stepVectors" -v dv="$drawVectors" '
            { c[$1] = $2 }
            END {
                s = c["step"] / sv; d = c["draw"] / dv; df = c["draw_floor"] / 2
                printf "%-8s %-32s step %6.2f floor %6.2f ratio %5.3f   draw %5.2f floor %5.2f ratio %5.3f\n",
                    path, cpu, s, c["step_floor"], s / c["step_floor"], d, df, d / df
            }'
    done
done
echo "(llvm-mca-19 predictions, cycles per vector; the .s files are in $out)"
