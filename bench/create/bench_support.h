// What the builder's benchmarks share: a clock and failing loudly.
#pragma once

#include <unistd.h>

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

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}

inline void check(const table::Status& s) {
    if (!s) fail(s.message());
}

// The benchmark's arguments: [documents (100000)] [folder ($TMPDIR or /tmp)].
inline std::uint32_t documentsArgument(int argc, char** argv) {
    return argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
}

// Makes a sub-folder of its own in the folder argument current and returns it.
inline std::filesystem::path enterScratchFolder(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path folder =
        std::filesystem::path(argc > 2 ? argv[2] : (tmp && *tmp ? tmp : "/tmp")) /
        (std::string(program_invocation_short_name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    return folder;
}

}  // namespace bench
