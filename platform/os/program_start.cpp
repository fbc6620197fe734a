#include "platform/os/program_start.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/os/file_names.h"

namespace os {

namespace {

const QString kNoActivateVariable = QStringLiteral("KIT_SHOW_NO_ACTIVATE");

// A started program must not inherit this process's open files: a table's flock
// or a title registry's socket would live on in the child after this process
// closes them. Qt passes every descriptor without close-on-exec on, so mark them
// all; that changes nothing for this process itself.
void markDescriptorsCloseOnExec() {
#ifdef CLOSE_RANGE_CLOEXEC
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != ::dirfd(dir)) {
            const int flags = ::fcntl(fd, F_GETFD);
            if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
        }
    }
    ::closedir(dir);
}

}  // namespace

std::string programPath(const std::string& programFolder, std::string_view originalName) {
    return resolveName(programFolder, programFileName(originalName));
}

Status startProgram(const std::string& programFolder, std::string_view originalName,
                    const std::vector<std::string>& arguments, StartOptions options) {
    return startWatchedProgram(programFolder, originalName, arguments, options).status;
}

Result<StartedProgram> startWatchedProgram(const std::string& programFolder,
                                           std::string_view originalName,
                                           const std::vector<std::string>& arguments,
                                           StartOptions options) {
    const std::string path = programPath(programFolder, originalName);
    QStringList args;
    for (const std::string& argument : arguments) args << QString::fromStdString(argument);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A scenario drives the program it was given to, never the programs that
    // one starts.
    environment.remove(QStringLiteral("KIT_SCENARIO"));
    environment.remove(QStringLiteral("KIT_SCENARIO_OUT"));
    if (options.showWithoutActivating) {
        environment.insert(kNoActivateVariable, QStringLiteral("1"));
    } else {
        environment.remove(kNoActivateVariable);
    }

    QProcess process;
    process.setProgram(QString::fromStdString(path));
    process.setArguments(args);
    process.setProcessEnvironment(environment);
    markDescriptorsCloseOnExec();
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        return {
            Status::failure("cannot start '" + path + "': " + process.errorString().toStdString()),
            {}};
    }
    return {Status::success(), {pid}};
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
