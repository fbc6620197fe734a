// The real builder killed at random points of the copy, the merges, the
// subset cut and the index build: the next step finds the mark the killed one
// left and rolls it back, starts over or refuses with its box; every index
// file is whole or missing.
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
#include "create/collection_fixture.h"
#include "create/document_rows_fixture.h"
#include "create/pair_fixture.h"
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

// Each test kills the builder at this many random points, one per round.
constexpr int kKills = 3;

class KillScenario : public CreateScenario {
  protected:
    // The working folder becomes the scenario folder, so the relative file names in files:: name
    // the builder's files; TearDown restores it.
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

    // Opens a table read-only; on failure it records a failed expectation and returns nullptr.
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

// A missing or unreadable file counts as size 0.
std::uintmax_t sizeOf(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return ec ? 0 : size;
}

TEST_F(KillScenario, ACopyKilledAnywhereIsRefusedByTheStampAndStartedOverByTheNextCopy) {
    constexpr int kRows = 3000;
    std::vector<Row> staged;
    for (int n = 1; n <= kRows; ++n)
        staged.push_back({{{"F11", std::to_string(n)}, {"F54", title(n)}}});
    // BASESET runs once, and the pair is recreated empty at the start of every round.
    ASSERT_TRUE(collection::BASESET());
    std::random_device seed;
    std::mt19937 random(seed());
    for (int kill = 0; kill < kKills; ++kill) {
        ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
        ASSERT_TRUE(collection::CRBASE2(collection::kCollectionKind));
        // 3000 staged rows make the copy long enough to be killed midway.
        create::testing::writeTable(work() / files::kStagingTable, collection::kDocumentRecord,
                                    staged);
        const int ms = std::uniform_int_distribution<int>(0, 100)(random);
        SCOPED_TRACE("killed " + std::to_string(ms) + " ms into the copy");
        const auto header = sizeOf(files::kDocumentTable);
        startAndKill(
            "press Win_A Button_a05\npress Win3 BUTTON_1\nsleep 60000\n",
            [&] { return sizeOf(files::kDocumentTable) > header + 1; }, ms);
        // A copy mark left behind shows that the kill came before the copy ended.
        const bool unfinished = fs::exists(files::kCopyMark);

        // The stamp refuses a collection the copy left unfinished.
        const ScenarioResult stamp = runScenario(run("press Win_A Button_b16\nclose Win_A\n"));
        ASSERT_EQ(stamp.exitCode, 0) << stamp.stdoutText;
        const std::string refused =
            "box stop|Ошибка|Папка программы: «Перекодировка в UTF8» не завершена. Нажмите "
            "«Перекодировка в UTF8» снова.\\nРабота с этой базой не закончена, ее версия не "
            "изменена.";
        // The stamp's refusal box appears exactly when the mark is there.
        EXPECT_EQ(stamp.hasLine(refused), unfinished) << stamp.stdoutText;
        // A copy that ended before the kill leaves nothing to roll back in this round.
        if (!unfinished) continue;

        // The next copy drops what the killed one appended and copies every row.
        const ScenarioResult next =
            runScenario(run("press Win_A Button_a05\npress Win3 BUTTON_1\n"
                            "waitfor 60 Win3 LABEL_D6 Всего строк 3000. Перекодировка завершена.\n"
                            "close Win3\nclose Win_A\n"));
        ASSERT_EQ(next.exitCode, 0) << next.stdoutText;
        EXPECT_FALSE(fs::exists(files::kCopyMark));
        auto documents = open(files::kDocumentTable);
        auto upper = open(files::kUpperCaseTable);
        ASSERT_TRUE(documents && upper);
        ASSERT_EQ(documents->recordCount(), std::uint32_t(kRows));
        ASSERT_EQ(upper->recordCount(), std::uint32_t(kRows));
        for (std::uint32_t n = 1; n <= documents->recordCount(); ++n) {
            documents->goTo(n);
            upper->goTo(n);
            ASSERT_EQ(*documents->getTrimmed("F11"), std::to_string(n));
            ASSERT_EQ(*upper->getTrimmed("F54R"), text::upper1251(title(int(n)))) << n;
        }
    }
}

std::string noSg() {
    // A step that only reads the pair, run after a kill to see whether it rolls back, refuses or
    // goes on.
    return "press Win_A Button_b06\nclose Win_A\n";
}

// Documents of the collection ("c" + n) and of the merge source ("s" + n),
// each source document with a picture memo; twins "R" + id.
std::vector<Row> numbered(const std::string& prefix, int count, bool pictures = false) {
    // Ids are the prefix plus 1 to count; with pictures each row also gets TYPE_DRAW.
    std::vector<Row> rows;
    for (int n = 1; n <= count; ++n) {
        Row row{{{"F11", prefix + std::to_string(n)}}};
        if (pictures) row.values.emplace_back("TYPE_DRAW", "gif");
        rows.push_back(std::move(row));
    }
    return rows;
}

// The ids of a table's records, each read whole (memo included).
std::vector<std::string> ids(table::Table& t, const char* field) {
    std::vector<std::string> out;
    // When the table has a DRAW memo, each record's memo is read whole, so a memo cut short by a
    // kill fails the expectation.
    const int memo = t.fieldIndex("DRAW");
    std::string picture;
    for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
        t.goTo(n);
        if (memo >= 0) {
            EXPECT_TRUE(t.readMemo(memo, picture)) << n;
        }
        out.push_back(*t.getTrimmed(field));
    }
    return out;
}

