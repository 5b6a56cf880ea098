// What the real program shows, frame by frame, held pixel for pixel to the
// model as this test computes it. SDL's dummy video driver saves every
// presented frame as a BMP in the working directory. Pointed at a program
// built for another architecture (run through its emulator), this shows that
// both compute the same bits.
#include "Channel.h"
#include "Field.h"
#include "Process.h"
#include "Step.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

using namespace std::chrono_literals;

// A saved frame as 0xRRGGBB words, row-major.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Uint32> rgb;
    Uint32 At(int x, int y) const { return rgb[static_cast<std::size_t>(x + y * width)]; }
};

// Saved frame `k` of the program's run.
Frame LoadFrame(const Process& program, int k) {
    Frame frame;
    const std::optional<std::filesystem::path> saved = SavedFrame(program.Directory(), k);
    if (!saved) {
        ADD_FAILURE() << "no saved frame " << k;
        return frame;
    }
    const std::filesystem::path& path = *saved;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(SDL_LoadBMP(path.c_str()),
                                                                    SDL_FreeSurface);
    if (!loaded) {
        ADD_FAILURE() << "SDL_LoadBMP(" << path << "): " << SDL_GetError();
        return frame;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    frame.width = argb->w;
    frame.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) frame.rgb.push_back(row[x] & 0xFFFFFFu);
    }
    return frame;
}

Uint32 Rgb(int r, int g, int b) { return static_cast<Uint32>(r << 16 | g << 8 | b); }

// The colour the program must show for each cell of the model's current state.
Uint32 ExpectedPixel(int x, int y) {
    using namespace sim;
    return Rgb(Channel(current[kA][y][x]), 0, Channel(current[kB][y][x]));
}

// Fails, naming the first few wrong pixels, unless saved frame `k` shows the
// model's current state.
void ExpectShowsTheModel(const Frame& frame, int k) {
    ASSERT_EQ(frame.rgb.size(), 400u * 400u) << "frame " << k;
    int wrong = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (frame.At(x, y) != ExpectedPixel(x, y) && ++wrong <= 3) {
                ADD_FAILURE() << "frame " << k << " pixel " << x << "," << y << ": " << std::hex
                              << frame.At(x, y) << " != " << ExpectedPixel(x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "frame " << k;
}

// Ends the run the frames were taken from with Ctrl-C, and checks that it was
// a normal one. Not SIGTERM: under Wine that ends Wine, not the program.
void ExpectCleanEnd(Process& program) {
    program.Signal(SIGINT);
    ASSERT_TRUE(program.WaitForExit(30s));
    EXPECT_EQ(program.ExitStatus(), 0);
    EXPECT_EQ(program.Output(), "") << "a normal run prints nothing";
}

TEST(Frames, FrameKShowsTheStateAfterKMinusOneSteps) {
    constexpr int kFrames = 12;
    Process program(ProgramCommand(), kHeadless);
    // Frame k is complete once frame k + 1 has been started.
    ASSERT_TRUE(program.WaitForFrame(kFrames + 1, 60s)) << program.Output();
    ExpectCleanEnd(program);

    const Frame first = LoadFrame(program, 1);
    ASSERT_EQ(first.width, 400);
    ASSERT_EQ(first.height, 400);
    const Uint32 red = Rgb(255, 0, 0), magenta = Rgb(255, 0, 255);
    EXPECT_EQ(first.At(0, 0), red);
    EXPECT_EQ(first.At(399, 399), red);
    EXPECT_EQ(first.At(194, 200), red);
    EXPECT_EQ(first.At(195, 195), magenta);
    EXPECT_EQ(first.At(204, 204), magenta);
    EXPECT_EQ(first.At(200, 205), red);
    const Frame second = LoadFrame(program, 2);
    ASSERT_EQ(second.rgb.size(), first.rgb.size());
    EXPECT_EQ(second.At(200, 200), Rgb(0, 0, 224));

    sim::InitialState(sim::current);
    for (int k = 1; k <= kFrames; ++k) {
        ExpectShowsTheModel(LoadFrame(program, k), k);
        if (HasFailure()) return;
        sim::Step();
    }
}

// By then the pattern has grown far past the seed, and every cell has been
// through far more roundings than in the first frames.
TEST(Frames, LateFrameShowsTheStateAfterAsManySteps) {
    constexpr int kLateFrame = 2000;
    Process program(ProgramCommand(), kHeadless);
    // Each frame is a 480,054-byte BMP on disk: the ones before the late one
    // are removed as soon as the next one has been started.
    std::optional<std::filesystem::path> previous = program.WaitForFrame(1, 60s);
    ASSERT_TRUE(previous) << "no frame 1" << program.Output();
    for (int k = 2; k <= kLateFrame + 1; ++k) {
        std::optional<std::filesystem::path> frame = program.WaitForFrame(k, 60s);
        ASSERT_TRUE(frame) << "no frame " << k << program.Output();
        if (k - 1 != kLateFrame) std::filesystem::remove(*previous);
        previous = std::move(frame);
    }
    ExpectCleanEnd(program);

    sim::InitialState(sim::current);
    for (int k = 1; k < kLateFrame; ++k) sim::Step();
    ExpectShowsTheModel(LoadFrame(program, kLateFrame), kLateFrame);
}

}  // namespace
