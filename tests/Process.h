#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A child process for the end-to-end tests, `argv[0]` looked up in PATH unless
// it holds a slash, run in a scratch directory of its own with its standard
// output and error captured to files there. It starts from this process'
// environment minus every SDL_ variable and DISPLAY, so that the machine's
// settings cannot leak into a test; `environment` then sets variables (an
// empty value unsets one). Standard descriptors named in
// `closed` (0, 1 or 2) are left closed in the child.
class Process {
public:
    using Environment = std::map<std::string, std::string>;

    Process(const std::vector<std::string>& argv, const Environment& environment,
            const std::vector<int>& closed = {});
    ~Process();  // kills it if still running, removes the scratch directory
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    const std::filesystem::path& Directory() const { return directory_; }
    pid_t Pid() const { return pid_; }
    void Signal(int signal);

    // True when the process has ended; does not wait.
    bool HasExited() { return !running_ || Reap(false); }
    // True once the process has ended, within the timeout. A process that is
    // still running then is killed, and this returns false.
    bool WaitForExit(std::chrono::milliseconds timeout);
    // The path of saved frame `k` (SavedFrame) once it is in the scratch
    // directory, within the timeout; nothing at once if the process ends
    // first, or when the time is up.
    std::optional<std::filesystem::path> WaitForFrame(int k, std::chrono::milliseconds timeout);

    // The exit status, or nothing when the process was ended by a signal.
    std::optional<int> ExitStatus() const { return exitStatus_; }
    std::string Output() const;  // standard output so far
    std::string Errors() const;  // standard error so far

private:
    bool Reap(bool block);

    std::filesystem::path directory_;
    pid_t pid_ = -1;
    bool running_ = false;
    std::optional<int> exitStatus_;
};

// The command that starts the program under test: the program built alongside
// the tests, or the one the build names, behind its launcher if it has one
// (an emulator, say).
std::vector<std::string> ProgramCommand();

// SDL's dummy video driver with the software renderer, saving every presented
// frame as a BMP in the working directory: the real program with no screen.
inline const Process::Environment kHeadless = {
    {"SDL_VIDEODRIVER", "dummy"},
    {"SDL_RENDER_DRIVER", "software"},
    {"SDL_VIDEO_DUMMY_SAVE_FRAMES", "1"},
};

// SDL's dummy driver saves frame k (from 1) as SDL_window<id>-<k in 8
// digits>.bmp, <id> being the window's: 1 under SDL 2, 2 under SDL 3 and so
// under sdl2-compat.
// The frame number a file of that name holds, or nothing for any other name.
std::optional<int> SavedFrameNumber(std::string_view fileName);
// The path of saved frame `k` in `directory`, or nothing while there is none.
std::optional<std::filesystem::path> SavedFrame(const std::filesystem::path& directory, int k);
