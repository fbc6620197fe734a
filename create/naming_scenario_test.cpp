// Naming the collection through the real builder.
#include <gtest/gtest.h>

#include <string>

#include "create/collection_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/text/codepage.h"

namespace {

using create::testing::CreateScenario;
using create::testing::makeCollection;
using create::testing::setField;
using create::testing::storedField;

std::string padded(const std::string& utf8Text) {
    std::string cp = text::utf8ToCp1251(utf8Text);
    cp.resize(100, ' ');
    return cp;
}

TEST_F(CreateScenario, NamingShowsTheStoredNamesTrimmed) {
    makeCollection(work(), text::utf8ToCp1251("Патенты"));
    setField(work() / "base.set", "NAME2", text::utf8ToCp1251("ООО Ромашка"));
    const auto res =
        runScenario(run("press Win_A Button_a10\n"
                        "windows\n"
                        "get Win_name LABEL_001\n"
                        "get Win_name TEXT_111\n"
                        "get Win_name TEXT_112\n"
                        "close Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(res.hasLine("window Win_name\t")) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_name.LABEL_001=Название базы:")) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_name.TEXT_111=Патенты")) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_name.TEXT_112=ООО Ромашка")) << res.stdoutText;
}

TEST_F(CreateScenario, NamingWritesEachChangePadded) {
    struct Case {
        const char* what;
        std::string typed;
        std::string stored;
    } const cases[] = {
        {"a name", "Новая база", padded("Новая база")},
        {"over 100 characters cut", std::string(120, 'z'), std::string(100, 'z')},
        {"emptied", "", std::string(100, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCollection(work(), "Old");
        const auto res =
            runScenario(run("press Win_A Button_a10\nset Win_name TEXT_111 " + c.typed +
                            "\nset Win_name TEXT_112 Org\nclose Win_name\nclose Win_A\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
        EXPECT_EQ(storedField(work() / "base.set", "NAME"), c.stored);
        EXPECT_EQ(storedField(work() / "base.set", "NAME2"), padded("Org"));
    }
}

// After another step has closed all tables, further edits are not stored and
// nothing breaks; a second press raises the open window.
TEST_F(CreateScenario, NamingAfterTheTablesWereClosed) {
    makeCollection(work(), "Old");
    const auto res =
        runScenario(run("press Win_A Button_a10\n"
                        "set Win_name TEXT_111 First\n"
                        "press Win_A Button_a01\n"
                        "press Win_cr Button_cr1\n"
                        "set Win_name TEXT_111 Second\n"
                        "press Win_A Button_a10\n"
                        "set Win_name TEXT_111 Third\n"
                        "windows\n"
                        "close Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(res.hasLine("window Win_name\t")) << res.stdoutText;
    EXPECT_EQ(storedField(work() / "base.set", "NAME"), std::string(100, ' '));
}

TEST_F(CreateScenario, NamingWithoutAHeaderSaysSo) {
    const auto res = runScenario(run("press Win_A Button_a10\nwindows\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(res.hasLine(
        "box stop|Ошибка|Файл base.set не найден в папке программы. Сначала нажмите «Создание "
        "пустых баз»."))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win_name\t")) << res.stdoutText;
    EXPECT_FALSE(std::filesystem::exists(work() / "base.set"));
}

}  // namespace