// Each merge killed at a random point: another step rolls back a killed
// first merge and refuses to touch the pair between the merges or within the
// second; running the merges on from there ends as a run without the kill.
TEST_F(KillScenario, AMergeKilledAnywhereEndsAsARunWithoutTheKill) {
    constexpr int kOwn = 50, kSource = 1500;
    std::vector<Row> own = numbered("c", kOwn), source = numbered("s", kSource, true);
    std::vector<std::string> ownIds, allIds, ownTwins, allTwins;
    for (const Row& r : own) ownIds.push_back(r.values[0].second);
    allIds = ownIds;
    for (const Row& r : source) allIds.push_back(r.values[0].second);
    for (const auto& id : ownIds) ownTwins.push_back("R" + id);
    for (const auto& id : allIds) allTwins.push_back("R" + id);
    ASSERT_TRUE(collection::BASESET());
    const std::string picture(300, 'p');
    // The merge source is a base2 pair of 1500 rows, and each document gets a 300-byte picture
    // memo.
    create::testing::writePair(work(), "base2", source);
    {
        auto t = table::Table::open(std::string(files::kSubsetDocumentTable));
        ASSERT_TRUE(t);
        for (std::uint32_t n = 1; n <= (*t)->recordCount(); ++n) {
            (*t)->goTo(n);
            ASSERT_TRUE((*t)->setMemo("DRAW", picture));
        }
    }
    // Runs one merge button and waits for its finish label with all 1500 rows.
    const auto merge = [](const char* button) {
        return std::string("press Win_A ") + button +
               "\npress Win3 BUTTON_1\nwaitfor 60 Win3 LABEL_D6 Всего строк 1500. Импорт файла "
               "закончен.\nclose Win3\nclose Win_A\n";
    };
    const auto stage = [] {
        // The first line of the merge journal names the stage the merge was killed in.
        const std::string bytes = create::testing::contents(files::kMergeJournal);
        return bytes.substr(0, bytes.find('\n'));
    };
    // Ids of both tables of the pair, or an empty pair when either cannot be opened.
    const auto pair = [&] {
        auto documents = open(files::kDocumentTable);
        auto upper = open(files::kUpperCaseTable);
        EXPECT_TRUE(documents && upper);
        if (!documents || !upper)
            return std::pair<std::vector<std::string>, std::vector<std::string>>();
        return std::pair{ids(*documents, "F11"), ids(*upper, "F54R")};
    };
    std::random_device seed;
    std::mt19937 random(seed());
    // In the first pass the first merge (Button_b02) is killed; in the second, the second merge
    // (Button_b03) is killed after a full first merge.
    for (const bool first : {true, false}) {
        for (int kill = 0; kill < kKills; ++kill) {
            // Before the first merge; before the second, as the first leaves it.
            fs::remove(files::kMergeJournal);
            create::testing::writePair(work(), "base", own);
            if (!first) {
                ASSERT_EQ(runScenario(run(merge("Button_b02"))).exitCode, 0);
            }
            const int ms = std::uniform_int_distribution<int>(0, 120)(random);
            SCOPED_TRACE(std::string(first ? "first" : "second") + " merge killed " +
                         std::to_string(ms) + " ms into it");
            // The first merge is taken as started once the document table grows, the second once
            // the upper-case table grows.
            const std::string_view grows = first ? files::kDocumentTable : files::kUpperCaseTable;
            const auto size = sizeOf(grows);
            startAndKill(
                std::string("press Win_A ") + (first ? "Button_b02" : "Button_b03") +
                    "\npress Win3 BUTTON_1\nsleep 60000\n",
                [&] { return sizeOf(grows) > size + 1; }, ms);
            const std::string killedAt = stage();

            const auto before = create::testing::filesOf(work());
            const ScenarioResult next = runScenario(run(noSg()));
            ASSERT_EQ(next.exitCode, 0) << next.stdoutText;
            // A first merge leaves its journal from its first write to its end.
            const bool undone = killedAt == "first" || (killedAt.empty() && first);
            if (undone) {
                EXPECT_EQ(pair(), std::pair(ownIds, ownTwins));
                EXPECT_FALSE(fs::exists(files::kMergeJournal));
            } else if (killedAt.empty()) {
                // With no journal after a kill in the second merge, the merges had already ended,
                // so the pair holds every row.
                EXPECT_EQ(pair(), std::pair(allIds, allTwins));
            } else {
                // Between the merges or within the second: nothing is touched.
                EXPECT_EQ(create::testing::filesOf(work()), before);
            }
            // The info box shows only when the step went on with the pair: after a first merge
            // rolled back or with no merge pending.
            EXPECT_EQ(next.hasLine("box info||Записи SG не найдены."),
                      killedAt == "first" || killedAt.empty())
                << next.stdoutText;

            // A rolled-back first merge is run again, and a journal still standing means the
            // second merge is run.
            if (undone) {
                ASSERT_EQ(runScenario(run(merge("Button_b02"))).exitCode, 0);
            }
            if (fs::exists(files::kMergeJournal)) {
                const ScenarioResult second = runScenario(run(merge("Button_b03")));
                ASSERT_EQ(second.exitCode, 0) << second.stdoutText;
            }
            // However the round went, it ends with the pair and no journal, as a run without the
            // kill would.
            EXPECT_EQ(pair(), std::pair(allIds, allTwins));
            EXPECT_FALSE(fs::exists(files::kMergeJournal));
        }
    }
}

