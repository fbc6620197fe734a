// Test support: another program run as a child process, with its standard
// input and output taken from and sent to files, never through a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace os::testing {

struct ChildFiles {
    std::string input{};   // standard input; empty: /dev/null
    std::string output{};  // standard output and error, created or replaced; empty: /dev/null
};

// Starts argv[0] (looked up in PATH when it holds no '/') with argv[1...] as
// its arguments, each passed as it stands. Returns the child's pid, or -1 when
// it could not be started.
pid_t startChild(const std::vector<std::string>& argv, const ChildFiles& files = {});

// startChild, then waits for the child: its exit code, or -1 when it could not
// be started or did not exit normally.
int runChild(const std::vector<std::string>& argv, const ChildFiles& files = {});

// Ends a child started by startChild (SIGTERM) and reaps it.
void stopChild(pid_t pid);

}  // namespace os::testing
