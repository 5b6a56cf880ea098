#pragma once

#include "Process.h"

#include <string>
#include <vector>

// Runs of the real program with the SDL fault injector preloaded.
struct ProgramFault {
    const char* function;  // the SDL function that fails
    int call;              // on its call number, from 1
    const char* method;    // the CSDL method that must report it

    // The name of the case, for GoogleTest: "SDL_RenderCopy_100".
    std::string Name() const { return std::string(function) + "_" + std::to_string(call); }
};

// Every checked SDL call the program makes on its way, at the first frame and
// at a later one for those made every frame.
extern const std::vector<ProgramFault> kProgramFaults;

// The error text the injector sets for SDL_GetError.
extern const char* const kInjectedError;

// `environment` plus what preloads the injector and makes `fault` happen.
// The injector reports to kFaultReport in the program's directory.
Process::Environment WithFault(Process::Environment environment, const ProgramFault& fault);
extern const char* const kFaultReport;

// The injector's line about the failure it made ("failed <function> call <n>
// fd0=<kind> ..."), or empty if it made none.
std::string FailureReport(const Process& program);

// Checks that the program asked for no vertical sync: not by the flag nor the
// hint when it made its renderer, nor afterwards.
void ExpectNoVsync(const Process& program);

// Checks a run that `fault` ended: within a generous deadline, status 1,
// exactly the line of its CSDL method with the injected text on standard
// output, nothing on standard error.
void ExpectFailureLine(Process& program, const ProgramFault& fault);