// A subset cut killed at a random point: the merge refuses the part it left,
// or takes in the whole subset when the cut had finished.
TEST_F(KillScenario, ASubsetCutKilledAnywhereIsRefusedByTheMerge) {
    constexpr int kRecords = 3000;
    std::vector<Row> documents;
    for (int n = 1; n <= kRecords; ++n)
        documents.push_back({{{"F11", std::to_string(n)}, {"F51_1", "A01B 1/00"}}});
    create::testing::writePair(work(), "base", documents);
    ASSERT_TRUE(collection::BASESET());
    std::random_device seed;
    std::mt19937 random(seed());
    for (int kill = 0; kill < kKills; ++kill) {
        // The mark is removed first, so its appearing signals that this round's cut has started.
        fs::remove(files::kSubsetMark);
        const int ms = std::uniform_int_distribution<int>(0, 200)(random);
        SCOPED_TRACE("killed " + std::to_string(ms) + " ms into the cut");
        startAndKill(
            "press Win_A Button_b13\nselect win_1 obrw 1\nkey win_1 Space\npress win_1 Btn_1\n"
            "sleep 60000\n",
            [&] { return fs::exists(files::kSubsetMark); }, ms);
        const bool unfinished = fs::exists(files::kSubsetMark);
        const ScenarioResult merge =
            runScenario(run(std::string("press Win_A Button_b02\n") +
                            (unfinished ? "" : "close Win3\n") + "close Win_A\n"));
        ASSERT_EQ(merge.exitCode, 0) << merge.stdoutText;
        EXPECT_EQ(merge.hasLine("box stop|Ошибка|«Выборка по выпускам» не завершена: в base2.db1 и "
                                "base2.db2 только часть выборки. Нажмите «Выборка по выпускам» "
                                "снова."),
                  unfinished)
            << merge.stdoutText;
        if (!unfinished) {
            EXPECT_EQ(create::testing::recordCount(work() / files::kSubsetDocumentTable),
                      std::uint32_t(kRecords));
        }
        // The collection itself keeps its 3000 records either way.
        EXPECT_EQ(create::testing::recordCount(work() / files::kDocumentTable),
                  std::uint32_t(kRecords));
    }
}

