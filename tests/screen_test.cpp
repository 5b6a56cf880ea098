#include "CScreen.h"
#include "FaultInjector.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// A small canvas on SDL's dummy video driver with the software renderer: a real
// renderer and texture, no display.
class ScreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 3;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        canvas.Open("screen test", kWidth, kHeight);
    }
    void TearDown() override { canvas.Close(); }

    // What the renderer's target holds at (x, y), as an ARGB8888 word.
    Uint32 RendererPixel(int x, int y) {
        const SDL_Rect rect{x, y, 1, 1};
        Uint32 word = 0;
        EXPECT_EQ(SDL_RenderReadPixels(canvas.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &word,
                                       sizeof word),
                  0)
            << SDL_GetError();
        return word | 0xFF000000u;  // the window surface has no alpha of its own
    }

    CScreen canvas{};  // value-initialised, so an untouched texture reads as null
};

TEST_F(ScreenTest, FreshBufferIsAllZeroWords) {
    canvas.CreateBuffer();
    ASSERT_NE(canvas.pixels, nullptr);
    for (int i = 0; i < kWidth * kHeight; ++i) EXPECT_EQ(canvas.pixels[i].Word(), 0u) << i;
}

TEST_F(ScreenTest, PixelsAreRowMajor) {
    canvas.CreateBuffer();
    EXPECT_EQ(canvas.Index(0, 1), kWidth);
    EXPECT_EQ(canvas.Index(3, 2), 3 + 2 * kWidth);
    canvas.SetPixel(kWidth - 1, kHeight - 1, CColor(0x12345678u));
    EXPECT_EQ(canvas.pixels[kWidth * kHeight - 1].Word(), 0x12345678u);
    canvas.SetPixel(1, 2, CColor(1, 2, 3, 4));
    EXPECT_EQ(canvas.GetPixel(1, 2), CColor(1, 2, 3, 4));
    EXPECT_EQ(canvas.pixels[1 + 2 * kWidth], CColor(1, 2, 3, 4));
}

TEST_F(ScreenTest, ClearWithoutBufferGoesToTheRenderer) {
    canvas.Clear(CColor(10, 20, 30, 255));
    EXPECT_EQ(RendererPixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(RendererPixel(kWidth - 1, kHeight - 1), 0xFF0A141Eu);
}

TEST_F(ScreenTest, ClearWithBufferOnlyRewritesTheBuffer) {
    canvas.Clear(CColor(10, 20, 30, 255));
    canvas.CreateBuffer();
    canvas.Clear(CColor(200, 100, 50, 7));
    for (int i = 0; i < kWidth * kHeight; ++i) EXPECT_EQ(canvas.pixels[i], CColor(200, 100, 50, 7));
    EXPECT_EQ(RendererPixel(2, 1), 0xFF0A141Eu) << "nothing reaches the renderer before Present";
}

TEST_F(ScreenTest, PresentShowsTheWholeBuffer) {
    canvas.CreateBuffer();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) canvas.SetPixel(x, y, CColor(x * 40, y * 80, 255 - x, 255));
    }
    canvas.Present();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(RendererPixel(x, y), CColor(x * 40, y * 80, 255 - x, 255).Word())
                << x << "," << y;
        }
    }
}

TEST_F(ScreenTest, PresentWithoutBufferShowsWhatTheRendererHolds) {
    canvas.Clear(CColor(1, 2, 3, 255));
    canvas.Present();
    EXPECT_EQ(canvas.texture, nullptr) << "no texture is made or touched without a buffer";
    EXPECT_EQ(RendererPixel(4, 2), 0xFF010203u);
}

// The buffer Close frees must not stay in the canvas: opened again, the
// canvas has no buffer, so Clear and Present go to the renderer instead of
// into freed memory.
TEST_F(ScreenTest, CloseLeavesNoPixelBufferBehind) {
    canvas.CreateBuffer();
    canvas.Close();
    const bool forgotten = canvas.pixels == nullptr;
    canvas.pixels = nullptr;  // else the fixture's Close would free it again
    ASSERT_TRUE(forgotten) << "Close left the freed pixel buffer in the canvas";
    canvas.Open("screen test", kWidth, kHeight);
    canvas.Clear(CColor(10, 20, 30, 255));
    canvas.Present();
    EXPECT_EQ(RendererPixel(kWidth - 1, kHeight - 1), 0xFF0A141Eu);
}

// Clear without a buffer is the one road to these two checked calls.
struct ClearFault {
    const char* function;
    const char* line;  // what must be printed, as a regular expression
};

class ScreenClearFailure : public ScreenTest, public ::testing::WithParamInterface<ClearFault> {};

TEST_P(ScreenClearFailure, PrintsTheLineOfItsCallAndExitsWithOne) {
    // SDL's threads are running: the child starts afresh rather than from a
    // fork of them, where it can (tests/CMakeLists.txt says where not).
    GTEST_FLAG_SET(death_test_style, RD_DEATH_TEST_STYLE);
    EXPECT_EXIT(
        {
            setenv(fault::kFunction, GetParam().function, 1);
            setenv(fault::kError, "injected by the canvas test", 1);
            // The line goes to standard output; a death test reads standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            canvas.Clear(CColor(10, 20, 30, 255));
        },
        ::testing::ExitedWithCode(1), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, ScreenClearFailure,
    ::testing::Values(
        ClearFault{"SDL_SetRenderDrawColor",
                   "(^|\n)Error in CSDL::SetRenderDrawColor : injected by the canvas test\n$"},
        ClearFault{"SDL_RenderClear",
                   "(^|\n)Error in CSDL::RenderClear : injected by the canvas test\n$"}),
    [](const auto& info) { return std::string(info.param.function); });

}  // namespace
