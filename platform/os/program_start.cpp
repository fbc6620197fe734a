#include "platform/os/program_start.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/os/file_names.h"

extern char** environ;

namespace os {

namespace {

constexpr std::string_view kNoActivateVariable = "KIT_SHOW_NO_ACTIVATE";
// The report pipe's end in the intermediate process.
constexpr int kReportFd = 3;

bool named(const char* entry, std::string_view name) {
    return std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '=';
}

// The caller's environment for the started program: a scenario drives the
// program it was given to, never the programs that one starts, and the
// no-activate request is given only when asked for, never inherited.
std::vector<std::string> environmentFor(StartOptions options) {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        if (named(*e, "KIT_SCENARIO") || named(*e, "KIT_SCENARIO_OUT") ||
            named(*e, kNoActivateVariable))
            continue;
        out.emplace_back(*e);
    }
    if (options.showWithoutActivating) out.push_back(std::string(kNoActivateVariable) + "=1");
    return out;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// In the forked intermediate: closes every descriptor above the report pipe.
// Only calls that are safe after a fork.
void closeAllFrom(int first) {
#ifdef CLOSE_RANGE_UNSHARE
    if (::close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
#endif
    struct rlimit limit;
    int last = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < rlim_t(last))
        last = static_cast<int>(limit.rlim_cur);
    for (int fd = first; fd < last; ++fd) ::close(fd);
}

// What the intermediate and the program tell the caller through the report
// pipe: the program's process, or why it could not start. One write each, so
// the two never interleave.
struct Report {
    enum Kind : int { Started = 1, Failed = 2 } kind;
    int value;  // the process id, or the error
};

void report(Report::Kind kind, int value) {
    const Report r{kind, value};
    ssize_t ignored = ::write(kReportFd, &r, sizeof r);
    (void)ignored;
}

Status failure(const std::string& path, int error) {
    return Status::failure("cannot start '" + path + "': " + std::strerror(error));
}

}  // namespace

std::string programPath(const std::string& programFolder, std::string_view calledName) {
    return resolveName(programFolder, programFileName(calledName));
}

Status startProgram(const std::string& programFolder, std::string_view calledName,
                    const std::vector<std::string>& arguments, StartOptions options) {
    return startWatchedProgram(programFolder, calledName, arguments, options).status;
}

Result<StartedProgram> startWatchedProgram(const std::string& programFolder,
                                           std::string_view calledName,
                                           const std::vector<std::string>& arguments,
                                           StartOptions options) {
    const std::string path = programPath(programFolder, calledName);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {failure(path, errno), {}};
    if (!S_ISREG(st.st_mode)) return {failure(path, EACCES), {}};
    if (::access(path.c_str(), X_OK) != 0) return {failure(path, errno), {}};

    std::vector<std::string> argStrings{path};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envStrings = environmentFor(options);
    std::vector<char*> argv = pointersTo(argStrings);
    std::vector<char*> envp = pointersTo(envStrings);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {failure(path, errno), {}};
    // The program is started from an intermediate process that first closes
    // every descriptor but the standard ones, so that no table, lock or
    // socket of this process lives on in either, also when the start fails;
    // the intermediate ends at once and leaves the program to init.
    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        if (pipeFds[1] != kReportFd) ::dup2(pipeFds[1], kReportFd);
        ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
        closeAllFrom(kReportFd + 1);
        const pid_t program = ::fork();
        if (program == 0) {
            ::execve(argv[0], argv.data(), envp.data());
            report(Report::Failed, errno);
            ::_exit(127);
        }
        if (program < 0) {
            report(Report::Failed, errno);
        } else {
            report(Report::Started, program);
        }
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(pipeFds[1]);
    if (intermediate < 0) {
        ::close(pipeFds[0]);
        return {failure(path, forkError), {}};
    }
    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The pipe ends when the program is running (its end closed on exec) or
    // has failed; a failure report wins over the started one.
    StartedProgram started;
    int error = 0;
    bool told = false;
    for (;;) {
        Report r{};
        const ssize_t n = ::read(pipeFds[0], &r, sizeof r);
        if (n < 0 && errno == EINTR) continue;
        if (n != sizeof r) break;
        told = true;
        if (r.kind == Report::Started) started.pid = r.value;
        if (r.kind == Report::Failed) error = r.value;
    }
    ::close(pipeFds[0]);
    if (error != 0) return {failure(path, error), {}};
    if (!told) return {failure(path, ECHILD), {}};
    return {Status::success(), started};
}

bool programRunning(const StartedProgram& program) {
    if (program.pid <= 0) return false;
    // The state follows the command name's closing parenthesis.
    std::ifstream in("/proc/" + std::to_string(program.pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return false;
    const char state = stat[close + 2];
    return state != 'Z' && state != 'X';
}

}  // namespace os
