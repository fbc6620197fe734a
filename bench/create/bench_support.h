// What the builder's benchmarks share: their arguments and scratch folder,
// wall-clock seconds and ending the run on a failure of the table engine.
#pragma once

#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/table/status.h"

namespace bench {

inline double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Prints "PROGRAM: what" and ends the run with code 1.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}

inline void check(const table::Status& s) {
    if (!s) fail(s.message());
}

// The arguments [documents (100000)] [folder ($TMPDIR or /tmp)]; the
// benchmark works in PROGRAM-PID made below the folder, its current folder.
struct Run {
    std::uint32_t documents = 100000;
    std::filesystem::path folder;
};

inline Run enterRunFolder(int argc, char** argv) {
    Run run;
    if (argc > 1) run.documents = std::uint32_t(std::strtoul(argv[1], nullptr, 10));
    const char* tmp = std::getenv("TMPDIR");
    run.folder = std::filesystem::path(argc > 2 ? argv[2] : (tmp && *tmp ? tmp : "/tmp")) /
                 (std::string(program_invocation_short_name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(run.folder);
    std::filesystem::current_path(run.folder);
    return run;
}

}  // namespace bench
