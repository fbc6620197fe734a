// The copy into the collection through the real builder's window.
#include <gtest/gtest.h>

#include <filesystem>

#include "collection/collection_tables.h"
#include "create/scenario_fixture.h"
#include "platform/table/table.h"
#include "platform/text/codepage.h"

namespace {

using create::testing::CreateScenario;
using kit::testing::ScenarioResult;
using text::cp1251ToUtf8;
using text::utf8ToCp1251;

class CopyScenario : public CreateScenario {
  protected:
    void SetUp() override {
        CreateScenario::SetUp();
        old = std::filesystem::current_path();
        std::filesystem::current_path(work());
        ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
        ASSERT_TRUE(collection::CRBASE2(collection::kCollectionKind));
    }
    void TearDown() override {
        std::filesystem::current_path(old);
        CreateScenario::TearDown();
    }
    std::unique_ptr<table::Table> open(const char* file) {
        auto t = table::Table::open(file);
        EXPECT_TRUE(t) << file;
        return t ? std::move(*t) : nullptr;
    }
    std::filesystem::path old;
};

TEST_F(CopyScenario, StagingRecordsBecomeUtf8DocumentsWithUpperCaseTwins) {
    const std::string applicant = utf8ToCp1251("Ёлкин и ёжик, ООО «Ель»");
    const std::string longNames(1500, '\xf4');  // ф
    {
        auto sp1 = open("sp1.dbf");
        for (int i = 1; i <= 25; ++i) {
            ASSERT_TRUE(sp1->append());
            ASSERT_TRUE(sp1->setString("F11", std::to_string(i)));
            ASSERT_TRUE(sp1->setString("F54", utf8ToCp1251("Способ № ") + std::to_string(i)));
            ASSERT_TRUE(sp1->setString("F57", "plain ascii abstract"));
            ASSERT_TRUE(sp1->setString("F71", i == 7 ? longNames : applicant));
            ASSERT_TRUE(sp1->setString("F72", utf8ToCp1251("Петров Пётр")));
            ASSERT_TRUE(sp1->setString("EN54", utf8ToCp1251("Остаётся в 1251")));
        }
    }
    const ScenarioResult res = runScenario(
        run("press Win_A Button_a05\nwindows\nget Win3 BUTTON_1\npress Win3 BUTTON_1\n"
            "waitfor 20 Win3 LABEL_D6 Всего строк 25. Перекодировка завершена.\n"
            "press Win3 BUTTON_1\nsleep 200\nget Win3 LABEL_D6\nclose Win3\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine("window Win3\tПерекодировка в utf8")) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win3.BUTTON_1= Запуск процесса перекодировки "));
    EXPECT_TRUE(res.hasLine("value Win3.LABEL_D6=Всего строк 25. Перекодировка завершена."));

    auto db1 = open("base.db1");
    auto db2 = open("base.db2");
    ASSERT_EQ(db1->recordCount(), 25u);
    ASSERT_EQ(db2->recordCount(), 25u);
    for (std::uint32_t n = 1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        db1->goTo(n);
        db2->goTo(n);
        EXPECT_EQ(*db1->getTrimmed("F11"), std::to_string(n));
        EXPECT_EQ(*db1->getTrimmed("F54"), "Способ № " + std::to_string(n));
        EXPECT_EQ(*db1->getTrimmed("F57"), "plain ascii abstract");
        EXPECT_EQ(*db1->getTrimmed("F72"), "Петров Пётр");
        EXPECT_EQ(*db1->getTrimmed("EN54"), utf8ToCp1251("Остаётся в 1251"));
        EXPECT_EQ(*db2->getTrimmed("F54R"), utf8ToCp1251("СПОСОБ № ") + std::to_string(n));
        EXPECT_EQ(*db2->getTrimmed("F57R"), "PLAIN ASCII ABSTRACT");
        EXPECT_EQ(*db2->getTrimmed("F72R"), utf8ToCp1251("ПЕТРОВ ПёТР"));
        if (n == 7) {
            EXPECT_EQ(*db1->getString("F71"), cp1251ToUtf8(std::string(1000, '\xf4')));
            EXPECT_EQ(*db2->getString("F71R"), std::string(1000, '\xd4'));
        } else {
            EXPECT_EQ(*db1->getTrimmed("F71"), "Ёлкин и ёжик, ООО «Ель»");
            EXPECT_EQ(*db2->getTrimmed("F71R"), utf8ToCp1251("ЁЛКИН И ёЖИК, ООО «ЕЛЬ»"));
        }
    }
}

TEST_F(CopyScenario, EmptyStagingTable) {
    const ScenarioResult res = runScenario(
        run("press Win_A Button_a05\npress Win3 BUTTON_1\n"
            "waitfor 20 Win3 LABEL_D6 Всего строк 0. Перекодировка завершена.\nclose Win3\n"
            "close Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(open("base.db1")->recordCount(), 0u);
    EXPECT_EQ(open("base.db2")->recordCount(), 0u);
}

}  // namespace

namespace {

TEST_F(CopyScenario, AfterTheImportWindowDeletedStagingRecordsArePassedOver) {
    struct Case {
        const char* before;  // scenario lines before the copy
        std::vector<std::string> copied;
    } const cases[] = {
        {"", {"1", "2", "3"}},
        {"press Win_A Button_a02\npress Win1 btnButton4\n", {"1", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
        ASSERT_TRUE(collection::CRBASE2(collection::kCollectionKind));
        {
            auto sp1 = open("sp1.dbf");
            for (int i = 1; i <= 3; ++i) {
                ASSERT_TRUE(sp1->append());
                ASSERT_TRUE(sp1->setString("F11", std::to_string(i)));
                if (i == 2) {
                    ASSERT_TRUE(sp1->setDeleted(true));
                }
            }
        }
        const ScenarioResult res =
            runScenario(run(std::string(c.before) +
                            "press Win_A Button_a05\npress Win3 BUTTON_1\n"
                            "waitfor 20 Win3 LABEL_D6 Всего строк " +
                            std::to_string(c.copied.size()) +
                            ". Перекодировка завершена.\nclose Win3\nclose Win_A\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        auto db1 = open("base.db1");
        std::vector<std::string> numbers;
        for (db1->goTop(); !db1->eof(); db1->skip(1)) numbers.push_back(*db1->getTrimmed("F11"));
        EXPECT_EQ(numbers, c.copied);
    }
}

}  // namespace
