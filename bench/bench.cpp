// The step, the draw and whole frames, beside the straightforward program (the
// step of StraightforwardProgram.cpp and the draw's portable path), the
// yardstick, and beside the tests' oracle (tests/OracleStep.h).
// A frame is what main's loop does once: draw, Present, Poll, step. Runs on
// SDL's dummy video driver with the software renderer unless SDL_VIDEODRIVER
// names another (scripts/bench.sh also runs the frames under Xvfb).
//
// Every benchmark reports a "min" over its repetitions besides the mean:
// scripts/bench.sh runs them interleaved and takes the best round of each,
// which on a shared machine is the one least disturbed.
//
// Beside each vector path of the step and the draw stands its arithmetic
// floor on this CPU (ArithmeticFloor.h), measured in the same round:
// floor_us, and floor_ratio, the loop's time in that round over it.

#include "ArithmeticFloor.h"
#include "CInput.h"
#include "CScreen.h"
#include "DrawField.h"
#include "DrawFieldPaths.h"
#include "Field.h"
#include "Isa.h"
#include "OracleStep.h"
#include "Step.h"
#include "StepPaths.h"
#include "StraightforwardProgram.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using sim::Field;
using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Far enough in that the pattern has spread over much of the grid and many B
// values in the wake of its front are subnormal floats, which some CPUs
// convert slowly.
constexpr int kMidGrowthSteps = 5000;

enum class State { kInitial, kMidGrowth };

Field initial;
Field midGrowth;

// The yardstick must do the same work: a few steps of it from the seed must
// give the program's own field bit for bit.
void CheckTheYardstick() {
    static Field expected;
    std::memcpy(sim::current, initial, sizeof(Field));
    for (int i = 0; i < 20; ++i) sim::Step();
    std::memcpy(expected, sim::current, sizeof(Field));
    std::memcpy(sim::current, initial, sizeof(Field));
    for (int i = 0; i < 20; ++i) straightforward_program::Step();
    if (std::memcmp(expected, sim::current, sizeof(Field)) != 0) {
        std::fprintf(stderr, "the straightforward step does not compute the program's step\n");
        std::exit(1);
    }
}

