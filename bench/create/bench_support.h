// What the builder's benchmarks share: a clock and failing loudly.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace bench
