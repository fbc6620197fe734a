// "base2 -> base" through the real builder: all three files moved or none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "create/collection_fixture.h"
#include "create/pair_fixture.h"
#include "create/scenario_fixture.h"

namespace {

namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::document;
using create::testing::entries;
using create::testing::pairRows;
using create::testing::touch;
using create::testing::writePair;
using kit::testing::ScenarioResult;
using Strings = std::vector<std::string>;

TEST_F(CreateScenario, SubsetBecomesTheCollectionWholeOrNotAtAll) {
    const Strings subset = {"base2.db1", "base2.db2", "base2.fpt", "i11.hsx"};
    const Strings moved = {"base.db1", "base.db2", "base.fpt"};
    auto link = [this](const char* from, const char* to) {
        ASSERT_EQ(::link((work() / from).c_str(), (work() / to).c_str()), 0) << to;
    };
    auto erase = [this](const char* name) { fs::remove(work() / name); };
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Strings after;    // the folder's files afterwards
        const char* box;  // the stop box, or none
    } const cases[] = {
        {"all three, no target", [] {}, moved, nullptr},
        {"base.db1 present",
         [] { touch(fs::path("base.db1")); },
         {"base.db1", "base2.db1", "base2.db2", "base2.fpt", "i11.hsx"},
         "Файл base.db1 уже существует. Шаг «base2 -> base» не выполнен."},
        {"base.fpt present",
         [] { touch(fs::path("base.fpt")); },
         {"base.fpt", "base2.db1", "base2.db2", "base2.fpt", "i11.hsx"},
         "Файл base.fpt уже существует. Шаг «base2 -> base» не выполнен."},
        {"no base2.fpt",
         [&] { erase("base2.fpt"); },
         {"base2.db1", "base2.db2", "i11.hsx"},
         "Файл base2.fpt не найден. Шаг «base2 -> base» не выполнен."},
        {"only base2.db2",
         [&] { erase("base2.db1"), erase("base2.fpt"); },
         {"base2.db2", "i11.hsx"},
         "Файл base2.db1 не найден. Шаг «base2 -> base» не выполнен."},
        {"subset cut unfinished",
         [] { touch(fs::path("base2.cut")); },
         {"base2.cut", "base2.db1", "base2.db2", "base2.fpt", "i11.hsx"},
         "«Выборка по выпускам» не завершена: в base2.db1 и base2.db2 только часть выборки. "
         "Нажмите «Выборка по выпускам» снова. Шаг «base2 -> base» не выполнен."},
        // Marks of the collection removed before: they go with its indexes.
        {"marks of the old collection",
         [] { touch(fs::path("base.merge")), touch(fs::path("base.copy")); }, moved, nullptr},
        {"killed while linking",
         [&] { link("base2.fpt", "base.fpt"), link("base2.db2", "base.db2"); }, moved, nullptr},
        {"killed while erasing",
         [&] {
             link("base2.fpt", "base.fpt"), link("base2.db2", "base.db2");
             link("base2.db1", "base.db1"), erase("base2.db1");
         },
         moved, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& e : entries(work())) fs::remove(work() / e);
        writePair(work(), "base2", {document("a"), document("b")});
        touch(work() / "i11.hsx");
        {
            create::testing::InFolder in(work());
            c.setUp();
        }
        const ScenarioResult res = runScenario(run("press Win_A Button_b17\nclose Win_A\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_EQ(entries(work()), c.after);
        if (c.box) {
            EXPECT_TRUE(res.hasLine(std::string("box stop|Ошибка|") + c.box)) << res.stdoutText;
        } else {
            EXPECT_EQ(res.output().find("box "), std::string::npos) << res.output();
            EXPECT_EQ(pairRows(work()), (Strings{"a", "b"}));
        }
    }
}

TEST_F(CreateScenario, SubsetHeldByAnotherProgramIsNotMoved) {
    writePair(work(), "base2", {document("a")});
    auto held = table::Table::open((work() / "base2.db2").string());
    ASSERT_TRUE(held);
    const ScenarioResult res = runScenario(run("press Win_A Button_b17\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(
        "box stop|Ошибка|Файл base2.db2 занят другой программой. Шаг «base2 -> base» не выполнен."))
        << res.stdoutText;
    EXPECT_EQ(entries(work()), (Strings{"base2.db1", "base2.db2", "base2.fpt"}));
}

}  // namespace
