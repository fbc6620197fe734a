// The copy worker without its window: progress texts and what reaches the
// collection tables.
#include "create/document_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "collection/collection_tables.h"
#include "create/progress.h"
#include "create/state.h"
#include "platform/kit/text.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace create {
namespace {

namespace fs = std::filesystem;

class DocumentCopyWorker : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("doccopy-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        old = fs::current_path();
        fs::current_path(dir);
        ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
        ASSERT_TRUE(collection::CRBASE2(collection::kCollectionKind));
        setMessagePump([] {});
        setProgressDisplay([this](const std::string& text) { shown.push_back(kit::utf8(text)); });
    }
    void TearDown() override {
        table::WorkAreas::instance().closeAll();
        setProgressDisplay([](const std::string&) {});
        fs::current_path(old);
        fs::remove_all(dir);
    }
    void stage(int records) {
        auto t = table::Table::open("sp1.dbf");
        ASSERT_TRUE(t);
        for (int i = 1; i <= records; ++i) {
            ASSERT_TRUE((*t)->append());
            ASSERT_TRUE((*t)->setString("F11", std::to_string(i)));
            ASSERT_TRUE((*t)->setString("F71", kit::cp("Заявитель ") + std::to_string(i)));
        }
    }
    // The tables as the window function leaves them for the worker.
    void openAsTheWindowDoes() {
        auto& areas = table::WorkAreas::instance();
        ASSERT_TRUE(areas.use(3, "base.db2", "BASE3"));
        ASSERT_TRUE(areas.use(2, "base.db1", "BASE2"));
        ASSERT_TRUE(areas.use(1, "sp1.dbf", "MAINBASE"));
        progressReset(true);
        state().SHOW4 = areas.current()->recordCount();
        areas.current()->goTo(1);
    }
    std::uint32_t count(const char* file) { return (*table::Table::open(file))->recordCount(); }

    fs::path dir, old;
    std::vector<std::string> shown;
};

TEST_F(DocumentCopyWorker, ProgressEvery21RecordsThenTheTotal) {
    stage(45);
    openAsTheWindowDoes();
    PROC_TO_UTF();
    EXPECT_EQ(shown, (std::vector<std::string>{"Обрабатывается строка 21 из 45",
                                               "Обрабатывается строка 42 из 45",
                                               "Всего строк 45. Перекодировка завершена."}));
    EXPECT_EQ(table::WorkAreas::instance().byAlias("MAINBASE"), nullptr);  // all closed
    EXPECT_EQ(count("base.db1"), 45u);
    EXPECT_EQ(count("base.db2"), 45u);
    auto db1 = table::Table::open("base.db1");
    (*db1)->goTo(45);
    EXPECT_EQ(*(*db1)->getTrimmed("F11"), "45");
    EXPECT_EQ(*(*db1)->getTrimmed("F71"), "Заявитель 45");  // UTF-8
}

TEST_F(DocumentCopyWorker, ASecondPressAfterTheRunAppendsNothing) {
    stage(3);
    openAsTheWindowDoes();
    PROC_TO_UTF();
    PROC_TO_UTF();
    EXPECT_EQ(shown, (std::vector<std::string>{"Всего строк 3. Перекодировка завершена.",
                                               "Всего строк 3. Перекодировка завершена."}));
    EXPECT_EQ(count("base.db1"), 3u);
}

TEST_F(DocumentCopyWorker, EmptyStagingTable) {
    openAsTheWindowDoes();
    PROC_TO_UTF();
    EXPECT_EQ(shown, (std::vector<std::string>{"Всего строк 0. Перекодировка завершена."}));
    EXPECT_EQ(count("base.db1"), 0u);
}

TEST_F(DocumentCopyWorker, UnconvertedVariantKeepsNamesInCodePage1251) {
    stage(1);
    openAsTheWindowDoes();
    PROC_TO_CW();
    EXPECT_EQ(shown, (std::vector<std::string>{"Всего строк 1. Копирование завершено."}));
    auto db1 = table::Table::open("base.db1");
    EXPECT_EQ(*(*db1)->getTrimmed("F71"), kit::cp("Заявитель 1"));
}

TEST_F(DocumentCopyWorker, RunningTwiceAppendsEveryDocumentAgainKeepingThePairs) {
    stage(2);
    for (int run = 0; run < 2; ++run) {
        openAsTheWindowDoes();
        PROC_TO_UTF();
    }
    auto db1 = table::Table::open("base.db1");
    auto db2 = table::Table::open("base.db2");
    ASSERT_EQ((*db1)->recordCount(), 4u);
    ASSERT_EQ((*db2)->recordCount(), 4u);
    for (std::uint32_t n = 1; n <= 4; ++n) {
        (*db1)->goTo(n);
        (*db2)->goTo(n);
        EXPECT_EQ(text::upper1251(text::utf8ToCp1251(*(*db1)->getTrimmed("F71"))),
                  *(*db2)->getTrimmed("F71R"))
            << n;
    }
}

}  // namespace
}  // namespace create
