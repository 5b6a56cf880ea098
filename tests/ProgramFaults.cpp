#include "ProgramFaults.h"

#include "FaultInjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

const std::vector<ProgramFault> kProgramFaults = {
    {"SDL_Init", 1, "CSDL::Init"},
    {"SDL_CreateWindow", 1, "CSDL::CreateWindow"},
    {"SDL_CreateRenderer", 1, "CSDL::CreateRenderer"},
    {"SDL_GetRendererInfo", 1, "CSDL::CreateRenderer"},
    {"SDL_CreateTexture", 1, "CSDL::CreateTexture"},
    {"SDL_UpdateTexture", 1, "CSDL::UpdateTexture"},
    {"SDL_UpdateTexture", 100, "CSDL::UpdateTexture"},
    {"SDL_RenderCopy", 1, "CSDL::RenderCopy"},
    {"SDL_RenderCopy", 100, "CSDL::RenderCopy"},
};

const char* const kInjectedError = "injected by the fault test";

namespace {

// The standard descriptors that Process gives the program, as the injector
// reports them: /dev/null for input, a file each for output and errors.
// Wine hands /dev/null to a Windows program as a character device, which
// GetFileType tells no more of.
#ifdef RD_SDL_STAND_IN
const char* const kDescriptorsAtFailure = "fd0=other fd1=file fd2=file";
#else
const char* const kDescriptorsAtFailure = "fd0=null fd1=file fd2=file";
#endif

}  // namespace
const char* const kFaultReport = "fault-report.txt";

Process::Environment WithFault(Process::Environment environment, const ProgramFault& fault) {
#ifdef RD_SDL_STAND_IN
    // The Windows program. LD_PRELOAD would reach Wine's own loader, never the
    // program's SDL2.dll: the launcher (tests/wine_session.sh) runs a copy of
    // the program's folder with the injector's SDL2.dll in it instead.
    environment["RD_SDL_STAND_IN"] = RD_SDL_STAND_IN;
#else
    environment["LD_PRELOAD"] = RD_FAULT_INJECTOR_PATH;
    // AddressSanitizer refuses to start unless its runtime comes first in the
    // library list, and the preloaded injector comes before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment["ASAN_OPTIONS"] =
        std::string(asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0";
#endif
    environment[fault::kFunction] = fault.function;
    environment[fault::kCall] = std::to_string(fault.call);
    environment[fault::kError] = kInjectedError;
    environment[fault::kReport] = kFaultReport;
    return environment;
}

namespace {

// Standard error as the program left it. Under Wine the session's own
// processes (wineboot, services and the rest, started with the program) write
// to the same descriptor, and one still starting as the session ends after an
// early failure now and then reports "wine client error:<thread>: ..." there.
std::string ProgramErrors(const Process& program) {
    const std::string errors = program.Errors();
#ifdef RD_SDL_STAND_IN
    std::istringstream lines(errors);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("wine client error:")) kept += line + "\n";
    }
    return kept;
#else
    return errors;
#endif
}

std::vector<std::string> ReportLines(const Process& program) {
    std::ifstream in(program.Directory() / kFaultReport);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string FailureReport(const Process& program) {
    for (const std::string& line : ReportLines(program)) {
        if (line.starts_with("failed ")) return line;
    }
    return "";
}

void ExpectNoVsync(const Process& program) {
    const std::vector<std::string> report = ReportLines(program);
    EXPECT_EQ(std::count(report.begin(), report.end(), "renderer vsync-flag=0 vsync-hint=0"), 1)
        << "one renderer, made without vsync";
    for (const std::string& line : report) {
        EXPECT_FALSE(line.starts_with("renderer ") && line != "renderer vsync-flag=0 vsync-hint=0")
            << line;
        EXPECT_FALSE(line.starts_with("set-vsync ") && line != "set-vsync 0") << line;
    }
}

void ExpectFailureLine(Process& program, const ProgramFault& fault) {
    // Not a time limit on the program: only a bound on waiting for a hang.
    ASSERT_TRUE(program.WaitForExit(120s)) << "still running: the failure did not end it";
    EXPECT_EQ(program.ExitStatus(), 1);
    std::string output = program.Output();
#ifdef RD_SDL_STAND_IN
    // The Windows program's text mode ends the line in CR LF.
    if (output.ends_with("\r\n")) output.erase(output.size() - 2, 1);
#endif
    EXPECT_EQ(output, "Error in " + std::string(fault.method) + " : " + kInjectedError + "\n");
    EXPECT_EQ(ProgramErrors(program), "");
    const std::string failed = "failed " + std::string(fault.function) + " call " +
                               std::to_string(fault.call) + " ";
    const std::string report = FailureReport(program);
    EXPECT_TRUE(report.starts_with(failed))
        << "the program never made call " << fault.call << " of " << fault.function;
    EXPECT_EQ(report, failed + kDescriptorsAtFailure)
        << "the descriptors at the failure, as the injector reports them";
}
