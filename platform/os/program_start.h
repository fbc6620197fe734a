// Starting another of the programs as a process of its own, without waiting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/status.h"

namespace os {

struct StartOptions {
    // The started program shows its first window without taking the focus from
    // the caller's window. Passed on as KIT_SHOW_NO_ACTIVATE=1 in its
    // environment, which the window kit honours at the first show; without the
    // option the variable is removed, so it is never inherited by accident.
    bool showWithoutActivating = false;
};

// Path of a program file in a folder: the name the programs call it by made a
// file name of this platform (programFileName) and found without regard to case.
// "/opt/col/" and "arv3.exe" give "/opt/col/arv3".
std::string programPath(const std::string& programFolder, std::string_view calledName);

// Starts the program `calledName` ("docview.exe") of `programFolder` with the
// arguments, each passed as one argument as it stands (no shell, no quoting
// rules), in the caller's current folder and environment. Does not wait for the
// program, only for its start: the result tells whether it runs (missing, not
// executable, or refused by the system, such as a file that is no program).
// No open file of this process reaches the program, and none outlives a start
// that failed: the caller may reopen its tables at once.
Status startProgram(const std::string& programFolder, std::string_view calledName,
                    const std::vector<std::string>& arguments, StartOptions options = {});

// A started program's process.
struct StartedProgram {
    long long pid = 0;
};

// As startProgram; on success also the started process, for programRunning.
Result<StartedProgram> startWatchedProgram(const std::string& programFolder,
                                           std::string_view calledName,
                                           const std::vector<std::string>& arguments,
                                           StartOptions options = {});

// Whether the process still runs; an ended one that nobody has reaped yet
// does not.
bool programRunning(const StartedProgram& program);

}  // namespace os
