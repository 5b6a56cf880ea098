// Step beside the straightforward step of tests/ReferenceStep.cpp, the draw,
// and whole frames. A frame is what main's loop does once: draw, Present,
// Poll, step. The frames with the straightforward step stand for the program
// before the fast step; they share today's draw, which if anything narrows
// the gap. Runs on SDL's dummy video driver with the software renderer unless
// SDL_VIDEODRIVER names another (scripts/bench.sh also runs it under Xvfb).

#include "CInput.h"
#include "CScreen.h"
#include "DrawField.h"
#include "Field.h"
#include "Isa.h"
#include "ReferenceStep.h"
#include "Step.h"
#include "StepPaths.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using sim::Field;

// Far enough in that the pattern has spread over much of the grid and many B
// values in the wake of its front are subnormal floats, which some CPUs
// convert slowly.
constexpr int kMidGrowthSteps = 5000;

enum class State { kInitial, kMidGrowth };

Field initial;
Field midGrowth;

const Field& Saved(State which) {
    static const bool ready = [] {
        sim::InitialState(initial);
        std::memcpy(sim::current, initial, sizeof(Field));
        for (int i = 0; i < kMidGrowthSteps; ++i) sim::Step();
        std::memcpy(midGrowth, sim::current, sizeof(Field));
        return true;
    }();
    (void)ready;
    return which == State::kInitial ? initial : midGrowth;
}

int SubnormalCount(const Field& field) {
    int count = 0;
    for (const auto& plane : field) {
        for (const auto& row : plane) {
            for (float v : row) count += std::fpclassify(v) == FP_SUBNORMAL;
        }
    }
    return count;
}

// Every iteration steps from the same saved state; restoring it is not timed.
template <typename StepFunction>
void TimeSteps(benchmark::State& state, State from, StepFunction step) {
    const Field& saved = Saved(from);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(sim::current, saved, sizeof(Field));
        state.ResumeTiming();
        step();
        benchmark::ClobberMemory();
    }
    state.counters["subnormals"] = SubnormalCount(saved);
}

void BM_ReferenceStep(benchmark::State& state, State from) {
    TimeSteps(state, from, reference::Step);
}

void BM_Step(benchmark::State& state, State from) { TimeSteps(state, from, sim::Step); }

// Step as it would be on a CPU that offers no more than this path.
void BM_StepPath(benchmark::State& state, sim::Isa isa, State from) {
    if (!sim::Supports(isa)) {
        state.SkipWithError("this CPU lacks the instruction set");
        return;
    }
    TimeSteps(state, from, [isa] { sim::StepWith(isa); });
}

// One canvas for the whole run, opened on first use.
void OpenScreen() {
    static const bool open = [] {
        screen.Open("Reaction/Diffusion", sim::kGridSize, sim::kGridSize);
        screen.CreateBuffer();
        screen.Clear(CColor(0, 0, 0, 255));
        return true;
    }();
    (void)open;
}

void BM_DrawField(benchmark::State& state, State from) {
    OpenScreen();
    std::memcpy(sim::current, Saved(from), sizeof(Field));
    for (auto _ : state) {
        DrawField();
        benchmark::ClobberMemory();
    }
}

// main's loop from the initial state on, frames counted as it goes. Timed by
// the wall clock: under X11 part of a frame's cost is the X server's.
void BM_Frame(benchmark::State& state, void (*step)()) {
    OpenScreen();
    sim::InitialState(sim::current);
    for (auto _ : state) {
        DrawField();
        screen.Present();
        input.Poll();
        step();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_ReferenceStep, initial, State::kInitial)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReferenceStep, mid_growth, State::kMidGrowth)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Step, initial, State::kInitial)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Step, mid_growth, State::kMidGrowth)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPath, portable_initial, sim::Isa::kPortable, State::kInitial)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPath, portable_mid_growth, sim::Isa::kPortable, State::kMidGrowth)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPath, avx2_initial, sim::Isa::kAvx2, State::kInitial)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPath, avx2_mid_growth, sim::Isa::kAvx2, State::kMidGrowth)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPath, avx512_initial, sim::Isa::kAvx512, State::kInitial)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPath, avx512_mid_growth, sim::Isa::kAvx512, State::kMidGrowth)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawField, initial, State::kInitial)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawField, mid_growth, State::kMidGrowth)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, reference_step, reference::Step)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, step, sim::Step)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Headless unless a video driver is named. The dummy driver has only the
    // software renderer; with a real one (x11 under Xvfb) SDL picks as in the
    // program. overwrite = 0 keeps what the caller set.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (std::strcmp(std::getenv("SDL_VIDEODRIVER"), "dummy") == 0) {
        setenv("SDL_RENDER_DRIVER", "software", 0);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (screen.pixels) screen.Close();
    return 0;
}
