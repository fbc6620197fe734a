#include "platform/kit/testing/scenario_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUuid>
#include <sys/stat.h>

#include <cstdlib>

namespace kit::testing {

bool ScenarioResult::hasLine(const std::string& line) const {
    return indexOf(line) >= 0;
}

int ScenarioResult::indexOf(const std::string& line) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line) return static_cast<int>(i);
    }
    return -1;
}

std::string ScenarioResult::output() const {
    std::string out;
    for (const std::string& l : lines) out += l + '\n';
    return out;
}

ScenarioResult runScenario(const ScenarioRun& run) {
    ScenarioResult result;
    const QDir dir(QString::fromStdString(run.workDir));
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString scenarioFile = dir.absoluteFilePath(QStringLiteral(".scenario-%1.txt").arg(tag));
    const QString outFile = dir.absoluteFilePath(QStringLiteral(".scenario-%1.out").arg(tag));
    {
        QFile f(scenarioFile);
        if (!f.open(QIODevice::WriteOnly)) {
            result.stderrText = "cannot write " + scenarioFile.toStdString();
            return result;
        }
        f.write(QByteArray::fromStdString(run.scenario));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KIT_SCENARIO"), scenarioFile);
    env.insert(QStringLiteral("KIT_SCENARIO_OUT"), outFile);
    for (const auto& [k, v] : run.env)
        env.insert(QString::fromStdString(k), QString::fromStdString(v));

    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.absolutePath());
    QStringList args;
    for (const std::string& a : run.args) args << QString::fromStdString(a);
    p.start(QString::fromStdString(run.program), args);
    if (!p.waitForStarted(10000)) {
        result.stderrText = "cannot start " + run.program;
        QFile::remove(scenarioFile);
        return result;
    }
    if (!p.waitForFinished(run.timeoutMs)) {
        result.timedOut = true;
        p.kill();
        p.waitForFinished(5000);
    }
    result.stdoutText = p.readAllStandardOutput().toStdString();
    result.stderrText = p.readAllStandardError().toStdString();
    if (!result.timedOut) {
        result.crashed = p.exitStatus() == QProcess::CrashExit;
        result.exitCode = result.crashed ? -1 : p.exitCode();
    }
    QFile f(outFile);
    if (f.open(QIODevice::ReadOnly)) {
        for (QByteArray line : f.readAll().split('\n')) {
            if (line.endsWith('\r')) line.chop(1);
            result.lines.push_back(line.toStdString());
        }
        if (!result.lines.empty() && result.lines.back().empty()) result.lines.pop_back();
    }
    f.close();
    QFile::remove(outFile);
    QFile::remove(scenarioFile);
    return result;
}

}  // namespace kit::testing

namespace kit::testing {

ScenarioFolders::ScenarioFolders(const std::string& prefix) {
    std::string pattern = QDir::tempPath().toStdString() + "/" + prefix + ".XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    root_ = pattern;
    const std::string run = runtimeFolder();
    ::mkdir(run.c_str(), 0700);
}

ScenarioFolders::~ScenarioFolders() {
    if (!root_.empty()) QDir(QString::fromStdString(root_)).removeRecursively();
}

}  // namespace kit::testing
