// Helpers shared by the table engine's tests: a temporary folder and raw file
// access for checking and damaging bytes.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/table/hiding.h"
#include "platform/table/rewrite_hook.h"
#include "platform/table/work_areas.h"

namespace table::test {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tabletest.XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `work` in a child process that is killed when its rewrite reaches
// `stage`; true when it was.
inline bool killedAt(testing::RewriteStage stage, const std::function<void()>& work) {
    static testing::RewriteStage killAt;
    killAt = stage;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        testing::setRewriteHook([](testing::RewriteStage reached) {
            if (reached == killAt) ::raise(SIGKILL);
        });
        work();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

// Leaves the process-wide state as a test found it.
struct CleanState {
    CleanState() { reset(); }
    ~CleanState() { reset(); }
    static void reset() {
        setDeletedHidden(false);
        WorkAreas::instance().closeAll();
        WorkAreas::instance().select(1);
    }
};

}  // namespace table::test