// The catalogue step killed at a random point: each catalogue holds the values
// of the run before or of the new one, never a part of them.
TEST_F(KillScenario, ACatalogueStepKilledAnywhereLeavesWholeCatalogues) {
    constexpr int kRecords = 3000;
    // Writes 3000 documents whose codes begin with the given section letter, so the catalogues of
    // the A and B runs differ.
    const auto writeCodes = [&](char section) {
        std::vector<Row> documents, upper;
        for (int n = 1; n <= kRecords; ++n) {
            const std::string code = std::string(1, section) + "01B " + std::to_string(n);
            documents.push_back({{{"F11", std::to_string(n)},
                                  {"F51", "] " + code + "/00; " + code + "/02"},
                                  {"F51_1", code + "/00"}}});
            upper.push_back({});
        }
        create::testing::writeCollection(work(), documents, upper);
    };
    // Reads the values of the four catalogue tables in a fixed order; if one cannot be opened, the
    // lists read so far are returned.
    const auto catalogues = [&] {
        std::vector<std::vector<std::string>> values;
        const std::pair<std::string_view, std::string_view> tables[] = {
            {files::kCatalogueF19, "V19"},
            {files::kCatalogueF13, "V13"},
            {files::kCatalogueF511, "V51_1"},
            {files::kCatalogueF51, "V51"}};
        for (const auto& [file, field] : tables) {
            auto& rows = values.emplace_back();
            auto t = open(file);
            if (!t) return values;
            for (std::uint32_t n = 1; n <= t->recordCount(); ++n) {
                t->goTo(n);
                rows.push_back(*t->getTrimmed(field));
            }
        }
        return values;
    };
    const std::string step =
        "press Win_A Button_a11\npress Win3 BUTTON_1\n"
        "waitfor 60 Win3 LABEL_D6 Справочники созданы.\nclose Win3\nclose Win_A\n";
    // A file whose name starts with ".ctf" in the work folder counts as a catalogue part being
    // written.
    const auto partLies = [&] {
        for (const auto& entry : fs::directory_iterator(work()))
            if (entry.path().filename().string().starts_with(".ctf")) return true;
        return false;
    };
    std::random_device seed;
    std::mt19937 random(seed());
    for (int kill = 0; kill < kKills; ++kill) {
        writeCodes('A');
        ASSERT_EQ(runScenario(run(step)).exitCode, 0);
        const auto before = catalogues();
        writeCodes('B');
        const int ms = std::uniform_int_distribution<int>(0, 20)(random);
        SCOPED_TRACE("killed " + std::to_string(ms) + " ms into the catalogues");
        // The kill is timed from the moment a part file appears.
        startAndKill(step + "sleep 60000\n", partLies, ms);
        const auto killed = catalogues();
        ASSERT_EQ(runScenario(run(step)).exitCode, 0);
        const auto after = catalogues();
        ASSERT_NE(before, after);
        for (std::size_t c = 0; c < killed.size(); ++c)
            EXPECT_TRUE(killed[c] == before[c] || killed[c] == after[c]) << c;
        // The full run after the kill leaves no part file behind.
        EXPECT_FALSE(partLies());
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
        // Every round starts with no index files.
        for (const std::string_view index : files::kIndexSet) fs::remove(index);
        const int ms = std::uniform_int_distribution<int>(0, 500)(random);
        SCOPED_TRACE("killed " + std::to_string(ms) + " ms into the build");
        const std::string first = std::string(files::kIndexF11) + ".new";
        // The build counts as started once the ".new" file of the F11 index appears. "20" reaches
        // the builder as CREATE_TEST_INDEX_WAIT_MS.
        startAndKill(
            "press Win_A Button_a12\npress Win3 BUTTON_1\nsleep 60000\n",
            [&] { return fs::exists(first); }, ms, "20");

        for (const std::string_view index : files::kIndexSet) {
            // Each index is checked against the 3000-record count.
            const hsx::IndexFit fit = hsx::checkIndex(std::string(index), kRecords).fit;
            // Never a file cut short or of another count: whole or not there.
            ASSERT_TRUE(fit == hsx::IndexFit::Whole || fit == hsx::IndexFit::Missing) << index;
        }
    }
}

}  // namespace
