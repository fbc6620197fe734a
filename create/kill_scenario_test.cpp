// The real builder killed at random points of the copy and of the index
// build: afterwards the pair holds both records of every document or neither,
// every index file is whole, and the next step either works on a whole
// collection or refuses with its box.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "collection/collection_tables.h"
#include "collection/files.h"
#include "create/document_rows_fixture.h"
#include "create/scenario_fixture.h"
#include "hsx/whole.h"
#include "platform/table/table.h"
#include "platform/text/codepage.h"

namespace {

namespace files = collection::files;
namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::Row;
using kit::testing::ScenarioResult;

constexpr int kKills = 3;

class KillScenario : public CreateScenario {
  protected:
    void SetUp() override {
        CreateScenario::SetUp();
        old = fs::current_path();
        fs::current_path(work());
    }
    void TearDown() override { fs::current_path(old); }

    // Starts the builder on `scenario`, waits until `started` holds, lets it
    // run `ms` more milliseconds and kills it.
    void startAndKill(const std::string& scenario, const std::function<bool()>& started, int ms,
                      const std::string& indexWaitMs = "0") const {
        const fs::path file = work() / ".kill-scenario.txt";
        std::ofstream(file) << scenario;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KIT_SCENARIO", QString::fromStdString(file.string()));
        env.insert("KIT_SCENARIO_OUT", QString::fromStdString((work() / ".kill.out").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folders.runtimeFolder()));
        env.insert("CREATE_TEST_INDEX_WAIT_MS", QString::fromStdString(indexWaitMs));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(work().string()));
        p.start(CREATE_BINARY, {});
        ASSERT_TRUE(p.waitForStarted(10000));
        for (int i = 0; i < 3000 && !started() && p.state() == QProcess::Running; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(10000));
        fs::remove(file);
    }

    std::unique_ptr<table::Table> open(std::string_view file) const {
        auto t = table::Table::open(std::string(file), {.access = table::Access::ReadOnly});
        EXPECT_TRUE(t) << file << ": " << t.status().message();
        return t ? std::move(*t) : nullptr;
    }

    fs::path old;
};

std::string title(int n) {
    return "Title " + std::to_string(n);
}

std::uintmax_t sizeOf(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return ec ? 0 : size;
}

TEST_F(KillScenario, ACopyKilledAnywhereLeavesWholePairs) {
    constexpr int kRows = 600;
    std::vector<Row> staged;
    for (int n = 1; n <= kRows; ++n)
        staged.push_back({{{"F11", std::to_string(n)}, {"F54", title(n)}}});
    std::random_device seed;
    std::mt19937 random(seed());
    for (int kill = 0; kill < kKills; ++kill) {
        ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
        ASSERT_TRUE(collection::CRBASE2(collection::kCollectionKind));
        create::testing::writeTable(work() / files::kStagingTable, collection::kDocumentRecord,
                                    staged);
        const int ms = std::uniform_int_distribution<int>(0, 100)(random);
        SCOPED_TRACE("killed " + std::to_string(ms) + " ms into the copy");
        const auto header = sizeOf(files::kDocumentTable);
        startAndKill(
            "press Win_A Button_a05\npress Win3 BUTTON_1\nsleep 60000\n",
            [&] { return sizeOf(files::kDocumentTable) > header + 1; }, ms);

        // The next step opens the pair: a half-written last pair is dropped,
        // and the catalogues are made from the whole pairs.
        const ScenarioResult next = runScenario(
            run("press Win_A Button_a11\npress Win3 BUTTON_1\n"
                "waitfor 60 Win3 LABEL_D6 Справочники созданы.\nclose Win3\nclose Win_A\n"));
        ASSERT_EQ(next.exitCode, 0) << next.stdoutText;

        auto documents = open(files::kDocumentTable);
        auto upper = open(files::kUpperCaseTable);
        ASSERT_TRUE(documents && upper);
        ASSERT_EQ(documents->recordCount(), upper->recordCount());
        for (std::uint32_t n = 1; n <= documents->recordCount(); ++n) {
            documents->goTo(n);
            upper->goTo(n);
            ASSERT_EQ(*documents->getTrimmed("F11"), std::to_string(n));
            ASSERT_EQ(*upper->getTrimmed("F54R"), text::upper1251(title(int(n)))) << n;
        }
    }
}

TEST_F(KillScenario, AnIndexBuildKilledAnywhereLeavesOnlyWholeIndexes) {
    constexpr int kRecords = 3000;
    std::vector<Row> documents, upper;
    for (int n = 1; n <= kRecords; ++n) {
        documents.push_back({{{"F11", std::to_string(n)}, {"EN54", "Rotary plough " + title(n)}}});
        upper.push_back({{{"F54R", text::upper1251(title(n))}}});
    }
    create::testing::writeCollection(work(), documents, upper);
    ASSERT_TRUE(collection::BASESET());
    std::random_device seed;
    std::mt19937 random(seed());
    for (int kill = 0; kill < kKills; ++kill) {
        for (const std::string_view index : files::kIndexSet) fs::remove(index);
        const int ms = std::uniform_int_distribution<int>(0, 500)(random);
        SCOPED_TRACE("killed " + std::to_string(ms) + " ms into the build");
        const std::string first = std::string(files::kIndexF11) + ".new";
        startAndKill(
            "press Win_A Button_a12\npress Win3 BUTTON_1\nsleep 60000\n",
            [&] { return fs::exists(first); }, ms, "20");

        std::string missing;
        std::size_t missingCount = 0;
        for (const std::string_view index : files::kIndexSet) {
            const hsx::IndexFit fit = hsx::checkIndex(std::string(index), kRecords).fit;
            // Never a file cut short or of another count: whole or not there.
            ASSERT_TRUE(fit == hsx::IndexFit::Whole || fit == hsx::IndexFit::Missing) << index;
            if (fit != hsx::IndexFit::Missing) continue;
            missing += (missing.empty() ? "" : ", ") + std::string(index);
            ++missingCount;
        }
        // The version stamp takes a whole set (or none), and refuses a part.
        const ScenarioResult next = runScenario(run("press Win_A Button_b16\nclose Win_A\n"));
        ASSERT_EQ(next.exitCode, 0) << next.stdoutText;
        if (missingCount > 0 && missingCount < files::kIndexSet.size()) {
            EXPECT_TRUE(next.hasLine(
                "box stop|Ошибка|Папка программы: Индексы не соответствуют базе данных: " +
                missing + ".\\nВерсия не выставлена."))
                << next.stdoutText;
        } else {
            EXPECT_TRUE(next.lines.empty()) << next.stdoutText;
        }
    }
}

}  // namespace
