// Feedback letters of the real search program, uploaded to an FTP server on
// loopback.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "arv3/services_scenario_fixture.h"

namespace arv3::testing {
namespace {

const std::string kSent = "box exclamation||Сообщение отправлено.";
const std::string kNotSent = "box exclamation|Ошибка|Не удалось отправить сообщение!";

std::vector<fs::path> letters(const fs::path& folder) {
    std::vector<fs::path> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".l_1") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &t);
    return date;
}

class LettersScenario : public ServicesScenario {
  protected:
    std::size_t count(const ScenarioResult& r, const std::string& line) const {
        return static_cast<std::size_t>(std::count(r.lines.begin(), r.lines.end(), line));
    }
};

// Four letters amid blanks send nothing; five are sent, and sent again as a
// new file by a second press; a second request raises the open window.
TEST_F(LettersScenario, SendsMessagesOfFiveLetters) {
    startServer();
    writeSettings();
    const std::string day = today();
    const ScenarioResult res =
        runScenario(run("press Win_1 PRELETTER1\n"
                        "press Win_1 PRELETTER1\n"
                        "windows\n"
                        "get Win_let1 LABEL_22\n"
                        "set Win_let1 EditBox_3   abcd  \n"
                        "press Win_let1 Button_S01\n"
                        "set Win_let1 EditBox_2 me@example.org\n"
                        "set Win_let1 EditBox_3 Hello\n"
                        "key Win_let1 Enter\n"
                        "press Win_let1 Button_S01\n"
                        "press Win_let1 Button_S01\n"
                        "key Win_let1 Escape\n"
                        "windows\n"
                        "close Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(count(res, "window Win_let1\tОбратная связь"), 1u)
        << ::testing::PrintToString(res.lines);
    EXPECT_TRUE(res.hasLine("value Win_let1.LABEL_22=dev@example.org"));
    EXPECT_EQ(count(res, kSent), 2u) << ::testing::PrintToString(res.lines);

    const std::vector<fs::path> sent = letters(served());
    ASSERT_EQ(sent.size(), 2u);
    const std::regex form("([0-9]{8})_(0|[1-9][0-9]{0,4})_(0|[1-9][0-9]{0,4})\\.l_1");
    for (const fs::path& letter : sent) {
        std::smatch m;
        const std::string name = letter.filename().string();
        ASSERT_TRUE(std::regex_match(name, m, form)) << name;
        EXPECT_TRUE(m[1] == day || m[1] == today()) << name;
        EXPECT_LE(std::stol(m[2]), 86399);
        EXPECT_LE(std::stol(m[3]), 65535);
        // The untouched name field is its one blank; a typed line break is CR LF.
        EXPECT_EQ(readBytes(letter), " \r\n\r\nme@example.org\r\n\r\n\r\nHello") << name;
    }
    EXPECT_NE(sent[0].filename(), sent[1].filename());
    EXPECT_TRUE(letters(program()).empty());  // erased at exit
    expectNoPassword(res);
}

TEST_F(LettersScenario, ReadOnlyMediumWritesToTheTemporaryFolder) {
    startServer();
    writeSettings();
    const fs::path temp = root / "tmp";
    fs::create_directories(temp);
    const ScenarioResult res = runScenario(
        run("press Win_1 PRELETTER1\nset Win_let1 EditBox_3 Hello\npress Win_let1 Button_S01\n"
            "close Win_1\n",
            {}, {{"OS_TEST_FREE_SPACE", "0"}, {"TMPDIR", temp.string()}}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(kSent)) << ::testing::PrintToString(res.lines);
    ASSERT_EQ(letters(served()).size(), 1u);
    EXPECT_EQ(readBytes(letters(served())[0]), " \r\n\r\n \r\n\r\nHello");
    EXPECT_TRUE(letters(program()).empty());
    EXPECT_TRUE(letters(temp).empty());  // erased at exit
}

TEST_F(LettersScenario, RefusedUploadIsTold) {
    startServer(/*writable=*/false);
    writeSettings();
    const ScenarioResult res = runScenario(
        run("press Win_1 PRELETTER1\nset Win_let1 EditBox_3 Hello\npress Win_let1 Button_S01\n"
            "close Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(kNotSent)) << ::testing::PrintToString(res.lines);
    EXPECT_FALSE(res.hasLine(kSent));
    EXPECT_TRUE(letters(served()).empty());
    EXPECT_TRUE(letters(program()).empty());
    expectNoPassword(res);
}

}  // namespace
}  // namespace arv3::testing
