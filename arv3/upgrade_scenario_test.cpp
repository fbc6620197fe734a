// The program update of the real search program against an FTP server on
// loopback: the version check, the updater's download, its signature check
// and its start at shut-down.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "arv3/ftp_exchange.h"
#include "arv3/services_scenario_fixture.h"

namespace arv3::testing {
namespace {

const std::string kQuestion =
    "box ALERT_ICO|Обновление программы|Найдена новая версия программы.\\n"
    "Если потребуется изменение баз данных, то процесс обновления может быть долгим,\\n"
    "но его необходимо довести до конца, иначе работоспособность программы будет нарушена.\\n"
    "Не запускайте обновление, если вы не уверены, что можете дождаться его окончания.\\n"
    "\\n\\nОбновить? ";
const std::string kRestart =
    "box ALERT_ICO|Обновление программы|Перезапустить программу прямо сейчас?";
const std::string kNoUpdates = "box ALERT_ICO|Внимание!|Обновлений не найдено.";
const std::string kRejected =
    "box exclamation|Обновление программы|Загруженное обновление не прошло проверку подлинности "
    "и удалено.";
const std::string kNotDownloaded =
    "box exclamation|Ошибка|Не удалось загрузить обновление. Попробуйте позже.";
const std::string kTooLarge =
    "box exclamation|Ошибка|Обновление не загружено: файл обновления больше 256 МБ.";

// The updater leaves a marker in the folder it is started in.
const std::string kUpdaterScript = "#!/bin/sh\necho ran > upgrade_marker\nexit 0\n";

bool appears(const fs::path& path, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class UpgradeScenario : public ServicesScenario {
  protected:
    void serveVersion(const std::string& text) { writeBytes(served() / "upgrade2.arv", text); }
    void serveSignedUpdater(const std::string& signer = kSigner) {
        codesign::testing::TestCa& c = testCa();
        ASSERT_TRUE(c.writeSignedFile((served() / "arv3_upgrade.exe").string(), kUpdaterScript,
                                      c.issue(signer)));
    }
    // The server with a version file and a signed updater, and arv3.ini.
    void serveUpdate(const std::string& version, const std::string& signer = kSigner) {
        startServer();
        serveVersion(version);
        serveSignedUpdater(signer);
        writeSettings();
    }
    fs::path updater() const { return program() / "arv3_upgrade"; }
    fs::path marker() const { return program() / "upgrade_marker"; }

    // Runs `scenario` and, once the updater it downloads has passed its check
    // (made runnable by its owner), does `meanwhile` as the run goes on. The
    // run's result; none when no updater passed within 20 s.
    std::optional<ScenarioResult> runAfterTheCheck(const std::string& scenario,
                                                   const std::function<void()>& meanwhile) {
        auto running = std::async(std::launch::async, [&] { return runScenario(run(scenario)); });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code ec;
        while (fs::status(updater(), ec).permissions() != fs::perms::owner_all &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const bool passed = fs::status(updater(), ec).permissions() == fs::perms::owner_all;
        if (passed) meanwhile();
        ScenarioResult res = running.get();
        return passed ? std::optional(std::move(res)) : std::nullopt;
    }
};

struct VersionCase {
    const char* name;
    std::optional<std::string> file;  // none: no version file on the server
    bool newer;
    bool stored = true;  // kept in the program folder
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionFile : public UpgradeScenario, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionFile, NewerVersionsAreOffered) {
    const VersionCase c = GetParam();
    startServer();
    if (c.file) serveVersion(*c.file);
    serveSignedUpdater();
    writeSettings();
    const ScenarioResult res = runScenario(run("press Win_1 UPGRADE\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(res.hasLine(kQuestion), c.newer);
    EXPECT_EQ(res.hasLine(kNoUpdates), !c.newer);
    EXPECT_FALSE(res.hasLine("box exclamation|Ошибка 3|Соединение не установлено"));
    // Esc and the default both answer No: nothing more is fetched.
    if (c.newer) {
        EXPECT_TRUE(res.hasLine("pressed Нет"));
    }
    EXPECT_FALSE(fs::exists(updater()));
    EXPECT_EQ(fs::exists(program() / "upgrade2.arv"), c.file.has_value() && c.stored);
    // Nothing of a refused download stays beside it.
    for (const auto& entry : fs::directory_iterator(program()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".upgrade2")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Files, VersionFile,
    ::testing::Values(VersionCase{"equal", "1.56", false}, VersionCase{"newer", "1.57\r\n", true},
                      VersionCase{"whole", "2", true}, VersionCase{"comma", "1,57", false},
                      VersionCase{"text_before", "x1.57", false}, VersionCase{"empty", "", false},
                      VersionCase{"missing", std::nullopt, false},
                      VersionCase{"number_too_long", std::string(309, '9'), false},
                      VersionCase{"file_too_large", "2" + std::string(5000, ' '), false, false}));

struct ConnectionCase {
    const char* name;
    Endpoint endpoint;
    const char* title;
    bool connects;
};

void PrintTo(const ConnectionCase& c, std::ostream* os) {
    *os << c.name;
}

class Connection : public UpgradeScenario, public ::testing::WithParamInterface<ConnectionCase> {};

std::size_t sessions(const fs::path& log) {
    const std::string text = readBytes(log);
    std::size_t n = 0;
    for (auto at = text.find("session opened"); at != std::string::npos;
         at = text.find("session opened", at + 1))
        ++n;
    return n;
}

TEST_P(Connection, FailuresAreToldThenNoUpdates) {
    ConnectionCase c = GetParam();
    startServer();
    serveVersion("2");
    if (c.endpoint.port == "closed") c.endpoint.port = std::to_string(ftp::testing::freePort());
    writeSettings(c.endpoint);
    const std::size_t before = sessions(serverLog());
    const ScenarioResult res = runScenario(run("press Win_1 UPGRADE\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    const int told =
        res.indexOf(std::string("box exclamation|") + c.title + "|Соединение не установлено");
    ASSERT_GE(told, 0) << ::testing::PrintToString(res.lines);
    EXPECT_GT(res.indexOf(kNoUpdates), told);
    EXPECT_FALSE(fs::exists(program() / "upgrade2.arv"));
    if (!c.connects) {
        EXPECT_EQ(sessions(serverLog()), before);
    }
    expectNoPassword(res);
}

Endpoint with(std::string Endpoint::*field, std::string value) {
    Endpoint e;
    e.*field = std::move(value);
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Connection,
    ::testing::Values(
        ConnectionCase{"wrong_password", with(&Endpoint::password, "wrong"), "Ошибка 3", true},
        ConnectionCase{"closed_port", with(&Endpoint::port, "closed"), "Ошибка 3", false},
        ConnectionCase{"at_sign_in_password", with(&Endpoint::password, "x@127.0.0.1"), "Ошибка 1",
                       false},
        ConnectionCase{"blank_in_host", with(&Endpoint::host, "127.0.0.1 x"), "Ошибка 1", false},
        ConnectionCase{"bad_port", with(&Endpoint::port, "21x"), "Ошибка 1", false},
        ConnectionCase{"empty_user", with(&Endpoint::user, ""), "Ошибка 3", false}));

// A rightly signed updater: accepted, started when Win_1 closes, or at once.
TEST_F(UpgradeScenario, SignedUpdaterRunsAtShutDown) {
    serveUpdate("1.57");
    const ScenarioResult res =
        runScenario(run("answer Да\nanswer Нет\npress Win_1 UPGRADE\nsleep 300\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    const int asked = res.indexOf(kQuestion);
    ASSERT_GE(asked, 0) << ::testing::PrintToString(res.lines);
    EXPECT_GT(res.indexOf(kRestart), asked);
    EXPECT_FALSE(res.hasLine(kRejected));
    EXPECT_TRUE(appears(marker(), std::chrono::seconds(10)));
    EXPECT_EQ(fs::status(updater()).permissions(), fs::perms::owner_all);
    expectNoPassword(res);
}

TEST_F(UpgradeScenario, RestartAtOnceRunsTheUpdater) {
    serveUpdate("1.57");
    const ScenarioResult res = runScenario(run("answer Да\nanswer Да\npress Win_1 UPGRADE\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(kRestart));
    EXPECT_TRUE(appears(marker(), std::chrono::seconds(10)));
}

TEST_F(UpgradeScenario, NoFirstFetchesNothing) {
    serveUpdate("1.57");
    const ScenarioResult res = runScenario(run("answer Нет\npress Win_1 UPGRADE\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(kQuestion));
    EXPECT_FALSE(res.hasLine(kRestart));
    EXPECT_FALSE(fs::exists(updater()));
    EXPECT_FALSE(appears(marker(), std::chrono::milliseconds(500)));
}

// Every way of failing the check ends alike; the check's own cases are
// tested with the signature check itself.
TEST_F(UpgradeScenario, ChangedUpdaterIsErasedAndNeverRun) {
    serveUpdate("1.57");
    std::string bytes = readBytes(served() / "arv3_upgrade.exe");
    bytes[12] ^= 1;
    writeBytes(served() / "arv3_upgrade.exe", bytes);
    const ScenarioResult res = runScenario(run("answer Да\npress Win_1 UPGRADE\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_GT(res.indexOf(kRejected), res.indexOf(kQuestion));
    EXPECT_FALSE(res.hasLine(kRestart));
    EXPECT_FALSE(fs::exists(updater()));
    EXPECT_FALSE(appears(marker(), std::chrono::milliseconds(500)));
}

TEST_F(UpgradeScenario, UpdaterOfAnotherPublisherIsRefused) {
    serveUpdate("2", "Someone Else");
    const ScenarioResult res = runScenario(run("answer Да\npress Win_1 UPGRADE\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(kRejected));
    EXPECT_FALSE(fs::exists(updater()));
}

struct DownloadCase {
    const char* name;
    std::uint64_t size;  // of the served updater; 0: none served
    const std::string* told;
};

void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

class NotDownloaded : public UpgradeScenario, public ::testing::WithParamInterface<DownloadCase> {};

// An updater that does not arrive whole is told as such and never checked.
TEST_P(NotDownloaded, IsToldAndNotChecked) {
    const DownloadCase c = GetParam();
    startServer();
    serveVersion("1.57");
    if (c.size > 0) {
        // Sparse: it costs no disk, and the client refuses it before it arrives.
        writeBytes(served() / "arv3_upgrade.exe", "");
        fs::resize_file(served() / "arv3_upgrade.exe", c.size);
    }
    writeSettings();
    const ScenarioResult res = runScenario(run("answer Да\npress Win_1 UPGRADE\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_GT(res.indexOf(*c.told), res.indexOf(kQuestion)) << ::testing::PrintToString(res.lines);
    for (const std::string* other : {&kNotDownloaded, &kTooLarge, &kRejected, &kRestart})
        if (other != c.told) {
            EXPECT_FALSE(res.hasLine(*other)) << *other;
        }
    EXPECT_FALSE(fs::exists(updater()));
    for (const auto& entry : fs::directory_iterator(program()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".arv3_upgrade")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, NotDownloaded,
                         ::testing::Values(DownloadCase{"missing", 0, &kNotDownloaded},
                                           DownloadCase{"too_large", kUpdaterLimit + 1,
                                                        &kTooLarge}));

// A checked updater of an earlier press is dropped when the next download
// fails: it is not started at shut-down.
TEST_F(UpgradeScenario, FailedDownloadDropsTheEarlierUpdater) {
    serveUpdate("1.57");
    const auto ran = runAfterTheCheck(
        "answer Да\nanswer Нет\npress Win_1 UPGRADE\nsleep 3000\n"
        "answer Да\npress Win_1 UPGRADE\nclose Win_1\n",
        [&] { fs::remove(served() / "arv3_upgrade.exe"); });
    ASSERT_TRUE(ran);
    const ScenarioResult& res = *ran;
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_GT(res.indexOf(kNotDownloaded), res.indexOf(kRestart))
        << ::testing::PrintToString(res.lines);
    EXPECT_FALSE(res.hasLine(kRejected));
    EXPECT_FALSE(fs::exists(updater()));
    EXPECT_FALSE(appears(marker(), std::chrono::milliseconds(1000)));
}

// Replaced between its check and the shut-down: checked again, erased, not run.
TEST_F(UpgradeScenario, ReplacedAfterTheCheckIsNotRun) {
    serveUpdate("1.57");
    // The new bytes keep the file's mode: still runnable.
    const auto ran =
        runAfterTheCheck("answer Да\nanswer Нет\npress Win_1 UPGRADE\nsleep 4000\nclose Win_1\n",
                         [&] { writeBytes(updater(), kUpdaterScript); });
    ASSERT_TRUE(ran);
    const ScenarioResult& res = *ran;
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_GT(res.indexOf(kRejected), res.indexOf(kRestart));
    EXPECT_FALSE(fs::exists(updater()));
    EXPECT_FALSE(appears(marker(), std::chrono::milliseconds(1000)));
}

}  // namespace
}  // namespace arv3::testing
