/*
 * Starts a program with fork and execve in a scratch directory, its output going to files there,
 * then polls for its end or for the frames it saves. The constructor sets running_ and Reap alone
 * clears it, on collecting the child. Each kill outside the constructor depends on that flag,
 * because a collected child's pid may be given to another process. The free functions at the end
 * recognise saved frames by file name alone.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

std::filesystem::path MakeScratchDirectory() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, which then holds the
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "rd-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A file that can't be opened gives an empty string, so output asked for before the child has
// created its files reads as empty.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Inherited variables that are overridden are dropped first, so that no name occurs twice. An
// override of {"HOME", ""} therefore leaves the child without HOME.
std::vector<std::string> ChildEnvironment(const Process::Environment& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name.starts_with("SDL_") || name == "DISPLAY" || overrides.count(name)) continue;
        result.push_back(variable);
    }
    for (const auto& [name, value] : overrides) {
        if (!value.empty()) result.push_back(name + "=" + value);
    }
    return result;
}

// execve takes no bare name, and after fork the child may not search itself.
std::string FindExecutable(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::istringstream directories(path ? path : "/usr/bin:/bin");
    for (std::string directory; std::getline(directories, directory, ':');) {
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throw std::runtime_error(name + " not found in PATH");
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const Environment& environment,
                 const std::vector<int>& closed)
    : directory_(MakeScratchDirectory()) {
    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls.
    std::vector<std::string> env = ChildEnvironment(environment);
    // These pointers lead into the strings of env, which must stay alive and unchanged until
    // execve. The null pointer marks the end of the list.
    std::vector<char*> envp;
    for (auto& variable : env) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    if (args.empty()) throw std::invalid_argument("Process needs a command");
    args[0] = FindExecutable(args[0]);
    std::vector<char*> argp;
    for (auto& arg : args) argp.push_back(arg.data());
    argp.push_back(nullptr);
    const std::string dir = directory_.string();
    const std::string out = (directory_ / "stdout.txt").string();
    const std::string err = (directory_ / "stderr.txt").string();

    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A test that dies must not leave the program running behind it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Close-on-exec, so that the program starts with no descriptors but 0, 1, 2.
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        // _exit skips the exit handlers and stdio buffers copied from the parent. The parent sees
        // a failed setup or execve as exit status 127.
        if (outFd < 0 || errFd < 0 || nullFd < 0 || chdir(dir.c_str()) != 0) _exit(127);
        // The copies dup2 makes lack close-on-exec, so they outlive execve while the descriptors
        // they came from close.
        dup2(nullFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        for (const int fd : closed) close(fd);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    running_ = true;
}

Process::~Process() {
    if (running_) {
        // The child is dead and collected before its directory is removed, so it can't write there
        // any more.
        kill(pid_, SIGKILL);
        Reap(true);
    }
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void Process::Signal(int signal) {
    if (running_) kill(pid_, signal);
}

// Without blocking, waitpid returns 0 while the child runs, and nothing changes. A child ended by
// a signal clears running_ but leaves exitStatus_ empty.
bool Process::Reap(bool block) {
    int status = 0;
    const pid_t result = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (result != pid_) return false;
    running_ = false;
    if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
    return true;
}

bool Process::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child is checked before the clock, so one that ends during the last sleep still counts
    // as in time. With a timeout of 12 ms the checks come at about 0, 5, 10 and 15 ms, and the
    // last one kills.
    while (running_ && !Reap(false)) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            Reap(true);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::optional<std::filesystem::path> Process::WaitForFrame(int k,
                                                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looking for the frame first finds one saved earlier even if the process has since ended.
        // Unlike WaitForExit, running out of time here leaves the process running.
        if (auto frame = SavedFrame(directory_, k)) return frame;
        if (!running_ || Reap(false) || std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string Process::Output() const { return ReadFile(directory_ / "stdout.txt"); }
std::string Process::Errors() const { return ReadFile(directory_ / "stderr.txt"); }

std::vector<std::string> ProgramCommand() {
    return {
#include "ProgramCommand.inc"
    };
}

// For "SDL_window1-00000012.bmp" the trimmed name is "1-00000012": the dash is at 1, 10 - 1 - 1 =
// 8 digits follow it, and the result is 12.
std::optional<int> SavedFrameNumber(std::string_view fileName) {
    constexpr std::string_view prefix = "SDL_window", suffix = ".bmp";
    constexpr std::size_t kDigits = 8;
    if (!fileName.starts_with(prefix) || !fileName.ends_with(suffix)) return std::nullopt;
    fileName.remove_prefix(prefix.size());
    fileName.remove_suffix(suffix.size());
    const std::size_t dash = fileName.find('-');
    if (dash == 0 || dash == std::string_view::npos || fileName.size() - dash - 1 != kDigits) {
        return std::nullopt;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string_view id = fileName.substr(0, dash), number = fileName.substr(dash + 1);
    if (!std::all_of(id.begin(), id.end(), isDigit) ||
        !std::all_of(number.begin(), number.end(), isDigit)) {
        return std::nullopt;
    }
    // Eight decimal digits are at most 99999999, which fits an int, so stoi can't throw here.
    return std::stoi(std::string(number));
}

std::optional<std::filesystem::path> SavedFrame(const std::filesystem::path& directory, int k) {
    // The program may be saving and the test deleting frames meanwhile: an
    // entry gone by the time it is looked at is no error.
    std::error_code error;
    // A directory that can't be opened or read further sets the error and ends the search with no
    // frame.
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        // An empty optional equals no number, so files with other names are passed over.
        if (SavedFrameNumber(entry->path().filename().string()) == k) return entry->path();
    }
    return std::nullopt;
}
