// Every step of the real builder that reads or writes base.db1 and base.db2
// refuses a pair whose record counts differ, with the box naming both, and
// changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "collection/collection_tables.h"
#include "collection/files.h"
#include "create/collection_fixture.h"
#include "create/document_rows_fixture.h"
#include "create/scenario_fixture.h"

namespace {

namespace files = collection::files;
namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::filesOf;
using create::testing::Row;
using kit::testing::ScenarioResult;

// The collection gets 3 documents and 1 twin, and each of three buttons is pressed. Each must show
// the stop box with exactly those counts, open no Win3 window, and leave every file as it was.
TEST_F(CreateScenario, StepsRefuseTablesThatDoNotPairUp) {
    const std::string box =
        "Число записей в base.db1 и base.db2 различается.\\nЗаписей в base.db1: 3, в base.db2: 1.";
    const struct {
        const char* step;
        const char* button;
        std::string line;
    } cases[] = {
        {"copy", "Button_a05", "box stop|Ошибка|" + box},
        {"catalogues", "Button_a11", "box stop|Ошибка|" + box},
        {"indexes", "Button_a12", "box stop|Ошибка|" + box},
    };
    // CRBASE1 and BASESET work on the current folder, so the work folder is made current for them
    // and the old one is put back afterwards.
    const fs::path old = fs::current_path();
    fs::current_path(work());
    ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
    ASSERT_TRUE(collection::BASESET());
    fs::current_path(old);
    // Three documents, all with F11 "1", beside one empty twin give the counts 3 and 1 that the
    // expected box names.
    create::testing::writeCollection(work(), std::vector<Row>(3, Row{{{"F11", "1"}}}),
                                     std::vector<Row>(1));
    // Taken once before all cases, so each case also proves that no earlier refused step left a
    // change behind.
    const auto before = filesOf(work());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const ScenarioResult res =
            runScenario(run(std::string("press Win_A ") + c.button + "\nwindows\nclose Win_A\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine(c.line)) << res.stdoutText;
        EXPECT_FALSE(res.stdoutText.find("window Win3") != std::string::npos) << res.stdoutText;
        EXPECT_EQ(filesOf(work()), before);
    }
}

}  // namespace
