/*
 * Runs a program as a child process with posix_spawnp, passing argv and the current environment
 * directly with no shell in between. Descriptor 0 reads the input file, and descriptors 1 and 2
 * both write the output file, with /dev/null standing in for an empty name. runChild waits for the
 * child and reports its exit code; stopChild sends SIGTERM and reaps the child.
 */
#include "platform/os/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace os::testing {

pid_t startChild(const std::vector<std::string>& argv, const ChildFiles& files) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // posix_spawnp takes non-const pointers; these point into argv's strings, which outlive the
    // call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string in = files.input.empty() ? "/dev/null" : files.input;
    const std::string out = files.output.empty() ? "/dev/null" : files.output;

    // The file actions run in the child in order: open 0, open 1 (created with mode 0644 less the
    // umask, truncated), then duplicate 1 onto 2.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than setting errno; any non-zero value gives -1.
    const int err = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? pid : -1;
}

int runChild(const std::vector<std::string>& argv, const ChildFiles& files) {
    const pid_t pid = startChild(argv, files);
    if (pid < 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal gives -1, like one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void stopChild(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    // Waiting after the signal reaps the child, so it does not remain as a zombie.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace os::testing
