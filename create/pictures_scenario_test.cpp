// The builder's picture steps in the real program: renaming from the export
// list and of patent-office PNG files, loading into the document table, and
// starting the picture export tool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "collection/picture_memo.h"
#include "create/collection_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/table/table.h"

namespace {

namespace fs = std::filesystem;
using create::testing::appendDocument;
using create::testing::contents;
using create::testing::CreateScenario;
using create::testing::entries;
using create::testing::makeCollection;
using create::testing::operationSteps;
using create::testing::touch;
using kit::testing::runScenario;
using kit::testing::ScenarioResult;

// Lines as the export tool writes them: padded to 77 characters, CR LF.
std::string exportList(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + std::string(l.size() < 77 ? 77 - l.size() : 0, ' ') + "\r\n";
    return out;
}

TEST_F(CreateScenario, RenamingFromTheExportList) {
    const std::vector<std::string> names = {"draw1", "draw2", "draw3",  "draw4",
                                            "draw5", "draw6", "draw300"};
    for (const std::string& n : names) touch(work() / n, n);
    touch(work() / "base.set", "keep");
    // draw1 has no line: it must not take draw10's document, whose file is
    // missing. draw3 and draw4 share a key with draw6; lines 5 and 6 name
    // files outside the folder; draw300 comes after the empty line.
    touch(work() / "exchange.idx",
          exportList({"RU 000002001002\\draw2", "RU 000002001003\\draw3", "RU 000002001003\\draw4",
                      "RU 000002001003\\draw6", "RU 000002001010\\draw10", "../../x\\draw5",
                      "RU 7\\../base.set"}) +
              "\r\n" + exportList({"RU 000002009999\\draw300"}));
    const ScenarioResult r = runScenario(
        run(operationSteps("Button_a07",
                           "Всего переименовано файлов 7. Обнаружены дубли!!! Пропущено: 2.") +
            "close Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(entries(work()),
              (std::vector<std::string>{"!doubleru 000002001003.gif", "base.set", "draw1",
                                        "draw300", "draw5", "draw6", "exchange.idx",
                                        "ru 000002001002.gif", "ru 000002001003.gif"}));
    EXPECT_EQ(contents(work() / "ru 000002001003.gif"), "draw3");
    EXPECT_EQ(contents(work() / "!doubleru 000002001003.gif"), "draw4");
    EXPECT_EQ(contents(work() / "base.set"), "keep");
    EXPECT_FALSE(fs::exists(root / "x.gif"));
    EXPECT_FALSE(fs::exists(root.parent_path() / "x.gif"));
}

// While the export tool holds exchange.idx, the list reads as empty.
TEST_F(CreateScenario, RenamingFromAListStillWritten) {
    touch(work() / "draw1");
    touch(work() / "exchange.idx", exportList({"RU 000002001001\\draw1"}));
    const int fd = ::open((work() / "exchange.idx").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const ScenarioResult r = runScenario(run(
        operationSteps("Button_a07", "Всего переименовано файлов 0. Переименование завершено.") +
        "close Win_A\n"));
    ::close(fd);
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(fs::exists(work() / "draw1"));
}

TEST_F(CreateScenario, RenamingPatentOfficePngs) {
    for (const char* n : {"EP1234567A1-anything.png", "US12345678901A1-x.png", "RU2001001C1-y.PNG",
                          "nodash.png", "AB-short.png"})
        touch(work() / n, n);
    const ScenarioResult r = runScenario(run(
        operationSteps("Button_b07", "Всего переименовано файлов 5. Переименование завершено.") +
        "close Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(entries(work()),
              (std::vector<std::string>{"AB-short.png", "ep1234567.png", "nodash.png",
                                        "ru2001001.png", "us12345678901.png"}));
    EXPECT_EQ(contents(work() / "ru2001001.png"), "RU2001001C1-y.PNG");
}

class LoadingScenario : public CreateScenario {
  protected:
    std::unique_ptr<table::Table> documents() const {
        auto t = table::Table::open((work() / "base.db1").string());
        EXPECT_TRUE(t) << t.status().message();
        return t ? std::move(*t) : nullptr;
    }
    std::string field(std::uint32_t record, const char* name) const {
        auto t = documents();
        t->goTo(record);
        const auto v = std::string(name) == "DRAW" ? t->getMemo(name) : t->getTrimmed(name);
        return v ? *v : "<error>";
    }
};

TEST_F(LoadingScenario, FirstPictureOfEachDocument) {
    makeCollection(work());
    for (const char* number :
         {"2001001", "2001002", "2001003", "2001004", "../base", "2001006", "2001007"})
        appendDocument(work(), "RU", number, "t");
    {
        auto t = documents();
        t->goTo(7);
        ASSERT_TRUE(t->setMemo("DRAW", "old"));
    }
    const std::string tif("II*\x00\x1a\x00\x1a", 7);
    touch(work() / "RU 000002001001.tif", tif);
    touch(work() / "RU 000002001001.gif", "gif, not taken");
    touch(work() / "ru 000002001002.JPG", "jpeg");
    touch(work() / "RU2001003.png", "png");
    ASSERT_EQ(::symlink("base.set", (work() / "RU 000002001004.gif").c_str()), 0);
    touch(work() / "RU 000002001006.gif", std::string("GIF\\\\#00//"));
    const ScenarioResult r = runScenario(
        run(operationSteps("Button_a08",
                           "Всего добавлено файлов 3. Добавление завершено. Пропущено: 3.") +
            "close Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(field(1, "DRAW"), collection::MASKBINDATA(tif));
    EXPECT_EQ(field(1, "TYPE_DRAW"), "tif");
    EXPECT_EQ(field(2, "DRAW"), "jpeg");
    EXPECT_EQ(field(2, "TYPE_DRAW"), "jpg");
    EXPECT_EQ(field(3, "TYPE_DRAW"), "png");
    for (std::uint32_t refused : {4u, 5u, 6u}) {
        EXPECT_EQ(field(refused, "DRAW"), "") << refused;
        EXPECT_EQ(field(refused, "TYPE_DRAW"), "") << refused;
    }
    EXPECT_EQ(field(7, "DRAW"), "old");
}

// An existing "picture" is started as it is, from the program folder, in it.
TEST_F(CreateScenario, PictureToolStarted) {
    const std::string script = "#!/bin/sh\npwd -P > started.txt\n";
    touch(work() / "picture", script);
    ::chmod((work() / "picture").c_str(), 0755);
    const ScenarioResult r = runScenario(run("press Win_A Button_a06\nclose Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(r.output().find("box "), std::string::npos) << r.output();
    for (int i = 0; i < 100 && !fs::exists(work() / "started.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(contents(work() / "started.txt"), fs::canonical(work()).string() + "\n");
    EXPECT_EQ(contents(work() / "picture"), script);
}

TEST_F(CreateScenario, PictureToolThatCannotStart) {
    touch(work() / "picture", "not a program");
    const ScenarioResult r = runScenario(run("press Win_A Button_a06\nclose Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(
        r.hasLine("box stop|Ошибка|Не удалось запустить программу выгрузки картинок picture."))
        << r.output();
}

// Without one, the tool of this build is written out and started; it is
// closed here through its window title.
TEST_F(CreateScenario, PictureToolWrittenOut) {
    touch(work() / "picture.ini", "server=IMP\ncatalog=none\n");
    const ScenarioResult r = runScenario(run("press Win_A Button_a06\nclose Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(contents(work() / "picture"), contents(PICTURE_BINARY));
    EXPECT_EQ(::access((work() / "picture").c_str(), X_OK), 0);
    ::setenv("XDG_RUNTIME_DIR", folders.runtimeFolder().c_str(), 1);
    const std::string title = "Выгрузка картинок  ---  IMP  none ";
    bool seen = false;
    for (int i = 0; i < 200 && !seen; ++i) {
        seen = kit::titleExists(title);
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(seen);
    // A tool still starting up confirms nothing yet: asked again until gone.
    for (int i = 0; i < 100 && kit::titleExists(title); ++i) {
        (void)kit::sendTitleRequest(title, kit::TitleRequest::Close);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(kit::titleExists(title));
}

}  // namespace