const Field& Saved(State which) {
    static const bool ready = [] {
        sim::InitialState(initial);
        CheckTheYardstick();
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

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The floor of a path's loop: the best of a few runs now and of every run
// before in this process. A round that a neighbour disturbs only slows its
// own runs, so the best is the least disturbed, as for the loops themselves.
double FloorMicroseconds(sim::Isa isa, Loop loop) {
    static std::map<std::pair<sim::Isa, Loop>, double> best;
    double& floor = best[{isa, loop}];
    for (int i = 0; i < 10; ++i) {
        const Clock::time_point start = Clock::now();
        RunFloor(isa, loop);
        const double run = Microseconds(Clock::now() - start);
        if (floor == 0.0 || run < floor) floor = run;
    }
    return floor;
}

// After a round of a path's loop, which took `loopMicroseconds` on average:
// the floor and the ratio. Against the best floor so far, so that the best
// round's ratio is never below the best loop over the best floor.
void ReportFloor(benchmark::State& state, sim::Isa isa, Loop loop, double loopMicroseconds) {
    if (!HasFloor(isa)) return;
    const double floor = FloorMicroseconds(isa, loop);
    state.counters["floor_us"] = floor;
    state.counters["floor_ratio"] = loopMicroseconds / floor;
}

// Every iteration steps from the same saved state; restoring it, and
// whatever `beforeEach` does, is not timed. Returns the mean microseconds of
// a step, as timed here.
template <typename StepFunction>
double TimeSteps(benchmark::State& state, State from, StepFunction step,
                 void (*beforeEach)() = nullptr) {
    const Field& saved = Saved(from);
    Clock::duration stepping{};
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(sim::current, saved, sizeof(Field));
        if (beforeEach) {
            beforeEach();
            benchmark::ClobberMemory();
        }
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        step();
        benchmark::ClobberMemory();
        stepping += Clock::now() - start;
    }
    state.counters["subnormals"] = SubnormalCount(saved);
    return Microseconds(stepping) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_StraightforwardStep(benchmark::State& state, State from) {
    TimeSteps(state, from, straightforward_program::Step);
}

void BM_OracleStep(benchmark::State& state, State from) {
    TimeSteps(state, from, oracle::Step);
}

void BM_Step(benchmark::State& state, State from) { TimeSteps(state, from, sim::Step); }

// Step as it would be on a CPU that offers no more than this path.
void BM_StepPath(benchmark::State& state, sim::Isa isa, State from) {
    if (!sim::Supports(isa)) {
        state.SkipWithError("this CPU lacks the instruction set");
        return;
    }
    const double stepMicroseconds = TimeSteps(state, from, [isa] { sim::StepWith(isa); });
    ReportFloor(state, isa, Loop::kStep, stepMicroseconds);
}

// The floor alone: one step's or one draw's arithmetic on the path's registers.
void BM_Floor(benchmark::State& state, sim::Isa isa, Loop loop) {
    if (!HasFloor(isa)) {
        state.SkipWithError("this build has no floor for the path");
        return;
    }
    if (!sim::Supports(isa)) {
        state.SkipWithError("this CPU lacks the instruction set");
        return;
    }
    for (auto _ : state) RunFloor(isa, loop);
}

// Under X11 the present of a frame moves megabytes through the caches (Mesa's
// copies, the X server's), and the next step finds both fields in main
// memory. This is that step: before each one, untimed, something else writes
// kEvictionBytes. Beside it, what one thread can read from main memory.
constexpr std::size_t kEvictionBytes = std::size_t{16} << 20;

void WriteOtherMemory() {
    static std::vector<unsigned char> other(kEvictionBytes);
    static unsigned char fill = 0;
    std::memset(other.data(), ++fill, other.size());
}

void BM_StepAfterEviction(benchmark::State& state) {
    TimeSteps(state, State::kInitial, sim::Step, WriteOtherMemory);
}

void BM_MemoryRead(benchmark::State& state) {
    // Four times the last-level cache of most machines, so that a pass finds
    // next to nothing of its data still cached.
    static std::vector<std::uint64_t> data(std::size_t{256} << 20 >> 3, 1);
    for (auto _ : state) {
        std::uint64_t sums[4]{};
        for (std::size_t i = 0; i < data.size(); i += 4) {
            for (int j = 0; j < 4; ++j) sums[j] += data[i + j];
        }
        benchmark::DoNotOptimize(sums);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size() * 8));
}

// What carrying the new state over by one block copy costs: the step stores
// it into current as it goes instead.
void BM_BlockCopy(benchmark::State& state) {
    for (auto _ : state) {
        std::memcpy(sim::current, sim::next, sizeof(Field));
        benchmark::ClobberMemory();
    }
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

void BM_DrawPath(benchmark::State& state, sim::Isa isa, State from) {
    if (!sim::Supports(isa)) {
        state.SkipWithError("this CPU lacks the instruction set");
        return;
    }
    OpenScreen();
    std::memcpy(sim::current, Saved(from), sizeof(Field));
    Clock::duration drawing{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        DrawFieldWith(isa);
        benchmark::ClobberMemory();
        drawing += Clock::now() - start;
    }
    const double iterations = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    ReportFloor(state, isa, Loop::kDraw, Microseconds(drawing) / iterations);
}

// The parts of a frame that are SDL's: upload, copy and present, then the
// events. Timed by the wall clock: under X11 part of it is the X server's.
void BM_Present(benchmark::State& state) {
    OpenScreen();
    for (auto _ : state) screen.Present();
}

void BM_Poll(benchmark::State& state) {
    OpenScreen();
    for (auto _ : state) input.Poll();
}

void Nothing() {}

// In place of the draw: the pixel buffer written whole, with one colour, so
// that SDL uploads a buffer just written, as after the draw.
void Fill() { screen.Clear(CColor(0, 0, 0, 255)); }

// The straightforward program's draw: Channel of every cell through SetPixel.
// The narrowest path, plain C++: the portable draw.
void StraightforwardDraw() { DrawFieldWith(sim::kAllIsas.front()); }

// main's loop from the initial state on, frames counted as it goes. The
// ceiling leaves the step out and only fills the buffer in place of the draw:
// what SDL alone allows. Leaving out one of the two shows what the other
// costs inside a frame, beside SDL's work, which under X11 is far more than
// it costs alone.
//
// Each part is also timed where it runs, inside the frames: the counters
// draw_us, present_us, poll_us and step_us are its mean per frame.
void BM_Frame(benchmark::State& state, void (*draw)(), void (*step)()) {
    OpenScreen();
    sim::InitialState(sim::current);
    screen.Clear(CColor(0, 0, 0, 255));
    Clock::duration parts[4]{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        draw();
        const Clock::time_point drawn = Clock::now();
        screen.Present();
        const Clock::time_point presented = Clock::now();
        input.Poll();
        const Clock::time_point polled = Clock::now();
        step();
        const Clock::time_point stepped = Clock::now();
        parts[0] += drawn - start;
        parts[1] += presented - drawn;
        parts[2] += polled - presented;
        parts[3] += stepped - polled;
    }
    const char* const names[] = {"draw_us", "present_us", "poll_us", "step_us"};
    for (int i = 0; i < 4; ++i) {
        state.counters[names[i]] =
            Microseconds(parts[i]) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}

// Microseconds, the min statistic, and the wall clock where SDL is involved.
benchmark::internal::Benchmark* Timed(benchmark::internal::Benchmark* b, bool wallClock = false) {
    b->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
    if (wallClock) b->UseRealTime();
    return b;
}

void RegisterAll() {
    using benchmark::RegisterBenchmark;
    const struct {
        const char* name;
        State state;
    } states[] = {{"initial", State::kInitial}, {"mid_growth", State::kMidGrowth}};
    for (sim::Isa isa : sim::kAllIsas) {
        if (!HasFloor(isa)) continue;
        const std::string path = sim::Name(isa);
        Timed(RegisterBenchmark(("BM_StepFloor/" + path).c_str(), BM_Floor, isa, Loop::kStep));
        Timed(RegisterBenchmark(("BM_DrawFloor/" + path).c_str(), BM_Floor, isa, Loop::kDraw));
    }
    for (const auto& [name, state] : states) {
        const std::string suffix = std::string("/") + name;
        Timed(RegisterBenchmark(("BM_StraightforwardStep" + suffix).c_str(),
                                BM_StraightforwardStep, state));
        Timed(RegisterBenchmark(("BM_OracleStep" + suffix).c_str(), BM_OracleStep, state));
        Timed(RegisterBenchmark(("BM_Step" + suffix).c_str(), BM_Step, state));
        for (sim::Isa isa : sim::kAllIsas) {
            if (!sim::InProgram(isa)) continue;
            Timed(RegisterBenchmark(("BM_StepPath/" + std::string(sim::Name(isa)) + suffix).c_str(),
                                    BM_StepPath, isa, state));
        }
        for (sim::Isa isa : sim::kAllIsas) {
            if (!sim::InProgram(isa)) continue;
            Timed(RegisterBenchmark(("BM_DrawPath/" + std::string(sim::Name(isa)) + suffix).c_str(),
                                    BM_DrawPath, isa, state));
        }
    }
    Timed(RegisterBenchmark("BM_StepAfterEviction", BM_StepAfterEviction));
    Timed(RegisterBenchmark("BM_MemoryRead", BM_MemoryRead));
    Timed(RegisterBenchmark("BM_BlockCopy", BM_BlockCopy));
    Timed(RegisterBenchmark("BM_Present", BM_Present), true);
    Timed(RegisterBenchmark("BM_Poll", BM_Poll), true);
    Timed(RegisterBenchmark("BM_Frame/straightforward", BM_Frame, StraightforwardDraw,
                            straightforward_program::Step),
          true);
    Timed(RegisterBenchmark("BM_Frame/program", BM_Frame, DrawField, sim::Step), true);
    Timed(RegisterBenchmark("BM_Frame/ceiling", BM_Frame, Fill, Nothing), true);
    Timed(RegisterBenchmark("BM_Frame/without_step", BM_Frame, DrawField, Nothing), true);
    Timed(RegisterBenchmark("BM_Frame/without_draw", BM_Frame, Fill, sim::Step), true);
}

}  // namespace

int main(int argc, char** argv) {
    // Headless unless a video driver is named. The dummy driver has only the
    // software renderer; with a real one (x11 under Xvfb) SDL picks as in the
    // program. overwrite = 0 keeps what the caller set.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (std::strcmp(std::getenv("SDL_VIDEODRIVER"), "dummy") == 0) {
        setenv("SDL_RENDER_DRIVER", "software", 0);
    }
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (screen.pixels) screen.Close();
    return 0;
}
