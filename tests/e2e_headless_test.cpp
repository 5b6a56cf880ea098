// The real program on SDL's dummy video driver, which saves every presented
// frame as a BMP in the working directory; what it shows is in
// e2e_frames_test.cpp.
#include "Process.h"
#include "ProgramFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>

namespace {

using namespace std::chrono_literals;

// The names the dummy driver saves frames under, as SDL 2 and SDL 3 (so
// sdl2-compat) write them, beside the other files of a scratch directory.
struct SavedFrameNameCase {
    const char* name;
    std::optional<int> number;
};

class SavedFrameName : public ::testing::TestWithParam<SavedFrameNameCase> {};

TEST_P(SavedFrameName, GivesTheFrameNumberOfASavedFrameAlone) {
    EXPECT_EQ(SavedFrameNumber(GetParam().name), GetParam().number) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SavedFrameName,
    ::testing::Values(SavedFrameNameCase{"SDL_window1-00000001.bmp", 1},
                      SavedFrameNameCase{"SDL_window2-00002001.bmp", 2001},
                      SavedFrameNameCase{"SDL_window12-00000003.bmp", 3},
                      SavedFrameNameCase{"SDL_window-00000001.bmp", std::nullopt},
                      SavedFrameNameCase{"SDL_windowA-00000001.bmp", std::nullopt},
                      SavedFrameNameCase{"SDL_window1-0000001.bmp", std::nullopt},
                      SavedFrameNameCase{"SDL_window1-000000001.bmp", std::nullopt},
                      SavedFrameNameCase{"SDL_window1-0000000x.bmp", std::nullopt},
                      SavedFrameNameCase{"SDL_window1-00000001.bmp.tmp", std::nullopt},
                      SavedFrameNameCase{"stdout.txt", std::nullopt}));

class HeadlessSignal : public ::testing::TestWithParam<int> {};

TEST_P(HeadlessSignal, EndsCleanlyWithStatusZero) {
    Process program(ProgramCommand(), kHeadless);
    ASSERT_TRUE(program.WaitForFrame(2, 60s)) << program.Output();
    program.Signal(GetParam());
    ASSERT_TRUE(program.WaitForExit(30s));
    EXPECT_EQ(program.ExitStatus(), 0);
    EXPECT_EQ(program.Output(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

struct FailureCase {
    const char* name;
    Process::Environment environment;
    std::string failedCall;
};

class StartupFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailure, PrintsOneErrorLineAndExitsWithOne) {
    Process program(ProgramCommand(), GetParam().environment);
    ASSERT_TRUE(program.WaitForExit(30s)) << "the program must end by itself";
    EXPECT_EQ(program.ExitStatus(), 1);
    const std::string output = program.Output();
    const std::string prefix = "Error in " + GetParam().failedCall + " : ";
    EXPECT_TRUE(output.starts_with(prefix)) << output << program.Errors();
    EXPECT_GT(output.size(), prefix.size() + 1) << "SDL's error text is missing: " << output;
    EXPECT_TRUE(output.ends_with("\n")) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_FALSE(SavedFrame(program.Directory(), 1));
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, StartupFailure,
    ::testing::Values(
        FailureCase{"UnknownVideoDriver", {{"SDL_VIDEODRIVER", "no-such-driver"}}, "CSDL::Init"},
        // The dummy driver has no accelerated renderer: only the software one works there.
        FailureCase{"NoAcceleratedRenderer", {{"SDL_VIDEODRIVER", "dummy"}},
                    "CSDL::CreateRenderer"},
        FailureCase{"UnknownRenderDriver",
                    {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "no-such-renderer"}},
                    "CSDL::CreateRenderer"}),
    [](const auto& info) { return info.param.name; });

// The one failure whose whole line is known beforehand: SDL names the driver
// it lacks. A Windows build ends the line in CR LF, as text mode writes it.
TEST(StartupFailureLine, NamesTheVideoDriverThatIsMissing) {
    Process program(ProgramCommand(), {{"SDL_VIDEODRIVER", "bogus"}});
    ASSERT_TRUE(program.WaitForExit(30s)) << "the program must end by itself";
    EXPECT_EQ(program.ExitStatus(), 1);
    std::string output = program.Output();
    if (output.ends_with("\r\n")) output.erase(output.size() - 2, 1);
    EXPECT_EQ(output, "Error in CSDL::Init : bogus not available\n");
    EXPECT_EQ(program.Errors(), "");
}

// No frames saved: the faults are about the failure line alone.
const Process::Environment kHeadlessQuiet = {
    {"SDL_VIDEODRIVER", "dummy"},
    {"SDL_RENDER_DRIVER", "software"},
};

class HeadlessFault : public ::testing::TestWithParam<ProgramFault> {};

TEST_P(HeadlessFault, PrintsOneErrorLineAndExitsWithOne) {
    Process program(ProgramCommand(), WithFault(kHeadlessQuiet, GetParam()));
    ExpectFailureLine(program, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sdl, HeadlessFault, ::testing::ValuesIn(kProgramFaults),
                         [](const auto& info) { return info.param.Name(); });

TEST(HeadlessRenderer, AsksForNoVsync) {
    // The second frame fails, so the program ends by itself after one frame.
    const ProgramFault fault{"SDL_RenderCopy", 2, "CSDL::RenderCopy"};
    Process program(ProgramCommand(), WithFault(kHeadlessQuiet, fault));
    ExpectFailureLine(program, fault);
    ExpectNoVsync(program);
}

// Standard descriptors closed at start. Left so, SDL's sockets and files take
// them (under the dummy driver a netlink socket lands on 1), and the failure
// line would be written into one.
struct ClosedDescriptors {
    const char* name;
    std::vector<int> closed;
    const char* descriptorsAtFailure;  // as the fault injector reports them
};

class HeadlessClosedDescriptors : public ::testing::TestWithParam<ClosedDescriptors> {};

TEST_P(HeadlessClosedDescriptors, AreDevNullWhenTheLineIsPrinted) {
    const ProgramFault fault{"SDL_RenderCopy", 1, "CSDL::RenderCopy"};
    Process program(ProgramCommand(), WithFault(kHeadlessQuiet, fault), GetParam().closed);
    ASSERT_TRUE(program.WaitForExit(120s));
    EXPECT_EQ(program.ExitStatus(), 1);
    const std::vector<int>& closed = GetParam().closed;
    const bool outputClosed = std::find(closed.begin(), closed.end(), 1) != closed.end();
    const std::string line = "Error in CSDL::RenderCopy : " + std::string(kInjectedError) + "\n";
    EXPECT_EQ(program.Output(), outputClosed ? "" : line);
    EXPECT_EQ(program.Errors(), "");
    EXPECT_EQ(FailureReport(program),
              std::string("failed SDL_RenderCopy call 1 ") + GetParam().descriptorsAtFailure);
}

INSTANTIATE_TEST_SUITE_P(
    Start, HeadlessClosedDescriptors,
    ::testing::Values(
        ClosedDescriptors{"StandardOutput", {1}, "fd0=null fd1=null fd2=file"},
        ClosedDescriptors{"StandardInputAndError", {0, 2}, "fd0=null fd1=file fd2=null"},
        ClosedDescriptors{"AllThree", {0, 1, 2}, "fd0=null fd1=null fd2=null"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
